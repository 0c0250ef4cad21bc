// One frame of a static 2D screen, on one core: the first run's boot notice
// (the notice window and the banner under it), the application core on the
// generated disc, headless, with fresh game data. The boot runs as the
// program runs it, with CIRCLE skipping its logos; once the notice window has
// opened and waits for its press, and has settled, a frame is AppUpdate,
// AppRender and the wait until the graphics engine's software rasteriser has
// drawn it: nearly all of it is the rasteriser's. Ends with the frame as a
// share of the console's 33.3 ms frame. Run pinned to one core
// (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/main/BootMode.h"
#include "platform/ctrl/ctrl.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"

namespace {

// Frames the boot may take to its notice, and frames the notice is left to
// settle before it is timed (its window opening and banner slide are over
// well within 2 s).
constexpr int32_t kMostStartFrames = 4000;
constexpr int32_t kSettleFrames = 60;

// One drawn frame of the program with `buttons` held (PSP_CTRL_* bits).
void ProgramFrame(uint32_t buttons = 0) {
  platform::ctrl::setSample(buttons, PSP_CTRL_STICK_CENTRE, PSP_CTRL_STICK_CENTRE);
  runDrawnFrame();
}

// The boot's step while it shows its logos or notice; -1 in its other
// phases and when it is not running.
int32_t BootStep() {
  for (int32_t slot = 0; slot < kModeSlotCount; ++slot) {
    const ModeRecord& record = GetModeSlots()[slot];
    if (record.active && record.function == &BootMode && record.phase == kModeRun) return record.step;
  }
  return -1;
}

bool NoticeWaits() { return BootStep() == kBootNoticeWait; }

// The program started and booted up to its notice, waiting and settled.
// False (with a message) when any of it fails.
bool StartNotice() {
  if (!startProgramOnGeneratedDisc("notice_frame_bench", KORU2_DATA_DIR)) return false;
  ActivateDisc();
  // CIRCLE, pressed every other frame, skips the logos; the notice needs it
  // not pressed, or it would close.
  for (int32_t frame = 0; frame < kMostStartFrames && !NoticeWaits(); ++frame) {
    int32_t step = BootStep();
    bool logos = step >= kBootLogo0In && step <= kBootLogo2Out;
    ProgramFrame(logos && frame % 2 == 0 ? PSP_CTRL_CIRCLE : 0);
  }
  if (!NoticeWaits()) {
    std::fprintf(stderr, "notice_frame_bench: the boot did not come to its notice\n");
    return false;
  }
  for (int32_t frame = 0; frame < kSettleFrames; ++frame) ProgramFrame();
  return NoticeWaits();
}

void BM_BootNoticeFrame(benchmark::State& state) {
  static const bool started = StartNotice();
  if (!started || !NoticeWaits()) {
    state.SkipWithError("the boot's notice could not be brought up");
    return;
  }
  for (auto _ : state) ProgramFrame();
}
// Iterations are counted by wall time: most of a frame is the rasteriser
// thread's, which the main thread's processor time leaves out.
BENCHMARK(BM_BootNoticeFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_BootNoticeFrame");
  if (frame > 0.0)
    std::printf("boot notice frame (a static 2D screen), rasterised: %.3f of a %.1f ms frame (%.2f ms)\n",
                frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, frame);
  return 0;
}
