// libFuzzer harness of the Keyflow stream decoder: each input is a list of
// seeks followed by the bytes of a stream. The stream goes through the
// check; an accepted one is bound to a context of its track count and sought
// at the listed times, in that order (forward and backward steps, jumps and
// restarts), for tracks inside and outside the stream.
//
// Input: byte 0 = the number of seeks s (mod 32); then s seeks of 5 bytes
// (a track byte: track = byte mod (n + 2) - 1; a float f: the time f x the
// duration when |f| <= 2, else f itself, so that negative, huge, infinite
// and no-number times come too); the rest is the stream.
//
// A seek must give two records of the context exactly when the track is
// one of the stream's, and the records' times must stay within the stream.
// Streams whose decoding would take more than kWork track steps are checked
// but not decoded (the decoder's time is linear in samples x tracks).
//
// With KEYFLOW_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// files (streams of the generator's encoder, with seeks) and exits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/sg/igKeyflowDecoder.h"
#include "tools/discgen/igKeyflowEncoder.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Sg;

constexpr const char* kHarness = "keyflow_stream_fuzz";
constexpr std::size_t kSeekBytes = 5;
constexpr double kWork = 1 << 15;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kHarness, what);
  std::abort();
}

struct alignas(16) ContextBlock {
  uint8_t bytes[16];
};

void run(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t seeks = data[0] % 32;
  const std::size_t header = 1 + seeks * kSeekBytes;
  if (size < header) return;
  // The stream in a block of its own size, so that any read past it is seen.
  const std::vector<uint8_t> stream(data + header, data + size);
  igKeyflowStreamInfo info;
  if (!igKeyflowDecoder::prepareStream(stream.data(), static_cast<uint32_t>(stream.size()), info)) return;
  if (info._bytes != stream.data() || info.getTotalSize() > stream.size())
    fail("the check accepts more than the block");
  const double samples = static_cast<double>(info._duration) / info._interval + 2.0;
  if (samples * (info._trackCount + 1) > kWork) return;
  const uint32_t contextSize = igKeyflowDecoder::getContextSize(info._trackCount);
  std::vector<ContextBlock> memory(contextSize / sizeof(ContextBlock) + 1);
  void* context = igKeyflowDecoder::initContext(memory.data(), info._trackCount);
  if (!context || !igKeyflowDecoder::bindStream(context, info, true)) fail("a checked stream does not bind");
  const auto* begin = reinterpret_cast<const uint8_t*>(memory.data());
  for (std::size_t i = 0; i < seeks; ++i) {
    const uint8_t* seek = data + 1 + i * kSeekBytes;
    const int track = static_cast<int>(seek[0] % static_cast<uint32_t>(info._trackCount + 2)) - 1;
    float f;
    std::memcpy(&f, seek + 1, sizeof f);
    const float time = std::fabs(f) <= 2.0f ? f * info._duration : f;
    const igKeyflowRecord* a = nullptr;
    const igKeyflowRecord* b = nullptr;
    const bool sampled = igKeyflowDecoder::seek(context, track, time, a, b);
    if (sampled != (track >= 0 && track < info._trackCount)) fail("a seek samples exactly the stream's tracks");
    if (!sampled) continue;
    for (const igKeyflowRecord* r : {a, b}) {
      const auto* at = reinterpret_cast<const uint8_t*>(r);
      if (at < begin || at + sizeof *r > begin + contextSize) fail("a record outside the context");
      if (!(r->_time >= -info._interval && r->_time <= info._duration + info._interval))
        fail("a record's time outside the stream");
    }
  }
}

// Random clips of the encoder (rotations, ramps, bursts that need every
// escape), each with seeks forward, backward and jumping.
int writeSeeds(const char* folder) {
  using namespace Gap::Sg::discgen;
  std::mt19937 random(11);
  fuzzseed::Seeds seeds;
  const int32_t bursts[] = {0, 1, -1, 5, -9, 100, 128, -136, 300, 70000};
  for (int s = 0; s < 8; ++s) {
    igKeyflowIntegerClip clip;
    clip._sampleRate = s % 2 ? 30.0f : 60.0f;
    const int tracks = 1 + s % 4;
    const int samples = 2 + 7 * s;
    clip._tracks.assign(tracks, std::vector<igKeyflowIntegers>(samples, igKeyflowIntegers(7, 0)));
    for (auto& track : clip._tracks) {
      int64_t rate = 0;
      int64_t value = 0;
      for (int k = 0; k < samples; ++k) {
        track[k][3] = 16384 - k;
        track[k][0] = k * (s % 3);
        rate += bursts[random() % std::size(bursts)] * (random() % 3 == 0);
        rate = rate > 100000 ? 0 : rate < -100000 ? 0 : rate;
        value += rate;
        track[k][4 + k % 3] = static_cast<int32_t>(value);
      }
    }
    const std::vector<uint8_t> stream = encodeKeyflowStream(clip);
    if (stream.empty()) continue;
    const float times[] = {0.1f, 0.5f, 0.9f, 0.45f, 0.2f, 1.0f, 0.0f, 0.7f, 0.3f, 1.5f};
    std::string bytes(1, static_cast<char>(std::size(times)));
    for (std::size_t i = 0; i < std::size(times); ++i) {
      bytes += static_cast<char>(i);
      bytes.append(reinterpret_cast<const char*>(&times[i]), sizeof(float));
    }
    bytes.append(stream.begin(), stream.end());
    seeds.push_back({"seed_" + std::to_string(seeds.size()) + ".kfs", bytes});
  }
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::startEngine(kHarness);
  Gap::Core::fuzzharness::writeSeedsWhenAsked("KEYFLOW_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Gap::Core::fuzzharness::runInput(kHarness, [&] { run(data, size); });
  return 0;
}
