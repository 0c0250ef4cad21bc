// Forward Keyflow decoding of a 30-track stream, one sample a step (every
// track sought once between two samples, as one playing character asks),
// against a memcpy of the 30 records that step yields. Ends with the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "engine/sg/igKeyflowDecoder.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/igKeyflowEncoder.h"

namespace {

using namespace Gap::Sg;

constexpr int kTracks = 30;
constexpr int kSamples = 601;
constexpr float kRate = 60.0f;

// Ten seconds of 30 bones: each turns about its own axis at a wandering
// speed and its translation drifts (some bones hold still).
const std::vector<uint8_t>& benchStream() {
  static const std::vector<uint8_t> stream = [] {
    discgen::igKeyflowClip clip;
    clip._sampleRate = kRate;
    std::mt19937 random(30);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    clip._tracks.resize(kTracks);
    for (int t = 0; t < kTracks; ++t) {
      float angle = unit(random);
      float speed = t % 5 == 0 ? 0.0f : 0.05f * unit(random);
      const float axis[3] = {0.6f, 0.0f, 0.8f};
      float position = unit(random);
      for (int k = 0; k < kSamples; ++k) {
        const float s = std::sin(angle / 2);
        clip._tracks[t].push_back({{axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)},
                                   {position, 0.25f * t, t % 3 == 0 ? 0.0f : position * 0.5f}});
        angle += speed;
        if (t % 5 != 0) speed += 0.002f * unit(random);
        position += t % 5 == 0 ? 0.0f : 0.001f;
      }
    }
    return discgen::encodeKeyflowStream(clip);
  }();
  return stream;
}

struct alignas(16) ContextBlock {
  uint8_t bytes[16];
};

void BM_KeyflowForwardSample(benchmark::State& state) {
  const std::vector<uint8_t>& stream = benchStream();
  igKeyflowStreamInfo info;
  if (!igKeyflowDecoder::prepareStream(stream.data(), static_cast<uint32_t>(stream.size()), info)) {
    state.SkipWithError("the stream is refused");
    return;
  }
  std::vector<ContextBlock> memory(igKeyflowDecoder::getContextSize(kTracks) / sizeof(ContextBlock) + 1);
  void* context = igKeyflowDecoder::initContext(memory.data(), kTracks);
  igKeyflowDecoder::bindStream(context, info, true);
  int sample = 0;
  for (auto _ : state) {
    // Halfway to the next sample: one forward step, then every track reads
    // its window.
    const float time = (static_cast<float>(sample) + 0.5f) * info._interval;
    for (int t = 0; t < kTracks; ++t) {
      const igKeyflowRecord* a;
      const igKeyflowRecord* b;
      igKeyflowDecoder::seek(context, t, time, a, b);
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
    }
    if (++sample == kSamples - 1) sample = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MemcpyOfTheRecords(benchmark::State& state) {
  std::vector<igKeyflowRecord> decoded(kTracks * (kSamples - 1));
  std::vector<igKeyflowRecord> out(kTracks);
  int sample = 0;
  for (auto _ : state) {
    std::memcpy(out.data(), decoded.data() + sample * kTracks, sizeof(igKeyflowRecord) * kTracks);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    if (++sample == kSamples - 1) sample = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_KeyflowForwardSample);
BENCHMARK(BM_MemcpyOfTheRecords);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double decoded = reporter.time("BM_KeyflowForwardSample");
  const double copied = reporter.time("BM_MemcpyOfTheRecords");
  if (decoded > 0.0 && copied > 0.0) std::printf("keyflow sample / memcpy of its records: %.2f\n", decoded / copied);
  benchmark::Shutdown();
  return 0;
}
