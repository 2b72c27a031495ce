// twinroll-levels: turns Tiled maps into the scenes the game loads, or checks them.
//
//   twinroll-levels MAP.tmj [--out SCENE.json]    the scene (standard output by default)
//   twinroll-levels --check MAP.tmj...            converts and loads each map without waking it
//
// Paths are relative to the assets folder or absolute. The game itself loads maps listed in
// the build list directly (the same conversion); this tool shows what it builds. Exit status:
// 0 done, 1 a map has errors (each printed on its own line), 2 a bad command line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TiledMap.h"
#include "app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"
#include "platform/data/SceneLoader.h"

namespace {

void Usage() {
  std::printf(
      "usage: twinroll-levels MAP.tmj [--out SCENE.json]\n"
      "       twinroll-levels --check MAP.tmj...\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> maps;
  std::string out;
  bool check = false;
  app::CommandLine cl(argc, argv);
  while (cl.Next()) {
    const std::string& a = cl.flag();
    if (a == "--out") out = cl.Value();
    else if (a == "--check") check = true;
    else if (a == "--help" || a == "-h") { Usage(); return 0; }
    else if (!a.empty() && a[0] == '-') { std::fprintf(stderr, "unknown argument '%s'\n", a.c_str()); Usage(); return 2; }
    else maps.push_back(a);
  }
  if (maps.empty() || (!check && maps.size() != 1)) { Usage(); return 2; }
  engine::Log::SetEchoLevel(static_cast<int>(engine::LogLevel::Error) + 1);  // the errors are printed below

  int status = 0;
  for (const std::string& map : maps) {
    std::vector<std::string> errors;
    if (check) {
      // The whole path the game takes: conversion, then the scene loader's own checks.
      if (!engine::ValidateSceneFile(map, errors)) status = 1;
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      if (errors.empty()) std::printf("%s: ok\n", map.c_str());
      continue;
    }
    std::string text;
    if (!engine::ReadFileLimited(engine::AssetPath(map), text, engine::kMaxSceneFileBytes)) {
      std::fprintf(stderr, "%s: cannot read the file\n", map.c_str());
      return 1;
    }
    nlohmann::json scene;
    if (!levels::ConvertMapWithAssets(map, text, scene, errors)) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      return 1;
    }
    std::string body = scene.dump(1) + "\n";
    if (out.empty()) {
      std::fputs(body.c_str(), stdout);
    } else {
      std::ofstream f(out, std::ios::binary);
      f << body;
      if (!f) { std::fprintf(stderr, "cannot write %s\n", out.c_str()); return 1; }
    }
  }
  return status;
}
