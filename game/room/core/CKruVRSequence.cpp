/*
 * Moves the room from one menu to the next over several Updates. RequestMenu only records the
 * wish; Update starts the fade-out, and once the room is idle again PerformSwitch ends the running
 * children, has Attach hang the new menu under the sequence and sets enterStep back to 0. Later
 * Updates initialise that menu, and only then fade in and wake what it needs. The idle flag paces
 * these steps, since a running fade keeps it cleared.
 */
#include "game/room/core/CKruVRSequence.h"

#include "game/app/CGameData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRMotionRecover.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CKruVRMainMenu.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/VRTaskFactory.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kWhite = -1;
constexpr float kSwitchFadeSeconds = 0.5f;

}  // namespace

IVRTask* FindRoomScript() {
  IVRTask* base = GetVRBase();
  return base != nullptr ? IVRTask::FindById(base->firstChild, kTaskScript) : nullptr;
}

bool IsLongAbsence() { return GetGameData().GetSaveData().RoomVisitExpired(); }

CKruVRSequence::CKruVRSequence() : IVRTask(kTaskSequence) {
  // The first menu is the main menu.
  requestedMenu = kMenuMain;
}

CKruVRSequence::~CKruVRSequence() = default;

int32_t CKruVRSequence::Init() {
  mainMenu = CreateMenuTask(kMenuMain);
  for (int32_t index = 0; index < kMenuTaskCount; ++index) menuTasks[index] = CreateMenuTask(index);
  // Attach must run before currentMenu is set, because it reads currentMenu as the menu being
  // left. Here that is still kMenuNone, so no music is restarted.
  Attach(requestedMenu);
  previousMenu = currentMenu;
  currentMenu = requestedMenu;
  requestedMenu = kMenuNone;
  // The room set-up's own fades cover the first menu.
  enterStep = 1;
  motionRecover = nullptr;
  SetLongAbsenceNoticed(GetKeptRoomState().longAbsence != 0);
  initialized = 1;
  return 1;
}

void CKruVRSequence::Exit() {
  for (IVRTask*& task : menuTasks) {
    if (task == nullptr) continue;
    if (task->IsInitialized()) task->Exit();
    DestroyVRTask(task);
    task = nullptr;
  }
  // The main menu tolerates a second Exit after the room's KillTree.
  if (mainMenu != nullptr) {
    mainMenu->Exit();
    DestroyVRTask(mainMenu);
    mainMenu = nullptr;
  }
  FreeMotionRecover(motionRecover);
  FreeMotionRecover(spentMotionRecover);
}

void CKruVRSequence::FreeMotionRecover(IVRTask*& task) {
  if (task == nullptr) return;
  // Exit tolerates the call after the task ended itself.
  task->Exit();
  DestroyVRTask(task);
  task = nullptr;
}

// While a switch is pending, another request only changes its target: from menu 5, asking for 2
// and then -1 gives one switch, to -1. Asking for 5 itself returns early and does not cancel it.
void CKruVRSequence::RequestMenu(int32_t index) {
  if (index == currentMenu) return;
  requestedMenu = index;
  switchPending = 1;
}

void CKruVRSequence::Attach(int32_t index) {
  // The motion recover of the present arrives with the present task.
  if (index == kMenuNone) return;
  CKruVRBase* base = GetRoomBase();
  if (index == kMenuMain) {
    AddChild(this, mainMenu);
    if (base != nullptr && base->IsInitialized()) {
      base->ShowCinemaBars(true);
      base->ShowCharacters(true);
      base->ResetFreeCameraForMenu();
    }
    // Set here only when the present is the menu being left; Update then moves it to
    // spentMotionRecover, so a recover joins the tree at most once.
    if (motionRecover != nullptr && static_cast<CKruVRMotionRecover*>(motionRecover)->IsReady()) {
      AddChild(this, motionRecover);
    }
    if (currentMenu == kMenuMp3Theater) { GetSoundManager().PlayBgm(1, 57, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f); }
    if (base != nullptr) {
      base->GetEffectSlots().ShowAllAgain(GetRoomTime());
      base->ShowHandItems(true);
    }
    return;
  }
  if (index < 0 || index >= kMenuTaskCount) return;
  if (base != nullptr) {
    switch (index) {
      case kMenuLayoutChange:
        base->GetEffectSlots().HideAll();
        base->ShowHandItems(false);
        base->ShowCharacters(false);
        break;
      case kMenuPresent:
        FreeMotionRecover(motionRecover);
        if (auto* recover = new CKruVRMotionRecover()) {
          CVRCharacters& block = base->GetCharactersBlock();
          recover->SetUp(block.characters[0], &block.motionLists[0]);
          motionRecover = recover;
        }
        base->GetEffectSlots().HideAll();
        base->ShowHandItems(false);
        break;
      case kMenuMp3Theater:
        // The theme and the items stay in view.
        base->ShowRoom(true);
        base->ShowCinemaBars(false);
        base->ShowHandItems(false);
        base->ShowCharacters(false);
        base->GetEffectSlots().HideAll();
        break;
      default:
        break;
    }
  }
  AddChild(this, menuTasks[index]);
}

