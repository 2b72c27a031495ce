// The engine: the game loop, the clock, scenes, sequences and the modules (physics,
// tweens, camera, renderer, audio, input, ...) that hook into the frame.
//
// Frame: input; pending Starts; fixed steps (FixedUpdate, physics, contacts, fixed-step
// sequences) from an accumulator of scaled time; pending Starts; Update; sequences; tweens;
// LateUpdate; camera; render; end-of-frame destroys; scene switches.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace engine {

/// A subsystem that hooks into the frame. Modules run in ascending `order`.
class EngineModule {
 public:
  explicit EngineModule(Engine& e) : engine_(e) {}
  virtual ~EngineModule() = default;
  virtual int order() const { return 0; }
  /// Start of the frame (input polling).
  virtual void BeginFrame() {}
  /// After FixedUpdate: one physics step of `dt` game seconds, then its callbacks.
  virtual void FixedStep(float dt) {}
  /// After Update and the frame's sequences (tweens).
  virtual void AfterUpdate() {}
  /// After LateUpdate (camera).
  virtual void AfterLateUpdate() {}
  /// Drawing.
  virtual void Render() {}
  /// End of the frame, after destroys.
  virtual void EndFrame() {}
  /// Before an object is deleted (its components have had OnDestroy).
  virtual void ObjectDestroyed(Object* o) {}
  /// Before a component is deleted.
  virtual void ComponentDestroyed(Component* c) {}
  /// When an object's hierarchy-active state flips.
  virtual void ObjectActiveChanged(Object* o, bool active) {}
  /// When a component's enabled flag flips.
  virtual void ComponentEnabledChanged(Component* c, bool enabled) {}
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running (the most recently created one still alive).
  static Engine& Current();
  static bool HasCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  SequenceScheduler& sequences() { return *sequences_; }

  /// Gets a module, creating it on first use.
  template <class M>
  M& Module() {
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) return *p;
    auto m = std::make_unique<M>(*this);
    M& ref = *m;
    AddModule(std::move(m));
    return ref;
  }
  template <class M>
  M* FindModule() const {
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) return p;
    return nullptr;
  }
  void AddModule(std::unique_ptr<EngineModule> m);
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }

  /// Runs one frame that took `realDt` real seconds.
  void Frame(float realDt);
  bool inFrame() const { return inFrame_; }
  /// Asks the main loop to end.
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  /// While a batch is open, Awake/OnEnable of new components wait; closing the outermost
  /// batch delivers them in creation order. Scene and prefab loading use this so that
  /// references are resolved before Awake.
  void BeginConstruction() { ++construction_; }
  void EndConstruction();
  bool constructing() const { return construction_ > 0; }

  // Finding things across the loaded scenes (and the persistent one).
  Object* Find(const std::string& nameOrPath) const;
  std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  Object* FindWithTag(const std::string& tag) const;
  /// First component of type T on an active object (any object with includeInactive).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachComponent([&](Component* c) {
      if (!found) found = dynamic_cast<T*>(c);
    }, includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponent([&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }, includeInactive);
    return out;
  }

  /// Every live component in creation order (used by modules).
  const std::vector<Component*>& allComponents() const { return components_; }

  // Internal bookkeeping used by Object/Component/Scene.
  uint64_t NextSerial() { return ++serial_; }
  void Register(Component* c);
  void NotifyActiveChanged(Object* o, bool active);
  void NotifyEnabledChanged(Component* c, bool enabled);
  void RequestDestroy(Object* o, float delay);
  void RequestDestroy(Component* c);
  /// Deletes an object and its subtree now (scene unload and end of frame).
  void DestroyNow(Object* o);
  void Awaken(Object* o);
  /// Delivers any Awake held back for an object that has become active.
  void AwakenPending(Object* o);

 private:
  void ForEachComponent(const std::function<void(Component*)>& f, bool includeInactive) const;
  std::vector<EngineModule*> ModuleSnapshot() const;
  void RunStarts();
  void RunFixedStep();
  void ProcessDestroys();
  template <class F>
  void EachActive(F&& f);

  Time time_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<SequenceScheduler> sequences_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<Component*> components_;
  std::vector<Ref<Object>> pendingAwake_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed { Ref<Object> obj; double at; };
  std::vector<Delayed> delayed_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  double accumulator_ = 0;
  uint64_t serial_ = 0;
  int construction_ = 0;
  bool inFrame_ = false;
  bool quit_ = false;
  bool componentsDirty_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
