// One frame of the picture gallery while a page slides, on one core: the
// application core on the generated disc, headless, with every picture
// collected and new, so that both banks of 24 thumbnails and their 48 new
// badges are on screen with the backdrop and the header's plates (100
// sprites) over the stage. The boot runs as the program runs it (CIRCLE
// skips its logos and closes its notice); when it hands its record over to
// the title's install scene, the collection browser's mode takes the record
// instead. Once the browser is settled, each frame is one of a page slide:
// R starts the next slide whenever one ends. A frame is AppUpdate,
// AppRender and the wait until the graphics engine's software rasteriser
// has drawn it. Ends with the frame as a share of the console's 33.3 ms
// frame. Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "game/app/CGameData.h"
#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/scenes/CCollectionBrowser.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/ui/CSpriteManager.h"
#include "platform/ctrl/ctrl.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"

namespace {

using hub::CCollectionBrowser;

constexpr int32_t kMostStartFrames = 4000;
// Frames the browser is left to settle before it is timed: its fade-in and
// banner slide are over well within 2 s.
constexpr int32_t kSettleFrames = 60;

// Every picture collected and new.
void CollectEverything() {
  CKruSaveData& save = GetGameData().GetSaveData();
  for (int32_t picture = 0; picture < hub::kCollectionPictures; ++picture) {
    save.SetUnlockA(UnlockKind::kCollection, picture, 1);
    save.SetNewMarkA(UnlockKind::kCollection, picture, 1);
  }
}

// Hands the boot's record to the browser's mode once the boot has installed
// the install scene in it; true once the browser exists.
bool BrowserTakesOverFromBoot() {
  for (int32_t slot = 0; slot < kModeSlotCount; ++slot) {
    ModeRecord& record = GetModeSlots()[slot];
    if (!record.active || record.function != &InstallScene) continue;
    CollectEverything();
    record.function = &CollectionBrowserMode;
    record.phase = kModeEnter;
    record.step = 0;
  }
  return hub::GetCollectionBrowser() != nullptr;
}

bool Browsing() {
  const CCollectionBrowser* browser = hub::GetCollectionBrowser();
  if (browser == nullptr || browser->update != &CCollectionBrowser::Browse) return false;
  for (int32_t slot = 0; slot < kModeSlotCount; ++slot) {
    const ModeRecord& record = GetModeSlots()[slot];
    if (record.active && record.function == &CollectionBrowserMode) return record.phase == kModeRun;
  }
  return false;
}

bool StartBrowser() {
  if (!startProgramOnGeneratedDisc("gallery_frame_bench", KORU2_DATA_DIR)) return false;
  ActivateDisc();
  if (!runDrawnFramesUntil(&BrowserTakesOverFromBoot, kMostStartFrames, PSP_CTRL_CIRCLE)) {
    std::fprintf(stderr, "gallery_frame_bench: the boot did not hand over to the browser\n");
    return false;
  }
  if (!runDrawnFramesUntil(&Browsing, kMostStartFrames)) {
    std::fprintf(stderr, "gallery_frame_bench: the browser did not come up\n");
    return false;
  }
  for (int32_t frame = 0; frame < kSettleFrames; ++frame) runDrawnFrameHolding();
  return Browsing();
}

// One frame of a slide: R when the last slide has ended (the press starts
// the next one), else nothing held.
void SlideFrame() { runDrawnFrameHolding(Browsing() ? PSP_CTRL_RTRIGGER : 0); }

void BM_GallerySlideFrame(benchmark::State& state) {
  static const bool started = StartBrowser();
  if (!started) {
    state.SkipWithError("the browser could not be brought up");
    return;
  }
  // The first slide under way, and its sprites counted.
  SlideFrame();
  int32_t shown = 0;
  const ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < hub::kBrowserSpriteCount; ++id) shown += sprites.IsVisible(hub::kBrowserSpriteGroup, id);
  int32_t slideFrames = 0;
  for (auto _ : state) {
    SlideFrame();
    const CCollectionBrowser* browser = hub::GetCollectionBrowser();
    slideFrames += browser != nullptr && browser->update == &CCollectionBrowser::WaitSlide ? 1 : 0;
  }
  // What the frames showed, so that a run shows it measured what it says.
  state.counters["sprites"] = shown;
  state.counters["sliding"] = static_cast<double>(slideFrames) / static_cast<double>(state.iterations());
}
// Iterations are counted by wall time: most of a frame is the rasteriser
// thread's, which the main thread's processor time leaves out.
BENCHMARK(BM_GallerySlideFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_GallerySlideFrame");
  if (frame > 0.0)
    std::printf(
        "gallery frame during a page slide (two banks of thumbnails and badges over the stage), rasterised: "
        "%.3f of a %.1f ms frame (%.2f ms)\n",
        frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, frame);
  return 0;
}
