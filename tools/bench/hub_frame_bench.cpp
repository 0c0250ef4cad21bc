// One frame of the hub, on one core: the application core on the generated
// disc, headless, with fresh game data. The boot mode runs as the program
// runs it (CIRCLE skips its logos and closes its notice); when it hands its
// record over to the title's install scene, the hub's mode takes the record
// instead, as a session asked for on the command line takes the title's
// place. Two cases, in this order: the hub's menu after its first entry has
// faded in (the room, the singer, the menu window, the notice banner), then
// the free-play song list opened from it as a player opens it (CIRCLE on
// "FREE PLAY", CIRCLE on the category). A frame is AppUpdate, AppRender and
// the wait until the graphics engine's software rasteriser has drawn it.
// Ends with both as shares of the console's 33.3 ms frame. Run pinned to
// one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/main/BootMode.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomMenu.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/selection/CMyRoomFree.h"
#include "game/hub/selection/CMyRoomFreeCategory.h"
#include "game/hub/selection/CWindowFree.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/ctrl/ctrl.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"

namespace {

using MyRoom::CMyRoom;

// Frames the boot and the hub's set-up may take, and each step of the way
// to the song list.
constexpr int32_t kMostStartFrames = 4000;
constexpr int32_t kMostStepFrames = 600;
// Frames a screen is left to settle before it is timed: its fades, window
// openings and banner slides are over well within 2 s.
constexpr int32_t kSettleFrames = 60;

// Presses `buttons` for one frame, then lets them go.
void Press(uint32_t buttons) {
  runDrawnFrameHolding(buttons);
  runDrawnFrameHolding();
}

// Hands the boot's record to the hub's mode once the boot has installed
// the install scene in it; true once the hub exists.
bool HubTakesOverFromBoot() {
  for (int32_t slot = 0; slot < kModeSlotCount; ++slot) {
    ModeRecord& record = GetModeSlots()[slot];
    if (!record.active || record.function != &InstallScene) continue;
    record.function = &MyRoomScene;
    record.phase = kModeEnter;
    record.step = 0;
  }
  return MyRoom::GetMyRoom() != nullptr;
}

template <class State>
State* CurrentState(int32_t index) {
  CMyRoom* room = MyRoom::GetMyRoom();
  if (room == nullptr || room->currentIndex != index || room->fadePhase != MyRoom::kFadeNone) return nullptr;
  return static_cast<State*>(room->current);
}

bool MenuIdle() {
  const auto* menu = CurrentState<CMyRoom::CMenu>(MyRoom::kStateMenu);
  return menu != nullptr && menu->GetUpdateHandler() == &CMyRoom::CMenu::Idle;
}

bool CategoriesTakeInput() {
  const auto* categories = CurrentState<CMyRoom::CFreeCategory>(MyRoom::kStateFreeCategory);
  return categories != nullptr && categories->onUpdate == &CMyRoom::CFreeCategory::Input;
}

bool SongListShown() {
  const auto* free = CurrentState<CMyRoom::CFree>(MyRoom::kStateFree);
  return free != nullptr && free->onUpdate == &CMyRoom::CFree::SongList;
}

// The program started, booted and the hub set up, its menu waiting for
// input and settled. False (with a message) when any of it fails.
bool StartHub() {
  if (!startProgramOnGeneratedDisc("hub_frame_bench", KORU2_DATA_DIR)) return false;
  ActivateDisc();
  if (!runDrawnFramesUntil(&HubTakesOverFromBoot, kMostStartFrames, PSP_CTRL_CIRCLE)) {
    std::fprintf(stderr, "hub_frame_bench: the boot did not hand over to the hub\n");
    return false;
  }
  if (!runDrawnFramesUntil(&MenuIdle, kMostStartFrames)) {
    std::fprintf(stderr, "hub_frame_bench: the hub's menu did not come up\n");
    return false;
  }
  for (int32_t frame = 0; frame < kSettleFrames; ++frame) runDrawnFrameHolding();
  return MenuIdle();
}

// Both cases start from the one hub.
bool HubStarted() {
  static const bool started = StartHub();
  return started;
}

// From the settled menu on "FREE PLAY": its categories, then the song list
// of the one the menu chose, settled.
bool OpenSongList() {
  if (!MenuIdle()) return false;
  Press(PSP_CTRL_CIRCLE);
  if (!runDrawnFramesUntil(&CategoriesTakeInput, kMostStepFrames)) {
    std::fprintf(stderr, "hub_frame_bench: free play's categories did not open\n");
    return false;
  }
  Press(PSP_CTRL_CIRCLE);
  if (!runDrawnFramesUntil(&SongListShown, kMostStepFrames)) {
    std::fprintf(stderr, "hub_frame_bench: the song list did not open\n");
    return false;
  }
  for (int32_t frame = 0; frame < kSettleFrames; ++frame) runDrawnFrameHolding();
  return SongListShown();
}

void TimeFrames(benchmark::State& state) {
  for (auto _ : state) runDrawnFrameHolding();
  // What the frames showed, so that a run shows it measured what it says.
  const CMyRoom* room = MyRoom::GetMyRoom();
  state.counters["state"] = room != nullptr ? room->currentIndex : -1;
}

void BM_HubMenuFrame(benchmark::State& state) {
  if (!HubStarted() || !MenuIdle()) {
    state.SkipWithError("the hub's menu could not be brought up");
    return;
  }
  TimeFrames(state);
}
// Iterations are counted by wall time: most of a frame is the rasteriser
// thread's, which the main thread's processor time leaves out.
BENCHMARK(BM_HubMenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

void BM_HubSongListFrame(benchmark::State& state) {
  static const bool opened = HubStarted() && OpenSongList();
  if (!opened || !SongListShown()) {
    state.SkipWithError("the song list could not be opened");
    return;
  }
  TimeFrames(state);
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(MyRoom::CWindowFree::kWindowId, 0);
  state.counters["rows"] = list != nullptr ? list->GetCount() : 0;
}
BENCHMARK(BM_HubSongListFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  static const struct {
    const char* name;
    const char* shows;
  } kCases[] = {
      {"BM_HubMenuFrame", "hub menu (room, singer, menu window, notice banner)"},
      {"BM_HubSongListFrame", "free-play song list (room, singer, list, song panel, thumbnail)"},
  };
  for (const auto& c : kCases) {
    const double frame = reporter.time(c.name);
    if (frame > 0.0)
      std::printf("%s frame, rasterised: %.3f of a %.1f ms frame (%.2f ms)\n", c.shows,
                  frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, frame);
  }
  return 0;
}
