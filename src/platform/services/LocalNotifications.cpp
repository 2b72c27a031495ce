/*
 * Keeps a list of timed notifications, mirrors it to a JSON file and hands due entries to a
 * replaceable backend. The constructor loads the file and settles entries that are already past;
 * after that EndFrame runs Check each frame. Schedule, CancelAll and a Check that handled
 * something rewrite the whole file, so the list survives a restart. Each outcome is also added to
 * an in-memory record list, which is not saved.
 */
#include "platform/services/LocalNotifications.h"

#include <libnotify/notify.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/DataDir.h"
#include "platform/services/WallClock.h"

namespace engine::services {

using nlohmann::json;

LibnotifyBackend::~LibnotifyBackend() {
  // Only a successful notify_init is paired with an uninit.
  if (ready_) notify_uninit();
}

bool LibnotifyBackend::Show(const std::string& title, const std::string& body, const std::string& icon) {
  if (!tried_) {
    // Set before the attempt, so a failed start is logged once and not retried by later calls.
    tried_ = true;
    ready_ = notify_init(appName_.c_str());
    if (!ready_) Log::Warning("notifications: the desktop notification service is not available");
  }
  if (!ready_) return false;
  NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), icon.empty() ? nullptr : icon.c_str());
  GError* err = nullptr;
  bool ok = notify_notification_show(n, &err);
  if (err) {
    Log::Warning(std::string("notifications: ") + err->message);
    // The error and the notification object belong to this function and are released here and
    // below, whether or not showing worked.
    g_error_free(err);
  }
  g_object_unref(G_OBJECT(n));
  return ok;
}

// Until SetBackend is called, due entries count as shown although nothing appears on the desktop.
LocalNotifications::LocalNotifications(Engine& e) : EngineModule(e), backend_(std::make_unique<SilentBackend>()) {
  Load();
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : channels_)
    if (c.id == channel.id) {
      // Registering a known id again replaces that channel in place and keeps its position.
      c = channel;
      return;
    }
  channels_.push_back(channel);
}

int LocalNotifications::Schedule(ScheduledNotification n) {
  if (pending_.size() >= kMaxEntries) {
    Log::Warning("notifications: schedule full, \"" + n.title + "\" not scheduled");
    return 0;
  }
  // A NaN time would never compare as later than now, and a negative repeat would move the entry
  // backwards.
  if (!std::isfinite(n.fireAt) || !std::isfinite(n.repeatSeconds) || n.repeatSeconds < 0) {
    Log::Warning("notifications: bad time for \"" + n.title + "\", not scheduled");
    return 0;
  }
  // The caller's id is overwritten; numbering starts at 1, which leaves 0 to mean refused.
  n.id = nextId_++;
  pending_.push_back(n);
  Record("scheduled", n);
  Save();
  return n.id;
}

void LocalNotifications::CancelAll() {
  for (auto& n : pending_) Record("cancelled", n);
  pending_.clear();
  Save();
}

bool LocalNotifications::Advance(ScheduledNotification& n, double now) {
  if (n.repeatSeconds <= 0) return false;
  // Jumps over all missed times at once: fireAt 100, repeat 60 and now 250 give 3 steps and a next
  // time of 280. The result is later than now even when now falls exactly on a repeat.
  double missed = std::floor((now - n.fireAt) / n.repeatSeconds) + 1;
  if (missed < 1) missed = 1;
  n.fireAt += missed * n.repeatSeconds;
  return true;
}

void LocalNotifications::Check() {
  double real = Engine::HasCurrent() ? engine().time().unscaledTime : 0;
  // The throttle uses engine real time while due times use the wall clock. The initial -1 lets the
  // first check through.
  if (lastCheckReal_ >= 0 && real - lastCheckReal_ < 0.5) return;
  lastCheckReal_ = real;
  double now = WallNow();
  bool changed = false;
  for (size_t i = 0; i < pending_.size();) {
    ScheduledNotification& n = pending_[i];
    if (n.fireAt > now) {
      ++i;
      continue;
    }
    changed = true;
    // An entry can be this late when, for example, the machine slept or the clock was moved
    // forward.
    if (now - n.fireAt <= kLateGrace) {
      bool ok = backend_ && backend_->Show(n.title, n.body, n.icon);
      // A failed entry is not tried again: it advances or is removed just like a shown one.
      Record(ok ? "shown" : "failed", n);
    } else {
      Record("skipped", n);
    }
    if (Advance(n, now)) ++i;
    else pending_.erase(pending_.begin() + static_cast<long>(i));
  }
  if (changed) Save();
}

void LocalNotifications::Record(const std::string& what, const ScheduledNotification& n) {
  // Dropping the oldest 100 together keeps the list at 1000 or fewer without shifting it on each
  // new record.
  if (records_.size() >= 1000) records_.erase(records_.begin(), records_.begin() + 100);
  double t = Engine::HasCurrent() ? engine().time().unscaledTime : 0;
  records_.push_back({what, n.id, n.title, n.fireAt, n.repeatSeconds, t});
}

void LocalNotifications::Load() {
  std::string text;
  bool tooLarge = false;
  if (!ReadFileLimited(DataPath(kFile), text, 256 * 1024, &tooLarge)) {
    if (tooLarge) Log::Warning(std::string("notifications: ") + kFile + " is too large; schedule dropped");
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which the next test catches.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array()) {
    Log::Warning(std::string("notifications: ") + kFile + " is not a schedule; dropped");
    return;
  }
  double now = WallNow();
  for (const json& e : doc["pending"]) {
    if (pending_.size() >= kMaxEntries) break;
    if (!e.is_object()) continue;
    ScheduledNotification n;
    try {
      // value() supplies the default for a missing key but throws when the key holds the wrong
      // type, which costs only this entry.
      n.id = e.value("id", 0);
      n.channel = e.value("channel", "");
      n.title = e.value("title", "");
      n.body = e.value("body", "");
      n.icon = e.value("icon", "");
      n.iconSlot = e.value("iconSlot", 0);
      n.colour = e.value("colour", "");
      n.fireAt = e.value("fireAt", 0.0);
      n.repeatSeconds = e.value("repeatSeconds", 0.0);
    } catch (const json::exception&) {
      Log::Warning(std::string("notifications: ") + kFile + ": an entry of the wrong shape was dropped");
      continue;
    }
    if (!std::isfinite(n.fireAt) || !std::isfinite(n.repeatSeconds) || n.repeatSeconds < 0) continue;
    // New ids continue above the loaded ones. This runs before the due test, so the id of a
    // dropped entry is not reused in this run either.
    nextId_ = std::max(nextId_, n.id + 1);
    // Due while the game was not running: never shown late.
    if (n.fireAt <= now) {
      Record("skipped", n);
      // No grace applies here, unlike in Check: a one-shot entry even a second past its time is
      // dropped.
      if (!Advance(n, now)) continue;
    }
    pending_.push_back(n);
  }
}

void LocalNotifications::Save() {
  json list = json::array();
  for (auto& n : pending_)
    list.push_back({{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"body", n.body}, {"icon", n.icon},
                    {"iconSlot", n.iconSlot}, {"colour", n.colour}, {"fireAt", n.fireAt}, {"repeatSeconds", n.repeatSeconds}});
  WriteFileAtomic(DataPath(kFile), json{{"pending", list}}.dump(1));
}

}  // namespace engine::services
