// A 16 MiB content loaded by id through the file-system kit (an archive on
// "disc0:", bound once; each iteration one criFsLoader_LoadById polled to
// completion) against read(2) of the same bytes from the same host file.
// Ends with the kit's time as a ratio of read(2)'s (goal: 2.0 or less, half
// its speed or more).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/devices.h"
#include "platform/kit/cri_fs.h"
#include "tools/bench/hostRead.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

constexpr int64_t kContentBytes = 16 << 20;
constexpr uint16_t kContentId = 7;

// Allocated once and never deleted, so the handles and the two work areas the kit runs on stay
// valid for both benchmarks.
struct Disc {
  std::string base;
  std::string archive;  // the host file
  CriFsBinderHn binder = nullptr;
  CriFsLoaderHn loader = nullptr;
  int64_t offset = 0;  // of the content in the file
  std::vector<uint8_t> kitWork, bindWork;
};

// The first call builds the archive, starts the kit and binds the file; later calls return the
// same object. Both benchmarks call it before their loops, so none of this is timed. Any step
// checked here aborts the program on failure.
Disc& disc() {
  static Disc* made = [] {
    auto* d = new Disc;
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/koru2-load-bench-XXXXXX";
    d->base = mkdtemp(pattern);
    std::filesystem::create_directories(d->base + "/disc0");
    // Puts the devices under the temporary directory, so that "disc0:/bench.cpk" and the host path
    // in archive name the same file.
    platform::io::setDeviceRootsUnder(d->base.c_str());
    d->archive = d->base + "/disc0/bench.cpk";
    std::string bytes(kContentBytes, '\0');
    // Gives bytes that vary along the content: i = 100 gives 13100 >> 7 = 102, and at i = 251 the
    // value reaches 256 and wraps to 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 >> 7);
    discgen::KruArchiveWriter writer;
    writer.add(1, "small.bin", "s");
    writer.add(kContentId, "big.bin", std::move(bytes));
    if (!writer.write(d->archive)) std::abort();

    const CriFsConfig config{0, 4, 3, 0, 1, 0, 4, 7, 256};
    int32_t size = 0;
    // The size depends on the configuration, so the same one goes to both calls, and the work area
    // is sized before the kit starts on it.
    criFs_CalculateWorkSizeForLibrary(&config, &size);
    d->kitWork.resize(size);
    criFs_Initialize(&config, d->kitWork.data(), size);
    criFsBinder_Create(&d->binder);
    criFsLoader_Create(&d->loader);
    // This scratch area serves only the sizing call; the bind itself gets bindWork, which outlives
    // this function.
    std::vector<uint8_t> area(16);
    int32_t needed = 0;
    criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, "disc0:/bench.cpk", area.data(), 16, &needed);
    d->bindWork.resize(needed);
    CriFsBindId bindId = 0;
    criFsBinder_BindCpk(d->binder, nullptr, "disc0:/bench.cpk", d->bindWork.data(), needed, &bindId);
    criFs_ExecuteMain();
    CriFsBinderFileInfo info{};
    if (criFsBinder_GetFileInfoById(d->binder, kContentId, &info) != CRIERR_OK) std::abort();
    // Lets BM_HostRead read exactly the content's bytes out of the archive, without the kit.
    d->offset = info.offset;
    return d;
  }();
  return *made;
}

void BM_KitLoadById(benchmark::State& state) {
  Disc& d = disc();
  std::vector<uint8_t> buffer(kContentBytes);
  for (auto _ : state) {
    if (criFsLoader_LoadById(d.loader, d.binder, kContentId, 0, kContentBytes, buffer.data(), kContentBytes) !=
        CRIERR_OK)
      state.SkipWithError("the load did not start");
    // Starting from LOADING makes the loop ask at least once. It ends on any other status, so a
    // failed load stops the polling too and is told apart below.
    CriFsLoaderStatus status = CRIFSLOADER_STATUS_LOADING;
    while (status == CRIFSLOADER_STATUS_LOADING) criFsLoader_GetStatus(d.loader, &status);
    if (status != CRIFSLOADER_STATUS_COMPLETE) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kContentBytes);
}

void BM_HostRead(benchmark::State& state) {
  Disc& d = disc();
  std::vector<uint8_t> buffer(kContentBytes);
  for (auto _ : state) {
    if (!readHostRange(d.archive, d.offset, buffer.data(), kContentBytes)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kContentBytes);
}

BENCHMARK(BM_HostRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitLoadById)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double host = reporter.time("BM_HostRead");
  const double kit = reporter.time("BM_KitLoadById");
  // Both times must be above zero, which also rules out a division by zero. A kit time of 8 ms
  // against 4 ms prints 2.00, just within the goal.
  if (host > 0.0 && kit > 0.0) std::printf("kit load by id / read(2): %.2f\n", kit / host);
  // Removes the files only after all runs, as both benchmarks read the archive in every iteration.
  // If a filter left both out, this call builds the directory first.
  std::filesystem::remove_all(disc().base);
  benchmark::Shutdown();
  return 0;
}
