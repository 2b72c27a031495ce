// The game's own state that outlives a scene, one session per engine: the values the game
// keeps class-wide (carried from one scene to the next or read across components), the
// instances of the singletons, the event bus's table and the records that tests and the
// simulator read. The engine holds the session as one of its modules, so a fresh engine is
// a fresh game and two engines in one process never share a value.
//
// Each layer keeps its own part of the session: `Part<T>()` makes a T the first time it is
// asked for and keeps it as long as the session (the gameplay layer's values are the part
// `GameplaySession`). Parts go in the reverse order of their making.
//
// Outside a running engine (a tool, a test of a bare class) the calls reach one detached
// session, which lives as long as the process.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace AFramework {

class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// The session of the running engine (made on first use), else the detached one.
  static GameSession& Current();
  /// The session of `e` (made on first use).
  static GameSession& Of(engine::Engine& e);
  /// The session of the running engine when it was made, else null (never makes one:
  /// for destructors, which run while the engine takes its modules down).
  static GameSession* Existing();

  /// The part of type T, made by `new T()` on first use.
  template <class T>
  T& Part() {
    return Part<T>([] { return new T(); });
  }
  /// The part of type T, made by `make()` (which returns a new T) on first use.
  template <class T, class Make>
  T& Part(Make&& make) {
    const size_t i = IndexOf<T>();
    if (i >= parts_.size()) parts_.resize(i + 1);
    if (!parts_[i]) {
      parts_[i] = std::shared_ptr<void>(static_cast<T*>(make()), [](void* p) { delete static_cast<T*>(p); });
      made_.push_back(i);
    }
    return *static_cast<T*>(parts_[i].get());
  }
  /// The part of type T when it was made, else null.
  template <class T>
  T* FindPart() const {
    const size_t i = IndexOf<T>();
    return i < parts_.size() ? static_cast<T*>(parts_[i].get()) : nullptr;
  }

  // ---- scene flow
  /// LoadingSceneManager.sceneToLoad: the scene asked for last.
  std::string sceneToLoad;
  /// LoadingSceneManager.highLoadingPriority.
  bool highLoadingPriority = false;
  /// GameConfiguration.TotalLevel: 41 until the level list is read.
  int totalLevel = 41;
  /// GameData.HeathPlayer: full health of the shared health pool.
  float heathPlayer = 3;
  /// AudioManager.mixBuffer: names played in the current mix window.
  std::vector<std::string> mixBuffer;

  // ---- toasts (the only values posted from other threads)
  std::mutex toastMutex;
  /// Messages waiting for the main thread.
  std::deque<std::string> toastQueue;

 private:
  static size_t NewIndex();
  template <class T>
  static size_t IndexOf() {
    static const size_t i = NewIndex();
    return i;
  }
  std::vector<std::shared_ptr<void>> parts_;
  std::vector<size_t> made_;
};

}  // namespace AFramework

using AFramework::GameSession;
