/*
 * Converts between level numbers, build indices and scene names using the running engine's build
 * list. Without an engine or a matching entry, the lookups answer with an empty string or -1.
 */
#include "foundation/Ultil.h"

#include "platform/core/Engine.h"

// Level ids count from 0: id 0 is build index 2, the scene of level 1.
std::string Ultil::GetSceneName(int levelID) { return GetSceneNameByBuildIndex(levelID + 2); }

std::string Ultil::GetSceneNameByBuildIndex(int buildIndex) {
  if (!engine::Engine::HasCurrent()) return {};
  const auto& list = engine::Engine::Current().scenes().buildList();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) return {};
  return list[static_cast<size_t>(buildIndex)].name;
}

std::string Ultil::GetNextSceneName() {
  if (!engine::Engine::HasCurrent()) return {};
  engine::Scene* s = engine::Engine::Current().scenes().activeScene();
  if (!s || s->buildIndex() < 0) return {};
  return GetSceneNameByBuildIndex(s->buildIndex() + 1);
}

std::string Ultil::GetSceneNameFromScenePath(const std::string& scenePath) {
  size_t slash = scenePath.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = scenePath.find_last_of('.');
  // A dot in a folder name is no extension: "a.b/Menu" gives "Menu".
  if (dot == std::string::npos || dot < start) dot = scenePath.size();
  return scenePath.substr(start, dot - start);
}

int Ultil::BuildIndexOfScene(const std::string& name) {
  if (!engine::Engine::HasCurrent()) return -1;
  const auto& scenes = engine::Engine::Current().scenes();
  int i = scenes.BuildIndexOf(name);
  if (i >= 0) return i;
  for (const char* prefix : {"LEVEL_", "Level_"}) {
    std::string p(prefix);
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
    std::string digits = name.substr(p.size());
    // Six digits at most keep std::stoi within int.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    int n = std::stoi(digits);
    int index = n + 1;
    // "LEVEL_3" gives n = 3 and index 4, provided the build list has at least five entries.
    if (n >= 1 && static_cast<size_t>(index) < scenes.buildList().size()) return index;
    return -1;
  }
  return -1;
}
