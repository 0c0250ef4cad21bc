// The edit's camera at a playback time, at the end of the longest camera
// move an edit can hold: one move over all 600 measures at the slowest
// tempo the setup allows (60 BPM, 4,800 slots of 0.5 s: 2,400 s). The
// speed curve is integrated in 0.01-second steps from the move's start on
// every call, so this is the worst frame the playback's camera part can
// cost, against the console's 33.3 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "game/app/CKruEditData.h"
#include "tools/bench/ratioReporter.h"

namespace {

constexpr int32_t kSlowestBpm = 60;
constexpr int32_t kAllSlots = 4800;

// Where the camera goes; kept so the work is not optimised away.
float gLastFraction = 0.0f;
void KeepFraction(void*, const CKruEditData::CameraKey&, const CKruEditData::CameraKey&, float t) {
  gLastFraction = t;
}

std::unique_ptr<CKruEditData> LongestMoveEdit() {
  auto edit = std::make_unique<CKruEditData>();
  edit->SetTempo(0, kSlowestBpm);
  const CKruEditData::CameraKey a{{0.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  const CKruEditData::CameraKey b{{4.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  // Eased, so that every step takes the curve's cosine.
  edit->PutCamera(kAllSlots, a, b, 0, 0, 0.5f, 0.5f);
  edit->SetCameraPlacer(&KeepFraction, nullptr);
  return edit;
}

void BM_ApplyCameraAtTimeLongestMoveEnd(benchmark::State& state) {
  std::unique_ptr<CKruEditData> edit = LongestMoveEdit();
  // Just before the move's end: the whole move is integrated.
  const float end = edit->SlotToSeconds(kAllSlots) - 0.001f;
  for (auto _ : state) {
    edit->ApplyCameraAtTime(end);
    benchmark::DoNotOptimize(gLastFraction);
  }
}
BENCHMARK(BM_ApplyCameraAtTimeLongestMoveEnd)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double time = reporter.time("BM_ApplyCameraAtTimeLongestMoveEnd");
  if (time > 0.0)
    std::printf("ApplyCameraAtTime at the end of a 2,400 s move: %.3f of a %.1f ms frame (%.3f ms), fraction %.4f\n",
                time / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, time, gLastFraction);
  return 0;
}
