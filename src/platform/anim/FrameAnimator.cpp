/*
 * Runs a state machine of timed states and shows the current state's frame on a sprite renderer. A
 * controller comes from JSON or is built in code, and each animator works on its own copy in ctl_.
 * Every update, Advance moves time_, fires the events and completions it passed, and then lets
 * TryTransitions take at most one transition through Enter. Signals are called directly from
 * inside these steps, so a handler can change the state halfway, and Advance compares current_
 * with the state it began with before going on.
 */
#include "platform/anim/FrameAnimator.h"

#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/SkeletonData.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

using nlohmann::json;

// Frames, when present, decide the duration and `length` is ignored. Speed is not included.
float FrameState::Duration() const {
  if (frames.empty()) return length;
  float d = 0;
  for (auto& f : frames) d += f.duration;
  return d;
}

// The pointer leads into `states`, so adding a state can invalidate it.
const FrameState* FrameController::FindState(const std::string& n) const {
  for (auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

std::shared_ptr<FrameController> FrameController::FromJson(const std::string& text, const std::string& name,
                                                           std::string* error) {
  auto c = std::make_shared<FrameController>();
  c->name = name;
  // Problems found below are thrown, as are the JSON library's own errors for bad syntax, missing
  // keys or wrong types, so a single handler turns them all into a null result and a message.
  try {
    json j = json::parse(text);
    // Kept in a local because items() refers to the object it iterates over, which has to outlive
    // the loop.
    json params = j.value("parameters", json::object());
    for (auto& [p, t] : params.items()) {
      std::string ty = t.get<std::string>();
      if (ty == "int") c->parameters[p] = ParamType::Int;
      else if (ty == "float") c->parameters[p] = ParamType::Float;
      else if (ty == "bool") c->parameters[p] = ParamType::Bool;
      else if (ty == "trigger") c->parameters[p] = ParamType::Trigger;
      else throw std::runtime_error("parameter \"" + p + "\": unknown type \"" + ty + "\"");
    }
    for (auto& sj : j.at("states")) {
      FrameState s;
      s.name = sj.at("name").get<std::string>();
      s.length = sj.value("length", 0.f);
      s.loop = sj.value("loop", false);
      s.speed = sj.value("speed", 1.f);
      for (auto& f : sj.value("frames", json::array()))
        s.frames.push_back({f.at("sprite").get<std::string>(), f.value("duration", 0.1f)});
      for (auto& e : sj.value("events", json::array()))
        s.events.push_back({e.value("time", 0.f), e.at("name").get<std::string>()});
      // Transitions and lookups go by name, so names must be unique.
      if (c->FindState(s.name)) throw std::runtime_error("duplicate state \"" + s.name + "\"");
      c->states.push_back(std::move(s));
    }
    // Without an explicit default the first state listed is used. A controller with no states
    // keeps an empty default and skips the check below.
    c->defaultState = j.value("default", c->states.empty() ? std::string() : c->states.front().name);
    if (!c->defaultState.empty() && !c->FindState(c->defaultState))
      throw std::runtime_error("unknown default state \"" + c->defaultState + "\"");
    static const std::map<std::string, ConditionMode> modes = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot}, {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual}};
    // Read after all the states, so that both ends can be checked whatever the order in the text.
    for (auto& tj : j.value("transitions", json::array())) {
      Transition t;
      t.from = tj.value("from", "*");
      t.to = tj.at("to").get<std::string>();
      if (!c->FindState(t.to)) throw std::runtime_error("transition to unknown state \"" + t.to + "\"");
      if (t.from != "*" && !t.from.empty() && !c->FindState(t.from))
        throw std::runtime_error("transition from unknown state \"" + t.from + "\"");
      // The mere presence of the key makes the transition wait; the fallback of 1 is not consulted
      // otherwise.
      t.hasExitTime = tj.contains("exitTime");
      t.exitTime = tj.value("exitTime", 1.f);
      t.canTransitionToSelf = tj.value("canTransitionToSelf", false);
      for (auto& cj : tj.value("conditions", json::array())) {
        Condition cd;
        // The name is not checked against the declared parameters. An undeclared one reads as 0 in
        // Holds until it is set.
        cd.parameter = cj.at("parameter").get<std::string>();
        std::string m = cj.value("mode", "if");
        auto it = modes.find(m);
        if (it == modes.end()) throw std::runtime_error("unknown condition mode \"" + m + "\"");
        cd.mode = it->second;
        cd.threshold = cj.value("threshold", 0.f);
        t.conditions.push_back(cd);
      }
      c->transitions.push_back(std::move(t));
    }
  } catch (const std::exception& e) {
    if (error) *error = "animator \"" + name + "\": " + e.what();
    return nullptr;
  }
  return c;
}

