#include "foundation/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>

#include "foundation/GameSession.h"
#include "platform/core/Log.h"

namespace GameTool {

std::string EventName(EventID id) {
  switch (id) {
#define TR_EVENT_NAME(n) \
  case EventID::n: return #n;
    TR_EVENT_NAME(StartGame) TR_EVENT_NAME(PauseGame) TR_EVENT_NAME(ContinueGame) TR_EVENT_NAME(ChangeSkin)
    TR_EVENT_NAME(Victory) TR_EVENT_NAME(Lose) TR_EVENT_NAME(PlayerDead) TR_EVENT_NAME(PlayerRevive)
    TR_EVENT_NAME(StartTimeCountdown) TR_EVENT_NAME(EndTimeCountdown) TR_EVENT_NAME(UpdateData)
    TR_EVENT_NAME(UpdateCoin) TR_EVENT_NAME(UpdateSkin) TR_EVENT_NAME(WatchAd) TR_EVENT_NAME(BannerShowing)
    TR_EVENT_NAME(SetMusic) TR_EVENT_NAME(SetSound) TR_EVENT_NAME(SetVibrate) TR_EVENT_NAME(ActiveMagnet)
    TR_EVENT_NAME(DeactiveMagnet) TR_EVENT_NAME(CheckMagnet) TR_EVENT_NAME(StopCheckMagnet)
    TR_EVENT_NAME(CloseDailyReward) TR_EVENT_NAME(UpdateShopSkin) TR_EVENT_NAME(CloseSkinReward)
    TR_EVENT_NAME(TrialSkin) TR_EVENT_NAME(SwapPlayer) TR_EVENT_NAME(RevivePlayer) TR_EVENT_NAME(ActiveAudio)
    TR_EVENT_NAME(StopShowWin) TR_EVENT_NAME(AddCoins) TR_EVENT_NAME(ResLanguage) TR_EVENT_NAME(ChangeFlag)
    TR_EVENT_NAME(UpdateGiftValue)
#undef TR_EVENT_NAME
  }
  return std::to_string(static_cast<int32_t>(id));
}

void EventCallback::operator()(engine::Component* sender, const EventParam& param) const {
  if (!fn_) throw std::runtime_error("the listener has no handler");
  if (ownerDestroyed()) throw std::runtime_error("the listener's owner was destroyed");
  fn_(sender, param);
}

namespace {

// One registration. The serial tells apart two registrations of the same callback, so a
// post can tell whether the entry it is about to call is still registered.
struct Entry {
  EventCallback callback;
  uint64_t serial;
};

struct Table {
  std::map<EventID, std::vector<Entry>> lists;  // _listenersDict: a key only while its list is non-empty
  uint64_t nextSerial = 0;
  uint64_t removals = 0;  // bumped on every removal, so a post knows when to re-check
};

// The table belongs to the engine's session: it survives the scene loads of its engine.
Table& TheTable() { return GameSession::Current().Part<Table>(); }

// Removes the registration with `serial` from the list of `id`; drops the key when emptied.
void RemoveSerial(Table& t, EventID id, uint64_t serial) {
  auto it = t.lists.find(id);
  if (it == t.lists.end()) return;
  auto& v = it->second;
  auto e = std::find_if(v.begin(), v.end(), [&](const Entry& x) { return x.serial == serial; });
  if (e == v.end()) return;
  v.erase(e);
  ++t.removals;
  if (v.empty()) t.lists.erase(it);
}

bool StillRegistered(const Table& t, EventID id, uint64_t serial) {
  auto it = t.lists.find(id);
  if (it == t.lists.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Entry& x) { return x.serial == serial; });
}

}  // namespace

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
  if (!callback) {
    engine::Log::Warning("RegisterListener, event : " + EventName(eventID) + ", the callback has no handler");
    return;
  }
  Table& t = TheTable();
  t.lists[eventID].push_back({std::move(callback), ++t.nextSerial});
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  Table& t = TheTable();
  auto it = t.lists.find(eventID);
  if (it == t.lists.end()) {
    engine::Log::Info("RemoveListener, event : " + EventName(eventID) + ", no listener found");
    return;
  }
  auto& v = it->second;
  auto e = std::find_if(v.begin(), v.end(), [&](const Entry& x) { return x.callback == callback; });
  if (e == v.end()) return;
  v.erase(e);
  ++t.removals;
  if (v.empty()) t.lists.erase(it);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, EventParam param) {
  Table& t = TheTable();
  auto it = t.lists.find(eventID);
  if (it == t.lists.end()) {
    engine::Log::Info("PostEvent, event : " + EventName(eventID) + ", no listener for this event");
    return;
  }
  // The listeners as they were when the post began: ones added during the post are not
  // called by it. Listeners may register, remove (themselves or others) or clear the
  // table while being called, so each entry is checked against the live list before its
  // call once anything has been removed since the post began.
  const std::vector<Entry> snapshot = it->second;
  const uint64_t removalsAtStart = t.removals;
  for (const Entry& e : snapshot) {
    if (t.removals != removalsAtStart && !StillRegistered(t, eventID, e.serial)) continue;
    try {
      e.callback(sender, param);
    } catch (const std::exception& ex) {
      engine::Log::Error("Error when PostEvent : " + EventName(eventID) + ", message : " + ex.what());
      RemoveSerial(t, eventID, e.serial);
    } catch (...) {
      engine::Log::Error("Error when PostEvent : " + EventName(eventID) + ", message : unknown failure");
      RemoveSerial(t, eventID, e.serial);
    }
  }
}

void EventDispatcher::RemoveRedundancies() {
  Table& t = TheTable();
  for (auto it = t.lists.begin(); it != t.lists.end();) {
    auto& v = it->second;
    size_t before = v.size();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.callback || e.callback.ownerDestroyed(); }),
            v.end());
    if (v.size() != before) ++t.removals;
    it = v.empty() ? t.lists.erase(it) : std::next(it);
  }
}

void EventDispatcher::ClearAllListener() {
  Table& t = TheTable();
  if (!t.lists.empty()) ++t.removals;
  t.lists.clear();
}

size_t EventDispatcher::ListenerCount(EventID eventID) {
  const Table& t = TheTable();
  auto it = t.lists.find(eventID);
  return it == t.lists.end() ? 0 : it->second.size();
}

}  // namespace GameTool
