// The edit's camera at a playback time, at the end of the longest camera
// move an edit can hold: one move over all 600 measures at the slowest
// tempo the setup allows (60 BPM, 4,800 slots of 0.5 s: 2,400 s), against
// the console's 33.3 ms frame. The speed curve is summed in 0.01-second
// steps from the move's start: the first time shown in a move (a seek, a
// cursor jump) sums all of them; playback, frame after frame, goes on from
// the last sum. The camera page's preview frame steps the move, the singers'
// playback and the camera the same way, near the end of that move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "tools/bench/ratioReporter.h"

namespace {

constexpr int32_t kSlowestBpm = 60;
constexpr int32_t kAllSlots = 4800;

// Where the camera goes; kept so the work is not optimised away.
float gLastFraction = 0.0f;
void KeepFraction(void*, const CKruEditData::CameraKey&, const CKruEditData::CameraKey&, float t) { gLastFraction = t; }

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

// Just before the move's end, shown first: the whole move is summed (the
// time 0 before it drops the last sum, for the cost of one curve step).
void BM_ApplyCameraAtTimeLongestMoveEnd(benchmark::State& state) {
  std::unique_ptr<CKruEditData> edit = LongestMoveEdit();
  const float end = edit->SlotToSeconds(kAllSlots) - 0.001f;
  for (auto _ : state) {
    edit->ApplyCameraAtTime(0.0f);
    edit->ApplyCameraAtTime(end);
    benchmark::DoNotOptimize(gLastFraction);
  }
}
BENCHMARK(BM_ApplyCameraAtTimeLongestMoveEnd)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Playback near the move's end: one call a 1/30 s frame.
void BM_ApplyCameraAtTimePlaybackFrame(benchmark::State& state) {
  std::unique_ptr<CKruEditData> edit = LongestMoveEdit();
  const float end = edit->SlotToSeconds(kAllSlots) - 0.001f;
  const float start = end - 60.0f;
  float seconds = start;
  edit->ApplyCameraAtTime(seconds);
  for (auto _ : state) {
    seconds += 1.0f / 30.0f;
    if (seconds > end) seconds = start;
    edit->ApplyCameraAtTime(seconds);
    benchmark::DoNotOptimize(gLastFraction);
  }
}
BENCHMARK(BM_ApplyCameraAtTimePlaybackFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The camera page's preview of that move, one 1/30 s frame near its end:
// the running move, the singers' playback and the edit's camera stepped on.
void BM_CameraPreviewFrameLongestMoveEnd(benchmark::State& state) {
  std::unique_ptr<CKruEditData> edit = LongestMoveEdit();
  auto menu = std::make_unique<CEditCameraMenu>();
  menu->edit = edit.get();
  menu->frameTime = 1.0f / 30.0f;
  int32_t duration = 0;
  int32_t preset = 0;
  float easePoint = 0.0f;
  float easeStrength = 0.0f;
  CEditCameraMenu::KeyRecord& key = menu->workingKey;
  edit->GetEventList()->GetCamera(&duration, &key.start, &key.end, &easePoint, &easeStrength, &preset, 0);
  key.duration = duration;
  const float length = edit->SlotSpanSeconds(0, duration);
  const float from = length - 60.0f;
  // The preview as it stands a minute before the end: the move run up to
  // there, the playback and the camera's sum with it.
  auto runUp = [&] {
    edit->ResetPlayback(0);
    edit->StartCameraMove(key.start, key.end, length, easePoint, easeStrength);
    // Frame by frame, as the preview got there: the move's progress is the
    // sum of its frames' steps.
    for (float t = 0.0f; t < from; t += menu->frameTime) edit->AdvanceCameraMove(menu->frameTime);
    edit->SeekPlayback(1, 1, from);
    menu->previewTime = from;
    edit->ApplyCameraAtTime(from);
  };
  runUp();
  int64_t restarts = 0;
  for (auto _ : state) {
    if (!menu->AdvancePreview()) {
      ++restarts;
      state.PauseTiming();
      runUp();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(gLastFraction);
  }
  // Every frame but the restarts ran the preview on.
  state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_CameraPreviewFrameLongestMoveEnd)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  static const struct {
    const char* name;
    const char* shows;
  } kCases[] = {
      {"BM_ApplyCameraAtTimeLongestMoveEnd", "ApplyCameraAtTime, the end of a 2,400 s move shown first"},
      {"BM_ApplyCameraAtTimePlaybackFrame", "ApplyCameraAtTime, a playback frame near that end"},
      {"BM_CameraPreviewFrameLongestMoveEnd", "the camera page's preview, a frame near that end"},
  };
  for (const auto& c : kCases) {
    const double time = reporter.time(c.name);
    if (time > 0.0)
      std::printf("%s: %.5f of a %.1f ms frame (%.4f ms)\n", c.shows, time / kConsoleFrameMilliseconds,
                  kConsoleFrameMilliseconds, time);
  }
  return 0;
}
