/*
 * Runs the title scene through the enter, run and leave phases of a mode record. The scene object
 * lives in the shared title state, so it can outlast one pass through the phases. Leaving either
 * starts a demo and keeps the object, or destroys it and installs the successor it chose.
 */
#include "game/hub/scenes/InstallScene.h"

#include <new>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/play/PlayMode.h"
#include "game/ui/CLoadingIndicator.h"

namespace {

constexpr int32_t kDemoClock = 333;

void Install(ModeRecord& record, ModeFunction function) {
  record.function = function;
  record.phase = kModeEnter;
  record.active = 1;
  record.step = 0;
}

void EnterTitle(ModeRecord& record) {
  CInstallScene*& scene = GetTitleState().scene;
  if (scene == nullptr) {
    void* storage = AllocateFromGamePool(sizeof(CInstallScene));
    // With a full pool the phase does not change, so the allocation is tried again next frame.
    if (storage == nullptr) return;
    scene = new (storage) CInstallScene();
  }
  PauseAppClock();
  const bool loaded = scene->Load(record);
  ResumeAppClock();
  if (loaded) record.phase = kModeRun;
}

void RunTitle(ModeRecord& record) {
  CInstallScene& scene = *GetTitleState().scene;
  // Update runs before draw, and draw is read afterwards, so a handler that update replaces takes
  // effect in the same frame.
  if (scene.update != nullptr) (scene.*scene.update)(record);
  if (scene.draw != nullptr) (scene.*scene.draw)(record);
  if (scene.finished) record.phase = kModeLeave;
}

// The demo's play parameters and singers.
void StartDemo(ModeRecord& record, int32_t demo) {
  // Demos are numbered from 1 and rows from 0: demo 1 uses row 0.
  const TitleDemo& row = kTitleDemos[demo - 1];
  CGameData& game = GetGameData();
  game.songId = row.song;
  game.SetPlayType(kPlayDemo);
  CKruSaveData& save = game.GetSaveData();
  // Both entries are read before either selection is written, then passed back with the demo's
  // modules.
  const SaveEntry first = save.GetFirstSelectionEntry();
  const SaveEntry second = save.GetSecondSelectionEntry();
  save.SetFirstSelection(row.firstModule, first);
  save.SetSecondSelection(row.secondModule, second);
  SetClockFrequency(kDemoClock);
  ui::GetLoadingIndicator().Show(1);
  Install(record, &play::PlayMode);
}

void LeaveTitle(ModeRecord& record) {
  CInstallScene*& scene = GetTitleState().scene;
  record.active = 0;
  GetGameData().songId = 0;
  const int32_t demo = scene->attract;
  // An attract value outside 1..kTitleDemoCount means no demo, and the scene is torn down below.
  if (demo >= 1 && demo <= kTitleDemoCount) {
    StartDemo(record, demo);
    return;
  }
  // Copied first, because the scene's memory is gone by the time the successor is installed.
  const ModeFunction successor = scene->successor;
  scene->ReleaseAll();
  scene->~CInstallScene();
  FreeToGamePool(scene);
  scene = nullptr;
  // Without a successor the record stays inactive.
  if (successor != nullptr) Install(record, successor);
}

}  // namespace

void InstallScene(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterTitle(*record);
      break;
    case kModeRun:
      RunTitle(*record);
      break;
    case kModeLeave:
      LeaveTitle(*record);
      break;
    default:
      break;
  }
}
