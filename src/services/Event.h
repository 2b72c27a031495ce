// A class-wide notification: handlers added with +=, raised in the order they were added.
// A handler that throws is dropped with a log line; the others still run.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace services {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  Event& operator+=(Handler h) {
    if (h) handlers_.push_back(std::move(h));
    return *this;
  }
  void Raise(Args... args) {
    auto list = handlers_;
    for (size_t i = 0; i < list.size(); ++i) {
      try {
        list[i](args...);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("a service notification handler failed: ") + e.what());
      }
    }
  }
  bool empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace services
