// FrameAnimator: a small state machine of frame animations.
//
// Each state is a list of frames (sprite name + seconds) or, with no frames, just a
// timed flag (`length` seconds) that a renderer reads through currentState() and
// normalizedTime(). Transitions move between states when all their conditions hold on
// the parameters (ints, floats, bools, triggers), optionally only after an exit time.
// A trigger stays set until a transition consumes it (or ResetTrigger).
//
// Controllers are data: assets/anim/<name>.animator.json, or built in code.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"  // Signal
#include "platform/core/Component.h"

namespace engine {

struct AnimFrame {
  std::string sprite;
  float duration = 0.1f;
};

struct FrameEvent {
  float time = 0;  // seconds into the state
  std::string name;
};

struct FrameState {
  std::string name;
  std::vector<AnimFrame> frames;
  /// Length of a state without frames (seconds).
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::vector<FrameEvent> events;
  /// Seconds of one pass.
  float Duration() const;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct Transition {
  /// Source state; "*" (or empty) = any state.
  std::string from = "*";
  std::string to;
  std::vector<Condition> conditions;
  /// With an exit time the transition waits until the source state's normalized time
  /// reaches `exitTime` (1 = end of the first pass).
  bool hasExitTime = false;
  float exitTime = 1;
  /// An any-state transition also fires when already in `to` (restarts it).
  bool canTransitionToSelf = false;
};

struct FrameController {
  std::string name;
  std::string defaultState;
  std::vector<FrameState> states;
  std::vector<Transition> transitions;
  enum class ParamType { Int, Float, Bool, Trigger };
  std::map<std::string, ParamType> parameters;

  const FrameState* FindState(const std::string& n) const;
  static std::shared_ptr<FrameController> FromJson(const std::string& text, const std::string& name,
                                                   std::string* error = nullptr);
  /// assets/anim/<name>.animator.json, cached; null (and a log line) when missing or bad.
  static std::shared_ptr<const FrameController> Load(const std::string& name);
};

class FrameAnimator : public Component {
 public:
  TR_COMPONENT(FrameAnimator)

  /// Controller file name (assets/anim/<name>.animator.json).
  std::string controllerName;
  float speed = 1;
  bool unscaledTime = false;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  /// Uses a controller (copied, so AddState/AddTransition change only this animator).
  void SetController(const FrameController& c);
  const FrameController& controller() const { return ctl_; }
  void AddState(FrameState s);
  void AddTransition(Transition t);

  void SetInteger(const std::string& name, int v);
  void SetFloat(const std::string& name, float v);
  void SetBool(const std::string& name, bool v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;

  /// Enters a state now (restarting it), at a normalized time. False if unknown.
  bool Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& s) const { return current_ == s; }
  /// Time in the state over its duration; goes past 1 (loops count up).
  float normalizedTime() const;
  /// Seconds in the current state.
  float stateTime() const { return time_; }
  /// The frame shown now, or null for a flag state.
  const AnimFrame* currentFrame() const;
  /// Sprite of the current frame ("" for a flag state).
  const std::string& currentSprite() const;

  /// Advances by `dt` seconds (Update does this with the frame time).
  void Advance(float dt);

  /// A state was entered (name).
  Signal<const std::string&> StateEntered;
  /// A state reached its end (each pass for looping states).
  Signal<const std::string&> StateCompleted;
  /// A state's timed event (state name, event name).
  Signal<const std::string&, const std::string&> EventFired;
  /// Shorthand: callback when `state` is entered.
  int OnStateEnter(const std::string& state, std::function<void()> fn);

 private:
  void Enter(const std::string& s, float seconds);
  bool TryTransitions();
  bool Holds(const Condition& c) const;

  FrameController ctl_;
  std::map<std::string, float> values_;  // ints, floats and bools as numbers
  std::map<std::string, bool> triggers_;
  std::string current_;
  float time_ = 0;
  bool initialized_ = false;
};

}  // namespace engine
