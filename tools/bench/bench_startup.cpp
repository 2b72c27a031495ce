// Start-up of the simulator as a whole process: launches it N times and prints, for each
// figure, the median and the range over the runs.
//
//   bench_startup [SIM=build/twinroll-sim] [runs=20] [args...]
//
// Default args play one frame of level 1: --scene 2 --seconds 0.0167 --timing. "first
// frame" is the time from the launch to the end of the first frame, read from the
// simulator's --timing line (a simulator without that line gives only "whole process").
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Print(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-16s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs)\n", what, v[v.size() / 2] * 1000,
              v.front() * 1000, v.back() * 1000, v.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string sim = argc > 1 ? argv[1] : "build/twinroll-sim";
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  std::vector<std::string> args = {sim};
  if (argc > 3) {
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
  } else {
    for (const char* a : {"--scene", "2", "--seconds", "0.0167", "--timing"}) args.push_back(a);
  }
  args.push_back("--report");
  args.push_back("/dev/null");
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  std::vector<double> first, whole;
  for (int r = 0; r < runs; ++r) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    const double t0 = Now();
    pid_t pid;
    if (posix_spawn(&pid, sim.c_str(), &fa, nullptr, cargs.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", sim.c_str());
      return 1;
    }
    close(pipefd[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double t1 = Now();
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s failed:\n%s", sim.c_str(), err.c_str());
      return 1;
    }
    whole.push_back(t1 - t0);
    if (const char* at = std::strstr(err.c_str(), "first frame done at monotonic ")) first.push_back(std::atof(at + 30) - t0);
  }
  std::printf("%s\n", sim.c_str());
  Print("first frame", first);
  Print("whole process", whole);
  return 0;
}
