#include "foundation/ToastMgr.h"

#include <deque>
#include <mutex>

#include "foundation/GameSession.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/data/ComponentRegistry.h"

namespace {
// The queue and the toasts shown belong to the engine's session. The queue and its lock are
// plain members of the session (made with it), so a post from another thread makes nothing.
struct ToastsPart {
  std::vector<ToastRecord> records;
};
std::vector<ToastRecord>& Records() { return GameSession::Current().Part<ToastsPart>().records; }
}  // namespace

void ToastMgr::Visit(engine::FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("toastText", toastText);
  v.Field("hideAfter", hideAfter);
}

void ToastMgr::Show(const std::string& mess, std::function<void()>) { Post(mess); }

void ToastMgr::Post(const std::string& mess) {
  GameSession& s = GameSession::Current();
  std::lock_guard<std::mutex> lock(s.toastMutex);
  // Nobody drains the queue while no toast manager runs; keep only the latest messages.
  if (s.toastQueue.size() >= kMaxPending) s.toastQueue.pop_front();
  s.toastQueue.push_back(mess);
}

size_t ToastMgr::Pending() {
  GameSession& s = GameSession::Current();
  std::lock_guard<std::mutex> lock(s.toastMutex);
  return s.toastQueue.size();
}

void ToastMgr::Drain() {
  std::deque<std::string> batch;
  {
    GameSession& s = GameSession::Of(engine());
    std::lock_guard<std::mutex> lock(s.toastMutex);
    batch.swap(s.toastQueue);
  }
  double now = engine().time().unscaledTime;
  for (const std::string& mess : batch) {
    engine::Log::Info("toast: " + mess);
    if (engine::Object* p = panel.get()) p->SetActive(true);
    if (engine::Text* t = toastText.get()) t->text = mess;
    auto& records = Records();
    if (records.size() >= 10000) records.erase(records.begin(), records.begin() + 1000);  // bounded over a long session
    records.push_back({mess, now});
    if (hideAfter > 0) hideAt_ = now + hideAfter;
  }
}

void ToastMgr::Update() {
  Drain();
  if (hideAt_ >= 0 && engine().time().unscaledTime >= hideAt_) {
    hideAt_ = -1;
    if (engine::Object* p = panel.get(); p && p != object()) p->SetActive(false);
  }
}

const std::vector<ToastRecord>& ToastMgr::ToastRecords() { return Records(); }
void ToastMgr::ClearRecords() { Records().clear(); }

TWINROLL_COMPONENT(ToastMgr);