int32_t CKruVRSequence::Update() {
  if (!IsRoomIdle()) return 0;
  if (enterStep == 0) {
    // Holds back the fade-in until the new menu's tree is ready; a request made meanwhile waits as
    // well.
    if (InitTree(firstChild) == 0) return 0;
    IVRTask* base = GetVRBase();
    if (previousMenu == kMenuPresent) {
      // Clearing motionRecover keeps a later return to the main menu from attaching the old one
      // again. The base is woken here because PerformSwitch left it suspended on the way out of
      // the present.
      spentMotionRecover = motionRecover;
      motionRecover = nullptr;
      SetStateTree(base, kTaskActive);
    }
    StartFadeIn(kWhite, kSwitchFadeSeconds);
    if (currentMenu == kMenuMain) {
      SetStateTree(FindRoomScript(), kTaskActive);
      FreezeRoomAnimation(false);
    } else if (previousMenu == kMenuMp3Theater && mainMenu != nullptr) {
      // The main menu comes back with its window open.
      static_cast<CKruVRMainMenu*>(mainMenu)->SetBackFromMp3Theater();
    }
    enterStep = 1;
  }
  if (switchPending == 0) return 0;
  // The first pass returns after starting the fade, and the idle test at the top blocks Update
  // until that fade has ended. For menus 3 and 4 no fade starts here, so the switch follows on the
  // next idle Update.
  if (switchStep == 0) {
    // The music-video theater and the visual library leave the room with
    // their own fade.
    if (requestedMenu != kMenuPvTheater && requestedMenu != kMenuVisualLibrary) {
      StartFadeOut(kWhite, kSwitchFadeSeconds);
    }
    switchStep = 1;
    return 0;
  }
  PerformSwitch();
  return 0;
}

void CKruVRSequence::PerformSwitch() {
  KillTree(firstChild);
  // Comes after the children have ended, as the spent recover may be one of them, and before
  // Update can store another in the same pointer.
  FreeMotionRecover(spentMotionRecover);
  Attach(requestedMenu);
  const bool noticesAbsence = requestedMenu != kMenuLayoutChange && requestedMenu != kMenuPresent &&
                              requestedMenu != kMenuVisualLibrary && requestedMenu != kMenuMain;
  if (noticesAbsence && !IsLongAbsenceNoticed() && IsLongAbsence()) SetLongAbsenceNoticed(true);
  // Going from 2 to -1 sets the base running at once; going from 1 to -1 leaves it suspended until
  // Update has initialised the main menu. The script is suspended in both cases and woken there
  // too.
  const bool baseRuns = requestedMenu == kMenuMain && currentMenu != kMenuPresent;
  SetStateTree(GetVRBase(), baseRuns ? kTaskActive : kTaskSuspended);
  SetStateTree(FindRoomScript(), kTaskSuspended);
  previousMenu = currentMenu;
  currentMenu = requestedMenu;
  requestedMenu = kMenuNone;
  enterStep = 0;
  switchStep = 0;
  switchPending = 0;
}

int32_t CKruVRSequence::StoreState() {
  GetKeptRoomState().longAbsence = IsLongAbsenceNoticed() ? 1 : 0;
  return 0;
}

}  // namespace LumisongRoom
