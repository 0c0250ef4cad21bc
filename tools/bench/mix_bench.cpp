// The sound mixer's cost: one 30 fps frame (1,470 stereo frames) of four
// effect voices and the stream, decoded from Vorbis and mixed, as a share of
// the frame's 33.3 ms on one core (goal: at most 1/32).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kit/cri_adx.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/KruSoundSynth.h"

namespace {

constexpr int kFrameSamples = 44100 / 30;
constexpr double kFrameSeconds = 1.0 / 30.0;

std::vector<uint8_t> sound(const char* recipe) {
  std::vector<float> samples;
  std::string message;
  if (!discgen::synthesiseSound(recipe, samples, message)) std::fprintf(stderr, "mix_bench: %s\n", message.c_str());
  return discgen::encodeVorbis(samples, 1);
}

void BM_MixFrameFourVoicesAndStream(benchmark::State& state) {
  const std::vector<uint8_t> effects[4] = {sound("chord 523.25+659.25+783.99 3"), sound("noise 3"),
                                           sound("sweep 200 2000 3"), sound("tone 880 3")};
  const std::vector<uint8_t> tune = sound("tune 120 C5:1 E5:1 G5:1 E5:1 F5:1 A5:1 C6:2");
  ADXT_Init();
  AIXP_Init();
  std::vector<uint8_t> work(4 * ADXT_WORK_SIZE + AIXP_WORK_SIZE);
  ADXT players[4];
  for (int i = 0; i < 4; ++i) {
    players[i] = ADXT_Create(2, work.data() + i * ADXT_WORK_SIZE, ADXT_WORK_SIZE);
    adxt_SetOutVol(players[i], -120);
  }
  platform::kit::setContentReader([&tune](void*, uint16_t, std::vector<uint8_t>& bytes) {
    bytes = tune;
    return true;
  });
  criFsAdx_AddVolume("Sound", nullptr);
  AIXP stream = AIXP_Create(1, 2, work.data() + 4 * ADXT_WORK_SIZE, AIXP_WORK_SIZE);
  std::vector<int16_t> out(2 * kFrameSamples);
  for (auto _ : state) {
    // Whatever has ended starts again, as looping sounds do in the game.
    for (int i = 0; i < 4; ++i)
      if (adxt_GetStat(players[i]) != ADXT_STAT_PLAYING)
        adxt_StartMem2(players[i], effects[i].data(), static_cast<int32_t>(effects[i].size()));
    if (AIXP_GetStat(stream) != AIXP_STAT_PLAYING) criFsAdx_AixpStartId(stream, "Sound", 0, 0);
    ADXT_ExecServer();
    platform::audio::mixer().render(out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  for (ADXT player : players) ADXT_Stop(player);
  AIXP_Destroy(stream);
}
BENCHMARK(BM_MixFrameFourVoicesAndStream)->UseRealTime()->Unit(benchmark::kNanosecond);

// Five sources of already decoded sound: the mixer's own share of the cost,
// without the decoder (Debian's i386 libvorbis computes on the x87 unit,
// which the i386 emulator runs slowly).
class Decoded : public platform::audio::Source {
 public:
  explicit Decoded(size_t frames) : _samples(2 * frames) {
    for (size_t i = 0; i < _samples.size(); ++i) _samples[i] = static_cast<float>(i % 200) / 400.0f - 0.25f;
  }
  void mixInto(float* mix, int frames) override {
    for (int i = 0; i < 2 * frames; ++i) mix[i] += 0.25f * _samples[(_at + i) % _samples.size()];
    _at = (_at + 2 * static_cast<size_t>(frames)) % _samples.size();
  }

 private:
  std::vector<float> _samples;
  size_t _at = 0;
};

void BM_MixFrameDecodedSources(benchmark::State& state) {
  std::vector<Decoded> sources(5, Decoded(44100));
  for (Decoded& source : sources) platform::audio::mixer().add(&source);
  std::vector<int16_t> out(2 * kFrameSamples);
  for (auto _ : state) {
    platform::audio::mixer().render(out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  for (Decoded& source : sources) platform::audio::mixer().remove(&source);
}
BENCHMARK(BM_MixFrameDecodedSources)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double mix = reporter.time("BM_MixFrameFourVoicesAndStream");
  // The reporter keeps times in the benchmark's unit, nanoseconds.
  if (mix > 0.0) std::printf("decoding and mixing one frame / 33.3 ms frame: 1/%.1f\n", kFrameSeconds * 1e9 / mix);
  const double mixOnly = reporter.time("BM_MixFrameDecodedSources");
  if (mixOnly > 0.0)
    std::printf("mixing decoded sound, one frame / 33.3 ms frame: 1/%.1f\n", kFrameSeconds * 1e9 / mixOnly);
  benchmark::Shutdown();
  return 0;
}