std::shared_ptr<const FrameController> FrameController::Load(const std::string& name) {
  static std::mutex m;
  static std::map<std::string, std::shared_ptr<const FrameController>> cache;
  // Held while reading and parsing too, so concurrent callers do not load the same file twice.
  std::lock_guard lock(m);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string path = SkeletonLibrary::Directory() + "/" + name + ".animator.json";
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    Log::Error("FrameAnimator: cannot open " + path);
    return nullptr;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string err;
  auto c = FromJson(ss.str(), name, &err);
  if (!c) {
    Log::Error("FrameAnimator: " + err);
    return nullptr;
  }
  // Only successes are cached: a failed name is tried again on the next call, while a loaded one
  // is not reread if its file changes.
  cache[name] = c;
  return c;
}

// --- component ------------------------------------------------------------------------

void FrameAnimator::Visit(FieldVisitor& v) {
  v.Field("controllerName", controllerName);
  v.Field("speed", speed);
  v.Field("unscaledTime", unscaledTime);
}

void FrameAnimator::Awake() {
  // A controller or state already supplied from code takes precedence over controllerName.
  if (!initialized_ && !controllerName.empty())
    if (auto c = FrameController::Load(controllerName)) SetController(*c);
}

// Clears all parameters and triggers, so set them after this call. The default state is entered
// before it returns, and its signals fire here.
void FrameAnimator::SetController(const FrameController& c) {
  ctl_ = c;
  initialized_ = true;
  values_.clear();
  triggers_.clear();
  current_.clear();
  time_ = 0;
  if (!ctl_.defaultState.empty()) Enter(ctl_.defaultState, 0);
}

void FrameAnimator::AddState(FrameState s) {
  initialized_ = true;
  // Copied first because the state is moved from below.
  std::string n = s.name;
  bool first = ctl_.states.empty();
  ctl_.states.push_back(std::move(s));
  // The first state becomes the default, if none is named, and is entered immediately. Later ones
  // are only stored.
  if (first) {
    if (ctl_.defaultState.empty()) ctl_.defaultState = n;
    if (current_.empty()) Enter(n, 0);
  }
}

void FrameAnimator::AddTransition(Transition t) { ctl_.transitions.push_back(std::move(t)); }

// Numbers share one float map without a type check, so integers are exact only up to 16777216 in
// magnitude.
void FrameAnimator::SetInteger(const std::string& n, int v) { values_[n] = static_cast<float>(v); }
void FrameAnimator::SetFloat(const std::string& n, float v) { values_[n] = v; }
void FrameAnimator::SetBool(const std::string& n, bool v) { values_[n] = v ? 1.f : 0.f; }
void FrameAnimator::SetTrigger(const std::string& n) { triggers_[n] = true; }
// Stores false instead of erasing, so Holds still recognises an undeclared name as a trigger.
void FrameAnimator::ResetTrigger(const std::string& n) { triggers_[n] = false; }

int FrameAnimator::GetInteger(const std::string& n) const {
  auto it = values_.find(n);
  // Rounds to the nearest integer, so a float of 2.5 reads as 3.
  return it == values_.end() ? 0 : static_cast<int>(std::lround(it->second));
}
float FrameAnimator::GetFloat(const std::string& n) const {
  auto it = values_.find(n);
  return it == values_.end() ? 0.f : it->second;
}
bool FrameAnimator::GetBool(const std::string& n) const { return GetFloat(n) != 0.f; }
bool FrameAnimator::IsTriggerSet(const std::string& n) const {
  auto it = triggers_.find(n);
  return it != triggers_.end() && it->second;
}

bool FrameAnimator::Play(const std::string& state, float normalizedTime) {
  const FrameState* s = ctl_.FindState(state);
  if (!s) {
    Log::Warning("FrameAnimator: no state \"" + state + "\"");
    return false;
  }
  // A normalized 0.5 in a state lasting 0.8 seconds starts at 0.4.
  Enter(state, normalizedTime * s->Duration());
  return true;
}

// State and time are set before the signals, so handlers see the new state. Advance later skips
// events exactly at its starting time, which is why those at time 0 and at `seconds` fire here.
// Entering at 0.5 fires events at 0 and 0.5 but not one at 0.3.
void FrameAnimator::Enter(const std::string& s, float seconds) {
  current_ = s;
  time_ = seconds;
  StateEntered(s);
  if (const FrameState* st = ctl_.FindState(s))
    for (auto& e : st->events)
      if (e.time <= seconds && (e.time == 0 || e.time == seconds)) EventFired(s, e.name);
}

float FrameAnimator::normalizedTime() const {
  const FrameState* s = ctl_.FindState(current_);
  if (!s) return 0;
  float d = s->Duration();
  // A zero-length state counts as finished, so an exit time of up to 1 does not hold it back.
  if (d <= 0) return 1;
  return time_ / d;
}

const AnimFrame* FrameAnimator::currentFrame() const {
  const FrameState* s = ctl_.FindState(current_);
  if (!s || s->frames.empty()) return nullptr;
  float d = s->Duration();
  float t = time_;
  // Only a looping state wraps. Otherwise time past the end falls through to the last frame.
  if (s->loop && d > 0) t = std::fmod(t, d);
  for (auto& f : s->frames) {
    // Takes off frame lengths until the rest fits: with frames of 0.1 and 0.2, a time of 0.25
    // leaves 0.15 and picks the second.
    if (t < f.duration) return &f;
    t -= f.duration;
  }
  return &s->frames.back();
}

