// The global event bus: any component announces an EventID to every listener of it.
//
// A post passes the sending component and one optional bool or float. Listeners are kept
// per event in registration order; the table lives as long as the engine (in its session) and survives
// scene loads (the scene fader empties it with ClearAllListener before loading a scene).
// Main thread only, no locks.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/EventID.h"

namespace engine {
class Component;
}

namespace GameTool {

/// The parameter of a post: nothing, a bool or a float.
class EventParam {
 public:
  enum class Kind { None, Bool, Float };

  EventParam() = default;
  EventParam(std::nullptr_t) {}
  EventParam(bool b) : kind_(Kind::Bool), b_(b) {}
  EventParam(float f) : kind_(Kind::Float), f_(f) {}
  EventParam(double f) : kind_(Kind::Float), f_(static_cast<float>(f)) {}
  EventParam(int f) : kind_(Kind::Float), f_(static_cast<float>(f)) {}
  /// Pointers would silently become bools.
  template <class T>
  EventParam(T*) = delete;

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::None; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isFloat() const { return kind_ == Kind::Float; }
  /// The bool carried, or `def` when the post carried none.
  bool AsBool(bool def = false) const { return isBool() ? b_ : def; }
  /// The float carried, or `def` when the post carried none.
  float AsFloat(float def = 0) const { return isFloat() ? f_ : def; }

 private:
  Kind kind_ = Kind::None;
  bool b_ = false;
  float f_ = 0;
};

using EventHandler = std::function<void(engine::Component* sender, const EventParam& param)>;

/// A listener: a handler and its owner. Two callbacks are equal when they have the same
/// owner and the same handler (member function, or key for other callables); registration
/// and removal use this equality. When the owner is a component or object, the callback
/// notices its destruction: calling it then fails, and the bus drops it.
class EventCallback {
 public:
  EventCallback() = default;

  template <class O, class C, class = std::enable_if_t<std::is_base_of_v<C, O>>>
  EventCallback(O* owner, void (C::*m)(engine::Component*, const EventParam&))
      : EventCallback(owner, MemberId(m), [owner, m](engine::Component* s, const EventParam& p) { (owner->*m)(s, p); }, 0) {}
  template <class O, class C, class = std::enable_if_t<std::is_base_of_v<C, O>>>
  EventCallback(O* owner, void (C::*m)(const EventParam&))
      : EventCallback(owner, MemberId(m), [owner, m](engine::Component*, const EventParam& p) { (owner->*m)(p); }, 0) {}
  template <class O, class C, class = std::enable_if_t<std::is_base_of_v<C, O>>>
  EventCallback(O* owner, void (C::*m)())
      : EventCallback(owner, MemberId(m), [owner, m](engine::Component*, const EventParam&) { (owner->*m)(); }, 0) {}

  /// Any callable, identified by its owner and a key chosen by the owner.
  template <class O>
  EventCallback(O* owner, const std::string& key, EventHandler fn) : EventCallback(owner, "k:" + key, std::move(fn), 0) {}

  bool operator==(const EventCallback& o) const { return owner_ == o.owner_ && handler_ == o.handler_; }
  /// False for a callback without a handler.
  explicit operator bool() const { return static_cast<bool>(fn_); }
  const void* owner() const { return owner_; }
  /// True when the owner is known to have been destroyed.
  bool ownerDestroyed() const { return alive_ && !*alive_; }
  /// Calls the handler; throws when there is none or its owner is gone.
  void operator()(engine::Component* sender, const EventParam& param) const;

 private:
  template <class O>
  EventCallback(O* owner, std::string handler, EventHandler fn, int)
      : owner_(static_cast<const void*>(owner)), handler_(std::move(handler)), fn_(std::move(fn)) {
    if constexpr (requires { owner->LifeToken(); }) {
      if (owner) alive_ = owner->LifeToken();
    }
  }
  template <class M>
  static std::string MemberId(M m) {
    std::string id = "m:";
    id += typeid(M).name();
    id += ':';
    id.append(reinterpret_cast<const char*>(&m), sizeof m);
    return id;
  }

  const void* owner_ = nullptr;
  std::string handler_;
  EventHandler fn_;
  std::shared_ptr<bool> alive_;
};

/// The event bus (static operations).
class EventDispatcher {
 public:
  /// Appends `callback` to the list of `eventID` (the same callback twice runs twice).
  static void RegisterListener(EventID eventID, EventCallback callback);
  /// Removes the first registration equal to `callback`; logs when the event has no list.
  static void RemoveListener(EventID eventID, const EventCallback& callback);
  /// Calls every listener of `eventID` with (sender, param). A listener that throws is
  /// logged and removed for good; the others still get the post. Listeners added during
  /// the post are not called by it, and listeners removed during it are not called either.
  static void PostEvent(EventID eventID, engine::Component* sender = nullptr, EventParam param = {});
  /// Drops empty callbacks and callbacks of destroyed owners.
  static void RemoveRedundancies();
  /// Empties the whole table.
  static void ClearAllListener();

  /// Number of registrations for `eventID` (0 when it has no list).
  static size_t ListenerCount(EventID eventID);
  /// True when `eventID` has a list.
  static bool HasListeners(EventID eventID) { return ListenerCount(eventID) > 0; }
};

/// Shorthands taking the calling component as first argument.
struct EventDispatcherExtension {
  static void RegisterListener(engine::Component* sender, EventID eventID, EventCallback callback) {
    EventDispatcher::RegisterListener(eventID, std::move(callback));
  }
  static void RemoveListener(engine::Component* sender, EventID eventID, const EventCallback& callback) {
    EventDispatcher::RemoveListener(eventID, callback);
  }
  static void PostEvent(engine::Component* sender, EventID eventID, EventParam param) {
    EventDispatcher::PostEvent(eventID, sender, param);
  }
  static void PostEvent(engine::Component* sender, EventID eventID) { EventDispatcher::PostEvent(eventID, sender, {}); }
};

inline void RegisterListener(engine::Component* sender, EventID eventID, EventCallback callback) {
  EventDispatcherExtension::RegisterListener(sender, eventID, std::move(callback));
}
inline void RemoveListener(engine::Component* sender, EventID eventID, const EventCallback& callback) {
  EventDispatcherExtension::RemoveListener(sender, eventID, callback);
}
inline void PostEvent(engine::Component* sender, EventID eventID, EventParam param) {
  EventDispatcherExtension::PostEvent(sender, eventID, param);
}
inline void PostEvent(engine::Component* sender, EventID eventID) { EventDispatcherExtension::PostEvent(sender, eventID); }

}  // namespace GameTool
