#include "platform/core/AssetRoot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef TWINROLL_SOURCE_DIR
#define TWINROLL_SOURCE_DIR "."
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
// The installed layout: <prefix>/bin/<program> and <prefix>/share/twinroll/.
constexpr const char* kBesideExecutable = "../share/twinroll";
// A folder counts as the game's data only when it holds the build list.
constexpr const char* kMarkerFile = "build.json";
}  // namespace

std::string ExecutablePath() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

AssetLocation LocateAssetsFrom(const std::string& env, const std::string& exePath, const std::string& sourceAssets) {
  if (!env.empty()) return {env, AssetOrigin::Environment};
  if (!exePath.empty()) {
    // /proc/self/exe is already free of links, so ".." can be taken away by spelling alone.
    fs::path beside = (fs::path(exePath).parent_path() / kBesideExecutable).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(beside / kMarkerFile, ec)) return {beside.string(), AssetOrigin::BesideExecutable};
  }
  return {sourceAssets, AssetOrigin::SourceTree};
}

AssetLocation LocateAssets() {
  static const AssetLocation installed = LocateAssetsFrom("", ExecutablePath(), TWINROLL_SOURCE_DIR "/assets");
  const char* env = std::getenv("TWINROLL_ASSETS");
  if (env && *env) return {env, AssetOrigin::Environment};
  return installed;
}

const char* AssetOriginName(AssetOrigin origin) {
  switch (origin) {
    case AssetOrigin::Environment: return "TWINROLL_ASSETS";
    case AssetOrigin::BesideExecutable: return "beside the executable";
    case AssetOrigin::SourceTree: return "source tree";
  }
  return "?";
}

}  // namespace engine
