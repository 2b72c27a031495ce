// Shared set-up for these tests: a private data directory for the whole program, a reset of
// every process-wide record between tests, and small engine helpers.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace f2 {

/// Empties the data directory and every record (log, haptics, pages, toasts, mix buffer,
/// listeners, stand-in services, level count).
void ResetWorld();
/// Registers the engine's and the foundation's component types (once).
void RegisterTypes();
/// An engine with an empty loaded scene `scene`.
std::unique_ptr<engine::Engine> MakeEngine(const std::string& scene = "Main");
/// Runs `seconds` of frames of `dt` each.
void Run(engine::Engine& e, double seconds, float dt = 1.f / 60.f);
/// Number of log lines containing `needle`.
size_t CountLog(const std::string& needle);

class Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::Engine& engine() { return *engine_; }
  engine::Object* Make(const std::string& name, engine::Transform* parent = nullptr);
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace f2
