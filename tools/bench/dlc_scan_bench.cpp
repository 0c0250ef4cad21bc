// Discovery of a full extra-content category (255 generated packages of
// category "C" on "ms0:") by the game's catalogue, each iteration from a
// fresh catalogue with the loader pumped each frame, against a plain
// sceIoGetstat loop over the same 255 package paths. The discovery is
// timed up to its last package; the wait for the stick to settle that ends
// every discovery (500 sleeps of 1 ms) is timed apart. Ends with the
// ratios of both to the plain loop, in real time and in processor time (a
// discovery waits for each binding in 10 ms sleeps of the loader).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "platform/io/devices.h"
#include "platform/io/io.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"

namespace {

constexpr int32_t kCategory = 2;
constexpr int32_t kPackages = 255;

struct Stick {
  std::string base;
  std::vector<std::string> paths;  // the packages' "ms0:" paths
};

Stick& stick() {
  static Stick* made = [] {
    auto* d = new Stick;
    char pattern[] = "/tmp/koru2-dlc-scan-bench-XXXXXX";
    d->base = mkdtemp(pattern);
    platform::io::setDeviceRootsUnder(d->base.c_str());
    discgen::KruArchiveWriter disc;
    disc.add(1, "small.bin", "s");
    for (const char* path : File::CKruFile::kDiscArchivePaths) {
      const std::string host = d->base + "/disc0/" + std::string(path).substr(std::string(path).find(":/") + 2);
      std::filesystem::create_directories(std::filesystem::path(host).parent_path());
      if (!disc.write(host)) std::abort();
    }
    std::string message;
    for (int32_t number = 0; number < kPackages; ++number) {
      const std::vector<discgen::DlcEntry> entries{{"check.txt", "C\n" + std::to_string(number)},
                                                   {"name.txt", "Module " + std::to_string(number)},
                                                   {"value2.txt", std::to_string(number)},
                                                   {"value3.txt", "1.5"},
                                                   {"value4.txt", "-2"},
                                                   {"header.bin", discgen::dlcItemHeader({1, 1})},
                                                   {"body.bin", std::string(4096, 'b')},
                                                   {"head.bin", std::string(2048, 'h')}};
      if (!discgen::writeDlcPackage(d->base + "/ms0", kCategory, number, entries, message)) std::abort();
      char path[CDlcCatalogue::kPathSize];
      if (!MakeDlcPath(kCategory, number, path, sizeof path)) std::abort();
      d->paths.push_back(path);
    }
    if (!startEngineCore()) std::abort();
    GetKruFile().Init();
    return d;
  }();
  return *made;
}

// Runs the discovery up to its last package; false when it ended before.
bool scanToLastPackage() {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  catalogue.SetCategory(kCategory);
  while (catalogue.scanNumber < kPackages) {
    if (ScanDlc()) return false;
    GetKruFile().Update();
  }
  return catalogue.GetCount() == kPackages;
}

void BM_ScanDlc(benchmark::State& state) {
  stick();
  for (auto _ : state) {
    if (!scanToLastPackage()) state.SkipWithError("the discovery did not find every package");
  }
  state.SetItemsProcessed(state.iterations() * kPackages);
}

// The call that finishes a discovery whose packages are all taken.
void BM_ScanDlcSettle(benchmark::State& state) {
  stick();
  for (auto _ : state) {
    state.PauseTiming();
    const bool scanned = scanToLastPackage();
    state.ResumeTiming();
    if (!scanned || !ScanDlc() || !GetDlcCatalogue().IsFoundAny()) state.SkipWithError("the discovery failed");
  }
}

void BM_GetstatLoop(benchmark::State& state) {
  const Stick& d = stick();
  for (auto _ : state) {
    int32_t present = 0;
    for (const std::string& path : d.paths) {
      SceIoStat stat{};
      present += sceIoGetstat(path.c_str(), &stat) >= 0;
    }
    if (present != kPackages) state.SkipWithError("a package is missing");
    benchmark::DoNotOptimize(present);
  }
  state.SetItemsProcessed(state.iterations() * kPackages);
}

// RatioReporter that also keeps each benchmark's processor time.
class CpuRatioReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
  std::map<std::string, double> cpu;
};

BENCHMARK(BM_GetstatLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanDlc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanDlcSettle)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  CpuRatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double stat = reporter.time("BM_GetstatLoop");
  const double scan = reporter.time("BM_ScanDlc");
  const double settle = reporter.time("BM_ScanDlcSettle");
  if (stat > 0.0 && scan > 0.0) {
    std::printf("discovery of %d packages / sceIoGetstat loop: %.1f (processor time %.1f)\n", kPackages, scan / stat,
                reporter.cpu["BM_ScanDlc"] / reporter.cpu["BM_GetstatLoop"]);
    if (settle > 0.0)
      std::printf("with the closing wait for the stick: %.1f (processor time %.1f)\n", (scan + settle) / stat,
                  (reporter.cpu["BM_ScanDlc"] + reporter.cpu["BM_ScanDlcSettle"]) / reporter.cpu["BM_GetstatLoop"]);
  }
  std::filesystem::remove_all(stick().base);
  benchmark::Shutdown();
  return 0;
}
