#include "foundation/GameSession.h"

#include <atomic>

#include "platform/core/Engine.h"

namespace AFramework {
namespace {

// The engine's hold on its session.
class SessionModule : public engine::EngineModule {
 public:
  explicit SessionModule(engine::Engine& e) : EngineModule(e) {}
  ~SessionModule() override;
  GameSession session;
};

// The last session looked up, so that the many lookups of a frame skip the module search.
// Cleared when that session goes, so a later engine at the same address is never given it.
std::atomic<engine::Engine*> g_lastEngine{nullptr};
std::atomic<GameSession*> g_lastSession{nullptr};

SessionModule::~SessionModule() {
  if (g_lastSession.load() == &session) {
    g_lastSession = nullptr;
    g_lastEngine = nullptr;
  }
}

}  // namespace

GameSession::~GameSession() {
  // Parts go in the reverse order of their making (a later part may lean on an earlier one).
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) parts_[*it].reset();
}

size_t GameSession::NewIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

GameSession& GameSession::Of(engine::Engine& e) { return e.Module<SessionModule>().session; }

GameSession* GameSession::Existing() {
  if (!engine::Engine::HasCurrent()) return &Current();
  auto* m = engine::Engine::Current().FindModule<SessionModule>();
  return m ? &m->session : nullptr;
}

GameSession& GameSession::Current() {
  if (!engine::Engine::HasCurrent()) {
    static GameSession detached;
    return detached;
  }
  engine::Engine* e = &engine::Engine::Current();
  if (g_lastEngine.load() == e) {
    if (GameSession* s = g_lastSession.load()) return *s;
  }
  GameSession& s = Of(*e);
  g_lastSession = &s;
  g_lastEngine = e;
  return s;
}

}  // namespace AFramework
