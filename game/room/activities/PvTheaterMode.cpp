/*
 * Runs a theater visit as a state machine called once a frame through PvTheaterMode. Entering
 * fades in from white, pauses, builds the theater and waits for its task tree; running updates it
 * until it answers 0; leaving destroys it and points the mode record at the successor. The theater
 * pointer, the pause timer and the successor are shared by these phases, while the play sequence
 * lives elsewhere and survives the visit.
 */
#include "game/room/activities/PvTheaterMode.h"

#include <cstdio>

#include "game/app/AppClock.h"
#include "game/app/ModeId.h"
#include "game/app/RunFrame.h"
#include "game/room/activities/CKruVRPvTheater.h"
#include "game/room/activities/PvSequence.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace LumisongRoom {
namespace {

// LeaveTheater hands over the record with step 0, so the first step here must stay 0.
enum EnterStep : int32_t { kFadeIn = 0, kWaitFadeIn = 1, kPause = 2, kBuild = 3, kShow = 4, kRunning = 5 };

constexpr float kFadeSeconds = 0.5f;
constexpr float kPauseSeconds = 1.0f;

CKruVRPvTheater* gTheater = nullptr;
float gWait = 0.0f;
ModeFunction gSuccessor = nullptr;

bool IsFading() { return ui::GetSpriteManager().IsFading() != 0; }

void FadeWhite(int32_t from, int32_t to) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, from);
  sprites.StartFade(255, 255, 255, to, kFadeSeconds);
}

void EnterTheater(ModeRecord& record) {
  switch (record.step) {
    case kFadeIn:
      if (IsFading()) return;
      ResumeAppClock();
      gWait = 0.0f;
      FadeWhite(255, 0);
      record.step = kWaitFadeIn;
      return;
    case kWaitFadeIn:
      if (!IsFading()) record.step = kPause;
      return;
    case kPause:
      gWait += record.frameTime;
      if (gWait > kPauseSeconds) record.step = kBuild;
      return;
    case kBuild: {
      // Built only once: this step repeats each frame until InitTree answers nonzero, and the
      // pointer is kept meanwhile.
      if (gTheater == nullptr) gTheater = new CKruVRPvTheater(false);
      // A pool that cannot hold the theater leaves for the room.
      if (gTheater == nullptr) {
        gSuccessor = GetModeFunction(ModeId::kRoom);
        record.phase = kModeLeave;
        return;
      }
      if (IVRTask::InitTree(gTheater) == 0) return;
      const PvSequence& sequence = GetPvSequence();
      // In a running sequence whose next video is not extra, the visit starts running at once,
      // with no stage shown and the loading indicator left as it is.
      if (sequence.running != 0 && sequence.nextIsExtra == 0) {
        record.step = kRunning;
        record.phase = kModeRun;
        return;
      }
      FadeWhite(0, 255);
      record.step = kShow;
      return;
    }
    // Reached at kShow: the stage is revealed only once the screen is fully white, then the white
    // fades away.
    default:
      if (IsFading()) return;
      gTheater->ShowStage();
      ui::GetLoadingIndicator().Hide();
      gSuccessor = nullptr;
      FadeWhite(255, 0);
      record.step = kRunning;
      record.phase = kModeRun;
      // For the tools that plan a headless run's presses: the frame whose
      // update is the theater's first (its menus fade in then).
      std::printf("koru2: the music-video theater is ready at frame %u\n", GetRunFrame() + 1);
      std::fflush(stdout);
      return;
  }
}

// Exit runs before the delete, and the pointer is nulled so that the next visit builds anew. The
// record ends at the enter phase because its function now names another mode.
void LeaveTheater(ModeRecord& record) {
  record.active = 0;
  PauseAppClock();
  if (gTheater != nullptr) {
    gTheater->Exit();
    delete gTheater;
    gTheater = nullptr;
  }
  ui::GetLoadingIndicator().Show(0);
  // Without a chosen successor the room follows.
  record.function = gSuccessor != nullptr ? gSuccessor : GetModeFunction(ModeId::kRoom);
  gSuccessor = nullptr;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
}

}  // namespace

void SetPvTheaterSuccessor(ModeFunction successor) { gSuccessor = successor; }
ModeFunction GetPvTheaterSuccessor() { return gSuccessor; }
CKruVRPvTheater* GetPvTheater() { return gTheater; }

void PvTheaterMode(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterTheater(*record);
      break;
    case kModeRun:
      // The theater stands still during a fade, so its first update comes after the white has
      // gone.
      if (IsFading()) break;
      gTheater->SetTime(record->frameTime, static_cast<int64_t>(record->absoluteTime));
      if (gTheater->Update() == 0) record->phase = kModeLeave;
      break;
    default:
      LeaveTheater(*record);
      break;
  }
}

}  // namespace LumisongRoom
