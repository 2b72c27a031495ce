// twinroll-synth: renders every sound recipe and writes the clips as WAV files.
//
//   twinroll-synth --out DIR [--recipes FILE] [--only NAME]... [--threads N]
//
// Prints one line per clip (length, channels, peak, RMS) and the total render time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/ClipBank.h"
#include "platform/core/Log.h"

// Parses the options, loads the recipe file into one bank, renders it, then writes and measures
// the clips in a single loop. Loading must precede RenderAll, and both must precede the loop,
// which reads finished clips by name. The exit code is 2 for bad usage, 1 for a failed load, a
// failed write or a clip outside the level limits, and 0 otherwise.
int main(int argc, char** argv) {
  std::string out, recipes = engine::ClipBank::DefaultRecipePath();
  std::vector<std::string> only;
  int threads = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag given last, with no value after it, fails the bounds test and falls through to the
    // usage branch.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--recipes" && i + 1 < argc) recipes = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else if (a == "--threads" && i + 1 < argc) threads = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: %s --out DIR [--recipes FILE] [--only NAME]... [--threads N]\n", argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s --out DIR [--recipes FILE] [--only NAME]... [--threads N]\n", argv[0]);
    return 2;
  }
  engine::ClipBank bank;
  bank.SetThreads(threads);
  if (!bank.LoadFile(recipes)) {
    for (auto& l : engine::Log::Lines()) std::fprintf(stderr, "%s\n", l.text.c_str());
    return 1;
  }
  bank.RenderAll();
  std::error_code ec;
  // The error code overload does not throw; ec goes unread, so a missing directory shows up as a
  // failed write below.
  std::filesystem::create_directories(out, ec);
  int written = 0, bad = 0;
  for (const std::string& name : bank.Names()) {
    // The filter runs after RenderAll, so --only limits what is written, not what is rendered.
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    const engine::AudioClip* clip = bank.Get(name);
    engine::ClipStats s = engine::AnalyseClip(*clip);
    std::string path = out + "/" + name + ".wav";
    std::ofstream f(path, std::ios::binary);
    std::string wav = engine::EncodeWav16(*clip);
    f.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    // A peak of 0.05 or 0.995 fails, yet the file stays on disk and the loop continues.
    const bool ok = s.peak > 0.05f && s.peak <= 0.99f && s.duration > 0;
    if (!ok) ++bad;
    std::printf("%-20s %7.3f s  %s  peak %.3f  rms %.3f%s\n", name.c_str(), s.duration,
                clip->channels == 2 ? "stereo" : "mono  ", s.peak, s.rms, ok ? "" : "  <-- out of range");
    ++written;
  }
  std::printf("%d clips written to %s; rendered in %.1f ms (read, parse and render %.1f ms)\n", written, out.c_str(),
              bank.renderSeconds() * 1000.0, bank.loadSeconds() * 1000.0);
  return bad ? 1 : 0;
}
