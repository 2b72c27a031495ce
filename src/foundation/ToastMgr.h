// Short messages on screen. Show may be called from any thread: the text goes into a
// locked queue that the main thread drains every frame, where it is logged ("toast: "
// + text), shown on `panel` and written into `toastText`.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace engine {
class Text;
}

struct ToastRecord {
  std::string text;
  /// Real seconds since the engine started, when shown.
  double time = 0;
};

class ToastMgr : public AFramework::SceneSingleton<ToastMgr> {
 public:
  TR_COMPONENT(ToastMgr)

  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Text> toastText;
  /// Real seconds the panel stays up after the last toast (0 = until hidden by others).
  float hideAfter = 2.f;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  /// Queues a message (any thread). The callback is not used.
  void Show(const std::string& mess, std::function<void()> callBack = {});
  /// The same without an instance at hand (any thread).
  static void Post(const std::string& mess);
  /// Shows every queued message now (main thread).
  void Drain();

  /// Every toast shown since the last ClearRecords, in order.
  static const std::vector<ToastRecord>& ToastRecords();
  static void ClearRecords();
  /// Messages waiting for the main thread (at most kMaxPending; the oldest go first).
  static size_t Pending();
  static constexpr size_t kMaxPending = 64;

 private:
  double hideAt_ = -1;
};
