// The program in a window against the program headless: koru2 runs the same
// 300 frames on a disc generated from data/, headless and in a window of a
// virtual X server (Xvfb), both started at once on the cores this program
// may use, three times; the ratio is of the runs' processor time (the
// emulator's included where the machine emulates), which sharing a core
// leaves comparable. The window run paces the display in lock step as the
// headless one does (--window-input), so that both show the same frames; a
// real-time window run (paced at 59.94 blanks a second) is reported beside.
//   window_bench [PROGRAM]   PROGRAM: the koru2 to run (default: the build's),
//                            to compare builds; options (--...) are ignored
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "tests/xvfb_server.h"
#include "tools/discgen/KruDisc.h"

namespace {

constexpr const char* kFrames = "300";
constexpr int kRounds = 3;

struct Run {
  const char* name;
  std::vector<std::string> args;
  bool window;
  pid_t pid = -1;
  std::vector<double> seconds;  // processor time of each round
};

double cpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Starts koru2 in `folder`, its output into out.txt there.
pid_t startProgram(const char* program, const Run& run, const std::string& folder, const std::string& display) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(folder.c_str()) != 0 || !std::freopen("out.txt", "w", stdout) || !std::freopen("out.txt", "a", stderr))
    _exit(127);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (run.window)
    setenv("DISPLAY", display.c_str(), 1);
  else
    unsetenv("DISPLAY");
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program, argv.data());
  _exit(127);
}

// Generates the disc from data/ into `disc`, in a child process: the engine
// the generator starts keeps threads, which the runs forked here must not
// inherit.
bool generateDisc(const std::string& disc) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!startEngineCore()) _exit(1);
    Gap::Sg::igSgLibraryInit();
    std::string message;
    if (koru2::discgen::writeDisc(disc, KORU2_DATA_DIR, message)) _exit(0);
    std::fprintf(stderr, "window_bench: %s\n", message.c_str());
    _exit(1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Removes the bench's folder however the bench ends.
struct TemporaryFolder {
  std::string path;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 1 && std::string(argv[1]).rfind("--", 0) != 0 ? argv[1] : KORU2_PROGRAM;
  if (!XvfbServer::installed()) {
    std::printf("window_bench: skipped, no virtual X server (%s)\n", XvfbServer::kProgram);
    return 0;
  }
  char pattern[] = "/tmp/koru2-window-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const TemporaryFolder kept{made};
  const std::string& folder = kept.path;
  const std::string disc = folder + "/disc";
  if (!generateDisc(disc)) return 1;
  XvfbServer x;
  if (!x.start(folder)) {
    std::fprintf(stderr, "window_bench: Xvfb did not start\n");
    return 1;
  }
  std::vector<Run> runs = {
      {"headless", {"--headless", "--frames", kFrames}, false, -1, {}},
      {"window", {"--headless", "--window-input", "keys", "--frames", kFrames}, true, -1, {}},
      {"window_real_time", {"--frames", kFrames}, true, -1, {}},
  };
  for (int round = 0; round < kRounds; ++round) {
    for (Run& run : runs) {
      const std::string runFolder = folder + "/" + run.name + std::to_string(round);
      std::filesystem::create_directories(runFolder + "/ms");
      std::vector<std::string> args = run.args;
      args.insert(args.end(), {"--disc", disc, "--ms", runFolder + "/ms"});
      Run started = run;
      started.args = args;
      run.pid = startProgram(program, started, runFolder, x.display());
    }
    for (Run& run : runs) {
      int status = 0;
      rusage usage{};
      if (wait4(run.pid, &status, 0, &usage) != run.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "window_bench: the %s run failed, status %d\n", run.name, status);
        return 1;
      }
      run.seconds.push_back(cpuSeconds(usage));
    }
  }
  for (const Run& run : runs)
    std::printf("koru2 %s, %s frames: %.2f s of processor time (median of %d)\n", run.name, kFrames,
                median(run.seconds), kRounds);
  const double headless = median(runs[0].seconds);
  std::printf("window / headless, %s frames side by side, processor time: %.2f (goal <= 1.3)\n", kFrames,
              median(runs[1].seconds) / headless);
  std::printf("real-time window / headless, processor time: %.2f\n", median(runs[2].seconds) / headless);
  return 0;
}
