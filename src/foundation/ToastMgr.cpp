#include "foundation/ToastMgr.h"

#include <deque>
#include <mutex>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/data/ComponentRegistry.h"

namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::deque<std::string>& Queue() {
  static std::deque<std::string> q;
  return q;
}
std::vector<ToastRecord>& Records() {
  static std::vector<ToastRecord> r;
  return r;
}
}  // namespace

void ToastMgr::Visit(engine::FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("toastText", toastText);
  v.Field("hideAfter", hideAfter);
}

void ToastMgr::Show(const std::string& mess, std::function<void()>) { Post(mess); }

void ToastMgr::Post(const std::string& mess) {
  std::lock_guard<std::mutex> lock(QueueMutex());
  // Nobody drains the queue while no toast manager runs; keep only the latest messages.
  if (Queue().size() >= kMaxPending) Queue().pop_front();
  Queue().push_back(mess);
}

size_t ToastMgr::Pending() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  return Queue().size();
}

void ToastMgr::Drain() {
  std::deque<std::string> batch;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    batch.swap(Queue());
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
