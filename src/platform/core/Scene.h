// Scenes: a named set of objects, loaded from the build list, and the scene manager.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }
  bool isLoaded() const { return loaded_; }

  /// Creates an object (a root when `parent` is null). Awake runs at once unless the
  /// engine is inside a construction batch (scene and prefab loading).
  Object* CreateObject(std::string name, Transform* parent = nullptr);
  /// Root objects in order.
  std::vector<Object*> RootObjects() const;
  /// Every object of the scene in creation order (including destroyed-this-frame ones).
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  /// First object with that name (active or not).
  Object* Find(const std::string& name) const;
  /// Moves an object and its subtree into another scene (ownership and scene pointers).
  static void MoveSubtree(Object* root, Scene* to);

 private:
  friend class Engine;
  friend class SceneManager;
  friend class Transform;
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Object>> objects_;
};

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous load or unload.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  /// Called once when done.
  std::function<void(AsyncOperation&)> completed;
};

struct BuildEntry {
  std::string name;
  std::string path;  // scene file, relative to the assets folder
};

/// Builds a scene's content. Returns false with `error` naming file, object and field.
using SceneBuilder = std::function<bool(Scene& scene, const BuildEntry& entry, std::string& error)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void SetBuildList(std::vector<BuildEntry> list) { build_ = std::move(list); }
  const std::vector<BuildEntry>& buildList() const { return build_; }
  int BuildIndexOf(const std::string& name) const;
  /// The builder used for scene files (installed by the data module).
  void SetFileLoader(SceneBuilder b) { fileLoader_ = std::move(b); }
  /// A scene made by code under `name`; takes precedence over the file.
  void RegisterBuilder(const std::string& name, SceneBuilder b);

  /// Loads by name or build index. Inside a frame the switch happens at the end of the
  /// frame; outside one it happens now. Unknown names log an error and return false.
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads over the coming frames; progress goes 0 -> 0.9 -> 1, activation on the last.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads a loaded scene at the end of the frame, then calls `done`.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name, std::function<void()> done = {});

  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene* s) { active_ = s; }
  Scene* GetSceneByName(const std::string& name) const;
  /// Loaded scenes (not the persistent one), in load order.
  std::vector<Scene*> loadedScenes() const;
  /// The scene that holds objects marked to persist across loads.
  Scene& persistentScene() { return *persistent_; }
  /// Every scene including the persistent one.
  std::vector<Scene*> allScenes() const;

  /// Called after each scene becomes loaded (and after its Awake/OnEnable).
  void AddLoadedListener(std::function<void(Scene&)> f) { loaded_.push_back(std::move(f)); }
  /// Last load error ("" when the last load succeeded).
  const std::string& lastError() const { return lastError_; }

  /// Applies pending loads and unloads (the engine calls it at the end of each frame).
  void ProcessPending();
  bool HasPending() const { return !pending_.empty(); }

 private:
  struct Pending {
    int index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
    std::string unloadName;
    std::function<void()> done;
    int framesLeft = 0;
  };
  void DoLoad(int index, LoadSceneMode mode);
  void DoUnload(Scene* s);

  Engine& engine_;
  std::vector<BuildEntry> build_;
  SceneBuilder fileLoader_;
  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<std::function<void(Scene&)>> loaded_;
  std::string lastError_;
};

/// Keeps an object (a root) across scene loads.
void DontDestroyOnLoad(Object* o);

}  // namespace engine
