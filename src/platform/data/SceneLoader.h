// Scene files: JSON descriptions of objects, their components and fields (see
// docs/scene-format.md), built into a Scene through each component's Visit(FieldVisitor&).
//
// Every problem found is reported as one line that names the file, the object path and
// the field, e.g.
//   scenes/Level1.json: object 'Level/Door': component Door: field 'speed': expected a number, got "fast"
// Loading never throws and never crashes on a bad file; a scene with errors is removed
// again before any of its components wakes up.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Engine.h"

namespace engine {

/// Files larger than this are refused.
constexpr size_t kMaxSceneFileBytes = 16u << 20;
/// Deepest object hierarchy a file may describe (children and prefab levels together).
constexpr int kMaxObjectDepth = 64;
/// Deepest bracket nesting accepted in any JSON file read by the loader.
constexpr int kMaxJsonDepth = 256;
/// A load stops collecting errors after this many (the count is still reported).
constexpr size_t kMaxLoadErrors = 500;

/// A path relative to the assets folder (absolute paths are kept).
std::string AssetPath(const std::string& relative);

/// Builds the objects of a scene file (relative to the assets folder, or absolute) into
/// `scene`. Awake of the new components runs once every field and reference is set. On
/// failure nothing of the file stays in the scene and `errors` lists every problem.
bool LoadSceneFile(Scene& scene, const std::string& path, std::vector<std::string>& errors);
/// The same from text already in memory; `label` names the file in messages.
bool LoadSceneText(Scene& scene, const std::string& label, const std::string& text,
                   std::vector<std::string>& errors);

/// Another format for scene files: a file whose name ends with the extension is read (within
/// kMaxSceneFileBytes) and its text given to the converter, which writes the scene document
/// (the format above) or lists every problem, each naming `label` (the file), the object and
/// the property. The loaders (LoadSceneFile, ValidateSceneFile, the build list's scenes) then
/// build the document as if it had been read from a JSON file. A converter never throws.
using SceneConverter = std::function<bool(const std::string& label, const std::string& text, nlohmann::json& scene,
                                          std::vector<std::string>& errors)>;
/// Registers (or replaces) the converter for files ending with `extension` (".tmj").
void RegisterSceneFormat(const std::string& extension, SceneConverter converter);
/// The converter registered for `path`'s extension, or null.
SceneConverter SceneFormatFor(const std::string& path);

/// Makes `engine.scenes()` load build-list entries from their scene files.
void InstallSceneLoader(Engine& engine);

/// Reads a build list `{"scenes":[{"name":"Splash","path":"scenes/Splash.json"}, ...]}`.
bool ReadBuildList(const std::string& path, std::vector<BuildEntry>& out, std::string& error);
/// Reads the build list (default: assets/build.json) into `engine.scenes()`. Logs and
/// returns false when the file is missing or malformed (the old list is then kept).
bool LoadBuildList(Engine& engine, const std::string& path = "build.json");

/// Loads a scene file into a throw-away engine and collects every error (not only the
/// first). No component wakes up. References to objects of other scenes cannot be checked
/// and are reported as dangling.
bool ValidateSceneFile(const std::string& path, std::vector<std::string>& errors);

}  // namespace engine
