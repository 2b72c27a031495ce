// Local notifications: a schedule kept in the data directory and shown through the
// desktop's notification service (freedesktop notifications over D-Bus, by libnotify)
// when an entry falls due while the game runs.
//
// An entry that fell due while the game was not running is never shown late: a repeating
// one moves on to its next time, a one-shot one is dropped; an entry found due more than
// kLateGrace seconds after its time is treated the same way.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace engine::services {

/// How the notification service is told to show one notification.
class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  /// Shows it now; false (logged by the caller) when the service refused or is missing.
  virtual bool Show(const std::string& title, const std::string& body, const std::string& icon) = 0;
};

/// libnotify; initialised on first use, named after the application.
class LibnotifyBackend : public NotificationBackend {
 public:
  explicit LibnotifyBackend(std::string appName) : appName_(std::move(appName)) {}
  ~LibnotifyBackend() override;
  bool Show(const std::string& title, const std::string& body, const std::string& icon) override;

 private:
  std::string appName_;
  bool tried_ = false;
  bool ready_ = false;
};

/// Shows nothing; what would have been shown is in the module's records (tests, simulator).
class SilentBackend : public NotificationBackend {
 public:
  bool Show(const std::string&, const std::string&, const std::string&) override { return true; }
};

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;
  int lockScreenVisibility = 0;
  bool bypassDoNotDisturb = false, badge = false, lights = false, vibration = false;
};

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string body;
  /// Icon name ("icon_0", "icon_1"), mapped to a freedesktop icon name by the backend's caller.
  std::string icon;
  /// Small (1) or large (0) icon slot, colour as "#RRGGBB": kept for a phone back end.
  int iconSlot = 0;
  std::string colour;
  /// Seconds since 1970 UTC (WallNow()).
  double fireAt = 0;
  /// 0: once; otherwise repeats every this many seconds.
  double repeatSeconds = 0;
};

/// What happened to notifications (the simulator's report).
struct NotificationRecord {
  std::string what;  // "scheduled", "shown", "cancelled", "skipped", "failed"
  int id = 0;
  std::string title;
  double fireAt = 0;
  double repeatSeconds = 0;
  /// Engine real seconds when it happened.
  double t = 0;
};

class LocalNotifications : public EngineModule {
 public:
  /// Seconds after its time an entry may still be shown.
  static constexpr double kLateGrace = 120;
  /// Entries kept at most (a schedule file with more is cut).
  static constexpr size_t kMaxEntries = 64;
  /// Schedule file in the data directory.
  static constexpr const char* kFile = "notifications.json";

  explicit LocalNotifications(Engine& e);
  ~LocalNotifications() override;

  void SetBackend(std::unique_ptr<NotificationBackend> backend) { backend_ = std::move(backend); }
  void RegisterChannel(const NotificationChannel& channel);
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  /// Adds an entry (its id is assigned); returns the id.
  int Schedule(ScheduledNotification n);
  /// Removes every scheduled entry.
  void CancelAll();
  const std::vector<ScheduledNotification>& pending() const { return pending_; }
  const std::vector<NotificationRecord>& records() const { return records_; }
  /// Shows what is due now (called every frame; checks the clock at most twice a second).
  void Check();

  void EndFrame() override { Check(); }

 private:
  void Load();
  void Save();
  void Record(const std::string& what, const ScheduledNotification& n);
  /// Moves `n` past `now`; false when it is one-shot (then it is to be removed).
  static bool Advance(ScheduledNotification& n, double now);

  std::unique_ptr<NotificationBackend> backend_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;
  std::vector<NotificationRecord> records_;
  int nextId_ = 1;
  double lastCheckReal_ = -1;
};

}  // namespace engine::services
