// Shared set-up for the foundation tests: a private data directory and device identifier
// for the whole test program, and helpers to build a scene with a GameData.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/SaveGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Readable failures: a record prints as its stored text.
inline void PrintTo(const GameDataSave& d, std::ostream* os) { *os << d.ToJsonText(); }

namespace foundation_test {

inline constexpr const char* kDeviceId = "3f2a9c1e-77b0-4d5e-9a41-0c6d2e8b5f10";

/// The data directory of this test program (created on first use, removed at exit).
const std::string& TestDataDir();

/// Empties the data directory, forgets cached keys and listeners, clears the log.
void ResetWorld();

/// An engine with one empty loaded scene named `scene`.
std::unique_ptr<engine::Engine> MakeEngine(const std::string& scene = "Main");
/// Creates an object carrying a GameData in the active scene (it loads at once).
GameData* MakeGameData(engine::Engine& e, const std::string& name = "GameData");

/// Whole-file helpers (paths inside the data directory).
std::string ReadRaw(const std::string& fileName);
void WriteRaw(const std::string& fileName, const std::string& bytes);
bool FileExists(const std::string& fileName);
/// The plain text of a save file (unscrambled with our key).
std::string ReadPlain(const std::string& fileName);
/// Writes `plain` scrambled with `key` (our device key by default).
void WritePlain(const std::string& fileName, const std::string& plain, const std::string& key = kDeviceId);

/// The main save file name and its backup.
inline std::string MainFile() { return AFramework::SaveGameManager::MANDATORY_SAVE_NAME; }
inline std::string BackupFile() { return std::string("_") + AFramework::SaveGameManager::MANDATORY_SAVE_NAME; }

/// Fixture: a fresh world and an engine with a scene.
class FoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    engine_ = MakeEngine();
  }
  void TearDown() override {
    engine_.reset();
  }
  engine::Engine& engine() { return *engine_; }
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace foundation_test