const std::string& FrameAnimator::currentSprite() const {
  static const std::string none;
  const AnimFrame* f = currentFrame();
  return f ? f->sprite : none;
}

// The returned id is the one StateEntered.Remove expects.
int FrameAnimator::OnStateEnter(const std::string& state, std::function<void()> fn) {
  return StateEntered += [state, fn = std::move(fn)](const std::string& s) {
    if (s == state) fn();
  };
}

bool FrameAnimator::Holds(const Condition& c) const {
  auto pt = ctl_.parameters.find(c.parameter);
  // An undeclared name counts as a trigger once SetTrigger or ResetTrigger has been used on it; a
  // declared type takes precedence. For triggers, every mode except IfNot asks whether it is set,
  // and the threshold is ignored.
  bool isTrigger = (pt != ctl_.parameters.end() && pt->second == FrameController::ParamType::Trigger) ||
                   (pt == ctl_.parameters.end() && triggers_.count(c.parameter));
  if (isTrigger) return c.mode == ConditionMode::IfNot ? !IsTriggerSet(c.parameter) : IsTriggerSet(c.parameter);
  float v = GetFloat(c.parameter);
  switch (c.mode) {
    case ConditionMode::If: return v != 0;
    case ConditionMode::IfNot: return v == 0;
    case ConditionMode::Greater: return v > c.threshold;
    case ConditionMode::Less: return v < c.threshold;
    case ConditionMode::Equals: return v == c.threshold;
    case ConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

// The order of the list is the priority: the first transition that qualifies wins.
bool FrameAnimator::TryTransitions() {
  for (const Transition& t : ctl_.transitions) {
    bool any = t.from.empty() || t.from == "*";
    if (!any && t.from != current_) continue;
    // This applies only to any-state transitions; one that names its source may lead back to it.
    if (any && t.to == current_ && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    bool ok = true;
    for (auto& c : t.conditions)
      if (!Holds(c)) { ok = false; break; }
    if (!ok) continue;
    // Triggers are consumed only after every condition holds, so a partial match leaves them set,
    // and before Enter, so one set again by a handler survives. The count check keeps operator[]
    // from adding entries, which would turn an undeclared number into a trigger for Holds.
    for (auto& c : t.conditions)
      if (triggers_.count(c.parameter)) triggers_[c.parameter] = false;
    Enter(t.to, 0);
    return true;
  }
  return false;
}

void FrameAnimator::Update() {
  const Time& t = engine().time();
  Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  // The frames show on a sprite renderer of the same object, if it has one.
  const std::string& spr = currentSprite();
  // A state without frames leaves the renderer's sprite as it was.
  if (!spr.empty())
    if (auto* sr = object()->GetComponent<SpriteRenderer>(); sr && sr->sprite != spr) sr->SetSprite(spr);
}

void FrameAnimator::Advance(float dt) {
  if (current_.empty()) return;
  // Copied because handlers can change current_, while the signals and the checks below need the
  // state that was advanced.
  std::string state = current_;
  const FrameState* s = ctl_.FindState(state);
  if (!s) return;
  float from = time_;
  float to = from + dt * speed * s->speed;
  time_ = to;
  float d = s->Duration();
  // Events and completions passed in (from, to].
  auto fire = [&](float lo, float hi) {
    for (auto& e : s->events)
      if (e.time > lo && e.time <= hi) EventFired(state, e.name);
  };
  if (d <= 0) {
    if (from == 0 && dt >= 0) {
      // A zero-length state completes on its first advance.
      time_ = std::max(to, 1e-6f);
      StateCompleted(state);
    }
  } else if (!s->loop) {
    // Once the end is passed, time keeps growing but nothing more fires.
    if (from < d) {
      fire(from, std::min(to, d));
      if (to >= d && current_ == state) StateCompleted(state);
    }
  } else {
    auto k0 = static_cast<int64_t>(std::floor(from / d));
    auto k1 = static_cast<int64_t>(std::floor(to / d));
    // Visits each pass the step touches, until a handler changes state. With a duration of 0.5,
    // going from 0.4 to 1.1 covers (0.4, 0.5], a whole second pass and the first 0.1 of a third,
    // with two completions.
    for (int64_t k = k0; k <= k1 && current_ == state; ++k) {
      float base = static_cast<float>(k) * d;
      float lo = std::max(from - base, 0.f);
      float hi = std::min(to - base, d);
      // A pass begun within this step needs its time-0 events fired separately, since fire leaves
      // out its lower bound.
      if (base > from) {
        for (auto& e : s->events)
          if (e.time == 0) EventFired(state, e.name);
      }
      fire(lo, hi);
      if (base + d > from && base + d <= to) StateCompleted(state);
    }
  }
  // A callback may have moved the animator on already.
  if (current_ == state) TryTransitions();
}

}  // namespace engine

TWINROLL_COMPONENT(engine::FrameAnimator);
