// Reading an IGB file of 100,000 objects from memory into a directory (and
// releasing it), against a plain copy of the same bytes. The file is written
// once by the engine's own writer (the IGB generator).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/fuzz/igbReadHarness.h"

namespace {

using namespace Gap::Core;

constexpr int kObjects = 100000;

const std::string& file() {
  static const std::string bytes = [] {
    igbharness::start();
    igbgen::Options options;
    options.count = kObjects;
    // The shared layout's entry index holds 16-bit positions: too few here.
    options.shared = false;
    return igbharness::generate(options);
  }();
  return bytes;
}

// Reads the file from memory and releases the directory; with the release
// left out of the time, the read alone shows where the time goes.
void BM_ReadIGBFromMemory(benchmark::State& state, bool timeRelease) {
  const std::string& bytes = file();
  if (bytes.empty()) {
    state.SkipWithError("the generator wrote no file");
    return;
  }
  for (auto _ : state) {
    int result = 0;
    igIGBFile* directory = igbharness::read(bytes.data(), bytes.size(), &result);
    benchmark::DoNotOptimize(directory);
    if (!timeRelease) state.PauseTiming();
    igObject::releaseIfSet(directory);
    if (!timeRelease) state.ResumeTiming();
    if (result != kObjects + 2) {
      state.SkipWithError("the reader refused the file");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_ReadIGBFromMemory, AndRelease, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadIGBFromMemory, WithoutRelease, false)->Unit(benchmark::kMillisecond);

void BM_CopyIGBBytes(benchmark::State& state) {
  const std::string& bytes = file();
  std::vector<char> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyIGBBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
