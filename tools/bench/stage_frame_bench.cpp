// One frame of the 3D stage as the game draws it, on one core: the
// application core on the generated disc, headless, with the stage viewer's
// timeline having loaded and shown the 3D stage, its two props and 20 pooled
// effects (paused, so they stay) under the animated camera; each frame also
// queues 31 text lines (the print queue's limit) at both glyph sizes. A frame
// is AppUpdate, AppRender and the wait until the graphics engine's software
// rasteriser has drawn it. Ends with the frame's share of the console's
// 33.3 ms frame. Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "game/app/CObjectPool.h"
#include "game/app/ModeSlots.h"
#include "game/app/main/AppRender.h"
#include "game/app/main/AppUpdate.h"
#include "game/ui/CScreenPrint.h"
#include "platform/ge/ge.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/viewer/ViewerTimeline.h"

namespace {

// Frames the timeline may take to load and show the stage.
constexpr int32_t kMostSetUpFrames = 1000;
// Two columns of lines, 16 pixels apart.
constexpr int32_t kLinesPerColumn = 16;

// Keeps the stage's clocks running and queues the frame's text lines.
void StageFrameMode(ModeRecord* record) {
  viewer::UpdateStageClocks(static_cast<int64_t>(record->absoluteTime));
  for (int32_t line = 0; line < kScreenPrintMaxLines; ++line) {
    ScreenPrintSetFontSize(line % 2);
    ScreenPrintf(8 + 240 * (line / kLinesPerColumn), 4 + 16 * (line % kLinesPerColumn), "LINE %02d \\%d stage text",
                 line, line % 10);
  }
}

// The disc in a temporary folder, the program started on it, the timeline
// run until the stage, props and effects are shown; then the benchmark's
// mode takes over. False (with a message) when any of it fails.
bool StartStage() {
  if (!startProgramOnGeneratedDisc("stage_frame_bench", KORU2_DATA_DIR)) return false;
  SetRootModeTask(GetModeSlots(), &viewer::ViewerMode);
  for (int32_t frame = 0; viewer::GetTimelineFrame() <= viewer::kStageFrame; ++frame) {
    if (frame == kMostSetUpFrames) return false;
    AppUpdate();
    AppRender();
  }
  GetObjectPool().SetPaused(true);
  SetRootModeTask(GetModeSlots(), &StageFrameMode);
  return true;
}

void BM_StageFrame(benchmark::State& state) {
  static const bool started = StartStage();
  if (!started) {
    state.SkipWithError("the stage could not be shown");
    return;
  }
  for (auto _ : state) runDrawnFrame();
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_StageFrame");
  if (frame > 0.0)
    std::printf("stage frame (3D stage, 2 props, 20 effects, 31 text lines, rasterised): %.3f of a %.1f ms frame\n",
                frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  return 0;
}
