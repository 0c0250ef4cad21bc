/*
 * Carries the hub from one state or scene to the next through a table with one row per target.
 * SetTarget looks the row up and stores a member function as the handler, and each Update calls
 * it. The handlers share `step`, which SetTarget keeps, so a new target starts from the step the
 * last one left unless Reset or Leave has run in between. The steps are tested with plain ifs, so
 * one call can run through several of them. SystemSave ends by choosing the menu target itself,
 * which hands the next Update to EnterState.
 */
#include "game/hub/core/CMyRoomShift.h"

#include <iterator>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/hub/core/CMyRoomShiftOps.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/scenes/CatalogueScene.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/hub/scenes/ProfileScene.h"
#include "game/play/PlayMode.h"
#include "game/room/core/RoomMode.h"

namespace MyRoom {
namespace {

// Six of the eight enter rows take these defaults as they are; the menu and options rows override
// them.
constexpr ShiftTargetRow EnterRow(int8_t state, bool reset = true, bool pauseClock = true, bool stepped = true) {
  return {ShiftKind::kEnterState, state, reset, pauseClock, stepped, nullptr};
}
constexpr ShiftTargetRow LeaveRow(ModeFunction scene) { return {ShiftKind::kLeaveHub, -1, false, false, false, scene}; }
constexpr ShiftTargetRow kSaveRow = {ShiftKind::kSystemSave, -1, false, false, false, nullptr};

// The position is the key: target n sits at index n - 1, so target 6 reads index 5, the room
// state. A row put in anywhere but at the end renumbers the targets after it.
constexpr ShiftTargetRow kShiftTargets[] = {
    EnterRow(kStateMenu, false, true, false),                     // 1
    LeaveRow(&EditModeEntry),                                     // 2
    EnterRow(kStateFree),                                         // 3
    LeaveRow(&play::PlayMode),                                    // 4
    EnterRow(kStateModule),                                       // 5
    EnterRow(kStateRoom),                                         // 6
    LeaveRow(&LumisongRoom::RoomMode),                            // 7
    LeaveRow(&ProfileScene),                                      // 8
    LeaveRow(&CatalogueScene),                                    // 9
    LeaveRow(&SharingScene),                                      // 10
    kSaveRow,                                                     // 11
    kSaveRow,                                                     // 12
    EnterRow(kStateOption, true, false, false),                   // 13
    LeaveRow(&InstallScene),                                      // 14
    EnterRow(kStateFreeCategory),                                 // 15
    EnterRow(kStateModuleCategory),                               // 16
    EnterRow(kStateHelp),                                         // 17
    LeaveRow(&SystemDataScene),                                   // 18
    {ShiftKind::kStartNotice, -1, false, false, false, nullptr},  // 19
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kShiftTargets) == kShiftTargetCount, "targets 1 to 19");

// The save record as the save utility writes it.
constexpr int32_t kSaveRecordBytes = 286040;
// The size goes to the save job as a plain number, so a change to the record has to stop the build
// here.
static_assert(sizeof(CKruSaveData) == kSaveRecordBytes, "the whole save record");

}  // namespace

const ShiftTargetRow* FindShiftTarget(int32_t target) {
  if (target < 1 || target > kShiftTargetCount) return nullptr;
  return &kShiftTargets[target - 1];
}

ITaskState* CreateShiftState(CMyRoom* owner) { return MakeHubState<CMyRoom::CShift>(owner); }

CMyRoom::CShift::CShift(CMyRoom* owner) : CTaskState(owner), step(0), handler(nullptr), saveJob(nullptr) {}

CMyRoom::CShift::~CShift() { Leave(); }

void CMyRoom::CShift::Reset() {
  step = 0;
  handler = nullptr;
  saveJob = nullptr;
}

bool CMyRoom::CShift::Update(ModeRecord& record) { return handler == nullptr || (this->*handler)(record); }

void CMyRoom::CShift::Leave() {
  delete saveJob;
  Reset();
}

