/*
 * Builds the text that names the program, the place its assets were found and its library
 * versions, gathered afresh on each request.
 */
#include "app/VersionInfo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/b2_common.h>
#include <curl/curl.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "foundation/ServiceStandIns.h"
#include "platform/core/AssetRoot.h"

#ifndef TWINROLL_VERSION
#error "TWINROLL_VERSION is set by the build (project version in CMakeLists.txt)"
#endif

// The settings pop-up shows the game's own constant; the package carries the project's version.
static_assert(std::string_view(TWINROLL_VERSION) == GameTool::kApplicationVersion,
              "the project version in CMakeLists.txt and kApplicationVersion must agree");

namespace app {
namespace {

std::string Triple(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}
// SDL2 and its add-ons report through the same SDL_version struct; a null pointer becomes "?" so
// the report still prints.
std::string Of(const SDL_version* v) { return v ? Triple(v->major, v->minor, v->patch) : std::string("?"); }

}  // namespace

const char* Version() { return TWINROLL_VERSION; }

std::string VersionReport(const std::string& program) {
  SDL_version sdl;
  // SDL_GetVersion fills in the library loaded at run time, whereas the SDL_VERSION macro would
  // give the headers compiled against.
  SDL_GetVersion(&sdl);
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  engine::AssetLocation assets = engine::LocateAssets();
  std::string out = program + " " + Version() + "\n";
  out += "assets: " + assets.dir + " (" + engine::AssetOriginName(assets.origin) + ")\n";
  // The SDL, Box2D and libcurl numbers come from the libraries themselves; nlohmann/json is
  // header-only, so its compile-time macros already describe the code that runs.
  out += "libraries: SDL2 " + Of(&sdl) + ", SDL_image " + Of(IMG_Linked_Version()) + ", SDL_ttf " +
         Of(TTF_Linked_Version()) + ", SDL_mixer " + Of(Mix_Linked_Version()) + ", Box2D " +
         Triple(b2_version.major, b2_version.minor, b2_version.revision) + ", nlohmann/json " +
         Triple(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH) +
         ", libcurl " + (curl && curl->version ? curl->version : "?") + "\n";
  return out;
}

}  // namespace app
