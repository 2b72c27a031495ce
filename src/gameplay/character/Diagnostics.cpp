/*
 * Three small development components: one logs body and controller values at most twice a second,
 * the other two load scenes from the keyboard. They share no state; each polls in its own Update,
 * and the logger alone keeps times between frames, set in Start.
 */
#include "gameplay/character/Diagnostics.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/GameplayServices.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
// Replaces {0}, {1}, ... with the given texts.
std::string Fill(std::string f, const std::vector<std::string>& args) {
  // The search goes on after the inserted text, so an argument holding its own key, such as "{0}"
  // for {0}, is not replaced again and cannot loop forever.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = "{" + std::to_string(i) + "}";
    for (size_t at = f.find(key); at != std::string::npos; at = f.find(key, at + args[i].size()))
      f.replace(at, key.size(), args[i]);
  }
  return f;
}
}  // namespace

void DebugPlayer::Start() { start_ = last_ = engine().time().unscaledTime; }

void DebugPlayer::Update() {
  double now = engine().time().unscaledTime;
  if (now - last_ < 0.5) return;
  last_ = now;
  ++ticks_;
  auto* rb = GetComponent<Rigidbody2D>();
  auto* pc = GetComponent<PlayerController>();
  Log::Info(Fill("mass {0}: gravity {1}: liner {2}: angular {3}: speed {4}: scale {5}: max {6}: {7}",
                 {Num(rb ? rb->mass() : 0.f), Num(rb ? rb->gravityScale() : 0.f), Num(rb ? rb->drag() : 0.f),
                  Num(rb ? rb->angularDrag() : 0.f), Num(pc ? pc->moveSpeed : 0.f), Num(pc ? pc->scaleSpeed : 0.f),
                  Num(pc ? pc->maxScale : 0.f), std::to_string(ticks_)}));
  // The number is the seconds since Start, not a frame's length.
  Log::Info("deltaTime" + Num(now - start_));
}

void PlayerControl::Update() {
  if (!engine().Module<Input>().GetKey("space")) return;
  int index = gameplay::ActiveBuildIndex();
  // Index 8 gives 9; 9, anything higher and a negative index give 0.
  int next = (index >= 0 && index <= 8) ? index + 1 : 0;
  gameplay::LoadSceneByIndex(next);
}

void ReloadSceneKey::Update() {
  if (engine().Module<Input>().GetKeyDown("r")) gameplay::ReloadCurrentScene();
}

TWINROLL_COMPONENT(DebugPlayer);
TWINROLL_COMPONENT(PlayerControl);
TWINROLL_COMPONENT(ReloadSceneKey);
