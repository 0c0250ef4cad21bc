// The MP3 player's cost: one 30 fps frame (1,470 stereo frames at 44.1 kHz)
// of a 128 kbit/s song decoded by the platform decoder in feed mode, output
// through virtual audio and mixed, as a share of the frame's 33.3 ms on one
// core (goal: at most 1/32).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/mp3/mp3.h"
#include "platform/mp3/vaudio.h"
#include "tools/bench/ratioReporter.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

constexpr int kFrameSamples = 44100 / 30;
constexpr double kFrameSeconds = 1.0 / 30.0;

void BM_Mp3DecodeAndOutputFrame(benchmark::State& state) {
  const std::vector<uint8_t> song = mp3gen::EncodeMp3({10.0, 440.0, 44100, 128, false});
  static uint8_t stream[8192];
  static int16_t pcm[4608];
  sceMp3InitResource();
  SceMp3InitArg arg{};
  arg.mp3StreamEnd = song.size();
  arg.mp3Buf = stream;
  arg.mp3BufSize = sizeof(stream);
  arg.pcmBuf = pcm;
  arg.pcmBufSize = sizeof(pcm);
  const SceInt32 handle = sceMp3ReserveMp3Handle(&arg);
  auto feed = [&] {
    while (sceMp3CheckStreamDataNeeded(handle) > 0) {
      uint8_t* dst = nullptr;
      SceInt32 toWrite = 0;
      SceInt32 position = 0;
      sceMp3GetInfoToAddStreamData(handle, &dst, &toWrite, &position);
      std::copy(song.begin() + position, song.begin() + position + toWrite, dst);
      sceMp3NotifyAddStreamData(handle, toWrite);
    }
  };
  feed();
  if (sceMp3Init(handle) != 0) state.SkipWithError("the song does not decode");
  sceMp3SetLoopNum(handle, -1);
  sceVaudioChReserve(kMp3FrameSamples, 44100, kVaudioFormatStereo);
  std::vector<int16_t> out(2 * kFrameSamples);
  for (auto _ : state) {
    // As the decoding thread keeps the output fed while the device plays.
    while (platform::audio::vaudioQueuedFrames() < kFrameSamples) {
      int16_t* frame = nullptr;
      int result = sceMp3Decode(handle, &frame);
      while (result == SCE_MP3_ERROR_NEED_DATA) {
        feed();
        result = sceMp3Decode(handle, &frame);
      }
      sceVaudioOutputBlocking(kVaudioVolumeMax / 2, frame);
      feed();
    }
    platform::audio::mixer().render(out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  sceVaudioChRelease();
  sceMp3ReleaseMp3Handle(handle);
  sceMp3TermResource();
}
BENCHMARK(BM_Mp3DecodeAndOutputFrame)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_Mp3DecodeAndOutputFrame");
  // The reporter keeps times in the benchmark's unit, nanoseconds.
  if (frame > 0.0)
    std::printf("MP3 decoding and output, one frame / 33.3 ms frame: 1/%.1f\n", kFrameSeconds * 1e9 / frame);
  benchmark::Shutdown();
  return 0;
}
