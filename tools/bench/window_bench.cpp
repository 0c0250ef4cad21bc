// The program in a window against the program headless: koru2 runs the same
// frames on a disc generated from data/, headless and in a window of a
// virtual X server (Xvfb), the runs of one program started at once on the
// cores this program may use, three times; the ratios are of the runs'
// processor time (the emulator's included where the machine emulates),
// which sharing a core leaves comparable, and, where callgrind runs the
// program, of the instructions of one more run each, which repeat exactly.
// The window runs pace the display in lock step as the headless ones do
// (--window-input), so that both show the same frames: the first 300 frames
// (the start-up screens, mostly still pictures), and song 0 watched on
// difficulty 3 to 300 frames into its 3D stage (a moving picture). A
// real-time window run (paced at 59.94 blanks a second) is reported beside.
//   window_bench [PROGRAM...]   the koru2 builds to compare (default: this
//                               build's), one after the other in each round;
//                               options (--...) are ignored
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "tests/xvfb_server.h"
#include "tools/discgen/KruDisc.h"

namespace {

constexpr const char* kFrames = "300";
constexpr int kRounds = 3;
// The song's clock starts at frame 584 once the boot notice and the intro
// card have each had their CIRCLE.
constexpr const char* kPlay = "0,3,2";
constexpr const char* kPlayFrames = "884";
constexpr const char* kPlayPad = "330 +CIRCLE\n332 -CIRCLE\n560 +CIRCLE\n562 -CIRCLE\n";
constexpr const char* kSongStarted = "the song's clock starts";

struct Run {
  const char* name;
  std::vector<std::string> args;
  bool window;
  // Text the run's output must hold (null: none).
  const char* expected = nullptr;
};

// The runs of each program in each round; "PAD" stands for the pad script.
const std::vector<Run> kRuns = {
    {"headless", {"--headless", "--frames", kFrames}, false},
    {"window", {"--headless", "--window-input", "keys", "--frames", kFrames}, true},
    {"window_real_time", {"--frames", kFrames}, true},
    {"headless_play", {"--headless", "--frames", kPlayFrames, "--play", kPlay, "--pad", "PAD"}, false, kSongStarted},
    {"window_play",
     {"--headless", "--window-input", "keys", "--frames", kPlayFrames, "--play", kPlay, "--pad", "PAD"},
     true,
     kSongStarted},
};
enum RunIndex { kHeadless, kWindow, kWindowRealTime, kHeadlessPlay, kWindowPlay };

double cpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the instructions of a run (native machines only: the 32-bit
// program's fixed console memory needs the lower addresses kept free).
const std::vector<std::string> kCallgrind = {"/usr/bin/valgrind", "--tool=callgrind", "--aspace-minaddr=0x20000000",
                                             "--callgrind-out-file=/dev/null"};

// Starts koru2 in `folder` with `args` (through `wrapper` when it is not
// empty), its output into out.txt there.
pid_t startProgram(const std::vector<std::string>& wrapper, const std::string& program, const Run& run,
                   const std::vector<std::string>& args, const std::string& folder, const std::string& display) {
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
  std::vector<char*> argv;
  for (const std::string& arg : wrapper) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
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

std::string outputOf(const std::string& folder) {
  std::ifstream in(folder + "/out.txt");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The instructions callgrind counted in process `pid`; -1 when it did not say.
double instructionsCounted(const std::string& output, pid_t pid) {
  const std::string key = "==" + std::to_string(pid) + "== Collected : ";
  const size_t at = output.find(key);
  return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + key.size(), nullptr);
}

struct Bench {
  std::vector<std::string> programs;
  std::string folder;
  std::string disc;
  std::string pad;
  std::string display;
  // [program][run]: processor seconds of each round, then instructions.
  std::vector<std::vector<std::vector<double>>> seconds;
  std::vector<std::vector<double>> instructions;

  // Starts the runs `runs` of program `p` at once and waits for them all;
  // false, with the reason on stderr, when one fails.
  bool round(const std::string& name, size_t p, const std::vector<RunIndex>& runs, bool counted) {
    struct Started {
      size_t program;
      RunIndex run;
      pid_t pid;
      std::string folder;
    };
    std::vector<Started> started;
    for (RunIndex r : runs) {
      const Run& run = kRuns[r];
      const std::string runFolder = folder + "/" + std::to_string(p) + "_" + run.name + "_" + name;
      std::filesystem::create_directories(runFolder + "/ms");
      std::vector<std::string> args = run.args;
      std::replace(args.begin(), args.end(), std::string("PAD"), pad);
      args.insert(args.end(), {"--disc", disc, "--ms", runFolder + "/ms"});
      const std::vector<std::string> wrapper = counted ? kCallgrind : std::vector<std::string>{};
      started.push_back({p, r, startProgram(wrapper, programs[p], run, args, runFolder, display), runFolder});
    }
    for (const Started& s : started) {
      int status = 0;
      rusage usage{};
      const Run& run = kRuns[s.run];
      if (wait4(s.pid, &status, 0, &usage) != s.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "window_bench: the %s run of %s failed, status %d\n", run.name,
                     programs[s.program].c_str(), status);
        return false;
      }
      if (run.expected && outputOf(s.folder).find(run.expected) == std::string::npos) {
        std::fprintf(stderr, "window_bench: the %s run of %s did not say \"%s\"\n", run.name,
                     programs[s.program].c_str(), run.expected);
        return false;
      }
      if (counted)
        instructions[s.program][s.run] = instructionsCounted(outputOf(s.folder), s.pid);
      else
        seconds[s.program][s.run].push_back(cpuSeconds(usage));
    }
    return true;
  }

  void ratioRow(const char* what, RunIndex numerator, RunIndex denominator, bool counted) const {
    std::printf("%-62s", what);
    for (size_t p = 0; p < programs.size(); ++p) {
      const double ratio = counted ? instructions[p][numerator] / instructions[p][denominator]
                                   : median(seconds[p][numerator]) / median(seconds[p][denominator]);
      std::printf("  [%zu] %5.2f", p + 1, ratio);
    }
    std::printf("\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--", 0) != 0) bench.programs.push_back(std::filesystem::absolute(argv[i]).string());
  if (bench.programs.empty()) bench.programs.emplace_back(KORU2_PROGRAM);
  const std::vector<std::string>& programs = bench.programs;
  if (!XvfbServer::installed()) {
    std::printf("window_bench: skipped, no virtual X server (%s)\n", XvfbServer::kProgram);
    return 0;
  }
  char pattern[] = "/tmp/koru2-window-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const TemporaryFolder kept{made};
  bench.folder = kept.path;
  bench.disc = bench.folder + "/disc";
  if (!generateDisc(bench.disc)) return 1;
  bench.pad = bench.folder + "/pad.txt";
  std::ofstream(bench.pad) << kPlayPad;
  XvfbServer x;
  if (!x.start(bench.folder)) {
    std::fprintf(stderr, "window_bench: Xvfb did not start\n");
    return 1;
  }
  bench.display = x.display();
  bench.seconds.assign(programs.size(), std::vector<std::vector<double>>(kRuns.size()));
  bench.instructions.assign(programs.size(), std::vector<double>(kRuns.size(), -1));
  const std::vector<RunIndex> all = {kHeadless, kWindow, kWindowRealTime, kHeadlessPlay, kWindowPlay};
  // Each program's runs side by side; the programs one after the other, in
  // turns that change from round to round.
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < programs.size(); ++i)
      if (!bench.round(std::to_string(round), (round + i) % programs.size(), all, false)) return 1;
  }
  // Instruction counts of the 300 frames headless and in the window, where
  // callgrind runs the program.
  bool counted = access(kCallgrind[0].c_str(), X_OK) == 0;
  for (size_t p = 0; p < programs.size() && counted; ++p) {
    if (!bench.round("counted", p, {kHeadless, kWindow}, true)) {
      std::printf("window_bench: no instruction counts (callgrind did not run the program)\n");
      counted = false;
    }
  }
  for (const auto& runs : bench.instructions)
    for (RunIndex r : {kHeadless, kWindow}) counted = counted && runs[r] > 0;

  for (size_t p = 0; p < programs.size(); ++p) {
    std::printf("[%zu] %s\n", p + 1, programs[p].c_str());
    for (RunIndex r : all) {
      std::printf("  koru2 %s, %s frames: %.3f s of processor time (median of %d)", kRuns[r].name,
                  r >= kHeadlessPlay ? kPlayFrames : kFrames, median(bench.seconds[p][r]), kRounds);
      if (bench.instructions[p][r] > 0) std::printf(", %.0f M instructions", bench.instructions[p][r] / 1e6);
      std::printf("\n");
    }
  }
  std::printf("ratios, side by side in one run:\n");
  bench.ratioRow("window / headless, 300 frames, processor time (goal <= 1.3)", kWindow, kHeadless, false);
  if (counted) bench.ratioRow("window / headless, 300 frames, instructions (goal <= 1.3)", kWindow, kHeadless, true);
  bench.ratioRow("window / headless, song watched, 884 frames, processor time", kWindowPlay, kHeadlessPlay, false);
  bench.ratioRow("real-time window / headless, 300 frames, processor time", kWindowRealTime, kHeadless, false);
  return 0;
}