// The target is stored even when it has no row; Update then returns true at once.
bool CMyRoom::CShift::SetTarget(int32_t value) {
  target = value;
  handler = nullptr;
  if (const ShiftTargetRow* row = FindShiftTarget(value)) {
    switch (row->kind) {
      case ShiftKind::kEnterState:
        handler = &CShift::EnterState;
        break;
      case ShiftKind::kLeaveHub:
        handler = &CShift::LeaveHub;
        break;
      case ShiftKind::kSystemSave:
        handler = &CShift::SystemSave;
        break;
      case ShiftKind::kStartNotice:
        handler = &CShift::StartNotice;
        break;
      case ShiftKind::kNone:
        break;
    }
  }
  return true;
}

bool CMyRoom::CShift::EnterState(ModeRecord& record) {
  // The lookup cannot be null here: SetTarget sets this handler just for targets with a row, and
  // Reset leaves `target` alone.
  const ShiftTargetRow& row = *FindShiftTarget(target);
  // Rows that are not stepped ignore `step`. The menu row depends on this, since SystemSave hands
  // over with step 2, at which a stepped row would return true without entering anything.
  if (row.stepped) {
    if (step == 0) step = 1;
    if (step != 1) return true;
  }
  ITaskState* destination = owner->states[row.state];
  // A missing state is never ready: the shift waits, as for any prepare.
  if (destination == nullptr) return false;
  // Prepare is polled once per call until it returns true. The clock resumes before the result is
  // tested, so it is not left paused between frames.
  if (row.pauseClock) PauseAppClock();
  const bool ready = destination->Prepare(record);
  if (row.pauseClock) ResumeAppClock();
  if (!ready) return false;
  owner->SwitchState(row.state, row.resetOnSwitch);
  destination->Enter(record);
  // Neither Reset nor Leave changes `target`, so it can still be read after the switch. If both
  // return conditions hold, the song list wins.
  if (target == kShiftMenu) {
    CGameData& data = GetGameData();
    if (data.GetReturnToSongList()) {
      owner->RequestShift(kShiftFree);
    } else if (data.IsReturnToOptions()) {
      owner->RequestShift(kShiftOption);
    }
  }
  return true;
}

bool CMyRoom::CShift::LeaveHub(ModeRecord&) {
  // The fade is started once, and the same call goes on to set the next scene. Later calls only
  // repeat those two assignments.
  if (step == 0) {
    GetSoundManager().FadeOutBgm(1, 1.0f);
    step = 1;
  }
  if (step == 1) {
    owner->finished = 1;
    owner->nextScene = FindShiftTarget(target)->scene;
  }
  return false;
}

bool CMyRoom::CShift::SystemSave(ModeRecord&) {
  if (step == 0) {
    saveJob = new CKruSystemSave();
    HideRoomForSave(*owner);
    step = 1;
  }
  if (step == 1) {
    if (saveJob != nullptr) {
      // Both save rows share this handler and differ only by target: one writes the save record,
      // the other deletes and so needs no data.
      if (target == kShiftSystemSave) {
        saveJob->SetData(&GetGameData().GetSaveData(), kSaveRecordBytes);
        saveJob->Start(CTovPspSave::kListSave);
      } else {
        saveJob->Start(CTovPspSave::kListAllDelete);
      }
    }
    step = 2;
  }
  if (step != 2) return false;
  // Without a job (the pool was full) there is nothing to wait for.
  if (saveJob != nullptr) {
    // Zero means the job is still running; step stays 2 and the next frame polls again.
    if (saveJob->Update() == 0) return false;
    static_cast<void>(saveJob->IsSucceeded());
    delete saveJob;
    saveJob = nullptr;
  }
  RestoreMusicAfterSave(*owner);
  SetTarget(kShiftMenu);
  return true;
}

bool CMyRoom::CShift::StartNotice(ModeRecord& record) {
  if (step == 0) {
    owner->StartFadeIn(0, owner->fadeInTime);
    step = 1;
  }
  if (step == 1) {
    OpenStartNotice(*owner);
    step = 2;
  }
  if (step == 2) {
    // The first poll comes in the same call that opened the notice. The reset mark is cleared only
    // once the notice has closed.
    if (!UpdateStartNotice(*owner, record)) return false;
    owner->selectionReset = 0;
    step = 3;
  }
  if (step == 3) {
    owner->StartFadeOut(0, kFadeActionHideLoading, false, 0.5f, 0.5f);
    owner->RequestShift(kShiftMenu);
  }
  return false;
}

}  // namespace MyRoom
