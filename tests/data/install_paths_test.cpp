// Where an installed game looks for its data and puts the player's screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/core/AssetRoot.h"
#include "platform/data/DataDir.h"
#include "platform/data/UserDirs.h"

using namespace engine;
using testutil::ScopedEnv;
using testutil::TempDir;
using testutil::WriteText;
namespace fs = std::filesystem;

namespace {

// The path of the executable is passed in as text, so the cases can play through installs without
// a real program; usr/bin and opt/bin are never created here.
TEST(AssetRoot, OrderIsEnvironmentThenBesideTheExecutableThenSourceTree) {
  TempDir t;
  WriteText(t / "usr/share/twinroll/build.json", "{}");
  fs::create_directories(t / "opt/share/twinroll");  // a folder without a build list
  // The test creates neither this folder nor /elsewhere, yet both are expected back unchanged:
  // these two answers do not depend on the folder existing.
  const std::string src = "/src/assets";
  // Compared as a string, so the answer for usr/bin/twinroll must be spelled exactly like this,
  // with no "bin/.." left inside it.
  const std::string installed = t / "usr/share/twinroll";
  struct Case {
    const char* what;
    std::string env, exe;
    AssetOrigin origin;
    std::string dir;
  } cases[] = {
      {"environment wins over an install", "/elsewhere", t / "usr/bin/twinroll", AssetOrigin::Environment, "/elsewhere"},
      {"installed layout", "", t / "usr/bin/twinroll", AssetOrigin::BesideExecutable, installed},
      {"no build list beside the program", "", t / "opt/bin/twinroll", AssetOrigin::SourceTree, src},
      {"nothing beside the program", "", t / "bin/twinroll", AssetOrigin::SourceTree, src},
      {"executable unknown", "", "", AssetOrigin::SourceTree, src},
  };
  for (const Case& c : cases) {
    AssetLocation got = LocateAssetsFrom(c.env, c.exe, src);
    EXPECT_EQ(got.origin, c.origin) << c.what;
    EXPECT_EQ(got.dir, c.dir) << c.what;
  }
}

TEST(AssetRoot, EnvironmentIsReadOnEveryCall) {
  {
    // The inner block ends this override before the next one starts. Both lookups run in one
    // process, so a value remembered from the first call would fail the second half.
    ScopedEnv env("TWINROLL_ASSETS", "/tmp/other-assets");
    AssetLocation got = LocateAssets();
    EXPECT_EQ(got.origin, AssetOrigin::Environment);
    EXPECT_EQ(got.dir, "/tmp/other-assets");
  }
  // Unsets the variable even if the shell running the tests has it set; the old value comes back
  // at the end of the test.
  ScopedEnv none("TWINROLL_ASSETS", std::nullopt);
  // A test program in the build folder has no share/twinroll beside it.
  AssetLocation got = LocateAssets();
  EXPECT_EQ(got.origin, AssetOrigin::SourceTree);
  EXPECT_EQ(got.dir, TWINROLL_SOURCE_DIR "/assets");
  EXPECT_STREQ(AssetOriginName(AssetOrigin::BesideExecutable), "beside the executable");
}

TEST(DataDir, PerUserFolderFromTheEnvironment) {
  TempDir t;
  const std::string home = t / "home";
  struct Case {
    const char* what;
    // nullopt leaves the variable unset, while an empty string sets it to nothing. Both are tried
    // for XDG_DATA_HOME because getenv tells them apart.
    std::optional<std::string> dataDir, xdg;
    std::string want;
  } cases[] = {
      {"explicit folder", t / "given", t / "xdg", t / "given"},
      {"XDG_DATA_HOME", std::nullopt, t / "xdg", t / "xdg/twinroll"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, std::string("rel/xdg"), home + "/.local/share/twinroll"},
      {"empty XDG_DATA_HOME is ignored", std::nullopt, std::string(""), home + "/.local/share/twinroll"},
      {"no XDG_DATA_HOME", std::nullopt, std::nullopt, home + "/.local/share/twinroll"},
  };
  // The home folder is not created beforehand, so the last three cases also need every missing
  // parent down to .local/share/twinroll to be made.
  ScopedEnv h("HOME", home);
  for (const Case& c : cases) {
    // Both overrides live for one pass only, so a case cannot inherit the variables of the one
    // before it.
    ScopedEnv d("TWINROLL_DATA_DIR", c.dataDir);
    ScopedEnv x("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDir(), c.want) << c.what;
    EXPECT_TRUE(fs::is_directory(c.want)) << c.what << ": not created";
  }
}

// A stand-in for xdg-user-dir: a shell script that prints what a case needs.
std::string FakeProgram(const TempDir& t, const std::string& name, const std::string& body) {
  std::string path = t / name;
  // A file written through a stream has no execute permission, hence the chmod after this.
  WriteText(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(UserDirs, PicturesFolderOnlyWhenTheProgramNamesAnExistingFolderOtherThanHome) {
  TempDir t;
  fs::create_directories(t / "home/Pictures");
  // The script that echoes $HOME reads this value, so it has to be set before the programs are
  // run.
  ScopedEnv home("HOME", t / "home");
  const std::string pictures = t / "home/Pictures";
  struct Case {
    const char* what;
    std::string program;
    std::string want;
  } cases[] = {
      {"names the pictures folder", FakeProgram(t, "good", "[ \"$1\" = PICTURES ] || exit 3\necho '" + pictures + "'"), pictures},
      {"names a missing folder", FakeProgram(t, "missing", "echo '" + (t / "home/Nope") + "'"), ""},
      {"names the home folder (none set up)", FakeProgram(t, "home", "echo \"$HOME\""), ""},
      {"a relative path", FakeProgram(t, "relative", "echo Pictures"), ""},
      {"two lines", FakeProgram(t, "twolines", "echo '" + pictures + "'; echo '" + pictures + "'"), ""},
      {"fails", FakeProgram(t, "fails", "echo '" + pictures + "'; exit 1"), ""},
      {"not installed", t / "no-such-program", ""},
  };
  // The "good" script exits with 3 unless its first argument is PICTURES, so that case checks the
  // call as well as the answer. The "fails" script prints a usable folder, and its exit status
  // alone must rule it out.
  for (const Case& c : cases) EXPECT_EQ(PicturesDir(c.program), c.want) << c.what;
}

TEST(UserDirs, NumberedNamesNeverReuseAnOldPicture) {
  TempDir t;
  EXPECT_EQ(NextFreeNumberedPath(t.path(), "TwinRoll", ".png"), t / "TwinRoll_001.png");
  WriteText(t / "TwinRoll_001.png", "x");
  WriteText(t / "TwinRoll_003.png", "x");
  // 001 and 003 are taken, so the lowest free number fills the gap; the next step closes it and
  // the answer moves past 003 to 004.
  EXPECT_EQ(NextFreeNumberedPath(t.path(), "TwinRoll", ".png"), t / "TwinRoll_002.png");
  WriteText(t / "TwinRoll_002.png", "x");
  EXPECT_EQ(NextFreeNumberedPath(t.path(), "TwinRoll", ".png"), t / "TwinRoll_004.png");
}

}  // namespace
