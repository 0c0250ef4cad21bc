// The hub's staged set-up: one case per step, falling through while steps
// complete; a step that waits returns false and runs again next frame.
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/save/AutoSave.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomResources.h"
#include "game/hub/core/CMyRoomSelection.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/play/CNoteContainer.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CUiScrollList.h"

namespace MyRoom {
namespace {

// Values of setupStep, which survives from frame to frame and selects the case to resume. The
// order matters because completed steps fall through to the next case. Two steps branch: 20 may
// jump to 23, and 25 may go back to 23.
enum SetupStep : int32_t {
  kSetupStart = 0,
  kSetupPoolReset = 1,
  kSetupPoolGroups = 2,
  kSetupNotesReset = 3,
  kSetupNotes = 4,
  kSetupStates = 5,
  kSetupLayoutModel = 6,
  kSetupLayoutLoad = 7,
  kSetupStageInit = 8,
  kSetupStageLoad = 9,
  kSetupPropsInit = 10,
  kSetupPropsLoad = 11,
  kSetupDecorationReset = 12,
  kSetupDecorationLoad = 13,
  kSetupScrollList = 14,
  kSetupPanels = 15,
  kSetupSpare = 16,
  kSetupSpriteSets = 17,
  kSetupSprites = 18,
  kSetupSoundBanks = 19,
  kSetupSelection = 20,
  kSetupExtraCheck = 21,
  kSetupExtraResult = 22,
  kSetupSingerFiles = 23,
  kSetupSingerLoad = 24,
  kSetupSingerResult = 25,
  kSetupSaveRequest = 26,
  kSetupSave = 27,
  kSetupFade = 28,
  kSetupFinish = 29,
};

// The first byte of the save record: 1 in fresh data.
constexpr int32_t kFirstStartFlag = 0;
constexpr float kSetupFadeSeconds = 0.5f;

// The states, by index, as set-up makes them.
struct StateMaker {
  int32_t index;
  ITaskState* (*make)(CMyRoom* owner);
};
// Each row names its own index, so the order is free. The assertion below compares only the number
// of rows, so a new state needs a row with an index not used by another.
constexpr StateMaker kStateMakers[] = {
    {kStateShift, &CreateShiftState},
    {kStateMenu, &CreateMenuState},
    {kStateFreeCategory, &CreateFreeCategoryState},
    {kStateFree, &CreateFreeState},
    {kStateHelp, &CreateHelpState},
    {kStateRoom, &CreateRoomState},
    {kStateModuleCategory, &CreateModuleCategoryState},
    {kStateModule, &CreateModuleState},
    {kStateOption, &CreateOptionState},
};
static_assert(std::size(kStateMakers) == kStateCount, "every state");

}  // namespace

// Call once per frame until it returns true. Each case stores the next step before falling
// through, so a later step that waits resumes at itself and does not repeat finished work. False
// means that work remains, either because a load is pending or because a branch was taken.
bool CMyRoom::Setup(ModeRecord& record) {
  CGameData& data = GetGameData();
  switch (setupStep) {
    case kSetupStart:
      // The pointers are filled first because later steps use them, save above all.
      mode = &record;
      singer = &stage::GetPvCharacter();
      save = &data.GetSaveData();
      cameraControl.SetView(&view);
      decoration.SetPool(&GetObjectPool());
      decoration.SetSinger(singer);
      GetSoundManager().SetVolumeSetting(0, save->GetBgmVolume());
      GetSoundManager().SetVolumeSetting(1, save->GetSeVolume());
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
      // Fresh data shows no loading indicator here; the fade step tests the same flag and adds a
      // fade of its own.
      if (save->GetFlagByte(kFirstStartFlag) == 0) ui::GetLoadingIndicator().Show(0);
      setupStep = kSetupPoolReset;
      [[fallthrough]];
    case kSetupPoolReset:
      // The reset is a step apart from the load, so that polling the load each frame does not
      // restart it.
      GetObjectPool().ResetLoadState();
      setupStep = kSetupPoolGroups;
      [[fallthrough]];
    case kSetupPoolGroups:
      if (GetObjectPool().LoadFixedGroups() == 0) return false;
      setupStep = kSetupNotesReset;
      [[fallthrough]];
    case kSetupNotesReset:
      // The container keeps its own step; an initialised one only resets.
      setupStep = kSetupNotes;
      [[fallthrough]];
    case kSetupNotes:
      if (play::GetNoteContainer().Init() == 0) return false;
      setupStep = kSetupStates;
      [[fallthrough]];
    case kSetupStates:
      // Each state receives this hub as its owner.
      for (const StateMaker& maker : kStateMakers) SetState(maker.index, maker.make(this));
      setupStep = kSetupLayoutModel;
      [[fallthrough]];
    case kSetupLayoutModel:
      // An existing model object is kept, so running this step again does not allocate a second
      // one.
      if (layoutModel == nullptr) layoutModel = new stage::CModelObject();
      setupStep = kSetupLayoutLoad;
      [[fallthrough]];
    case kSetupLayoutLoad:
      if (!ReadLayoutModel()) return false;
      setupStep = kSetupStageInit;
      [[fallthrough]];
    case kSetupStageInit:
      stage.Init();
      setupStep = kSetupStageLoad;
      [[fallthrough]];
    case kSetupStageLoad:
      // Only -1 waits; the call is repeated with the same arguments next frame.
      if (stage.Load(kStageFile, 0) == -1) return false;
      setupStep = kSetupPropsInit;
      [[fallthrough]];
    case kSetupPropsInit:
      props.Init(&stage::GetRenderLayers());
      setupStep = kSetupPropsLoad;
      [[fallthrough]];
    case kSetupPropsLoad:
      if (props.Load(kPropFile, 0, kPropPlayLoop, false, false) == -1) return false;
      setupStep = kSetupDecorationReset;
      [[fallthrough]];
    case kSetupDecorationReset:
      ResetDecorationLoad();
      setupStep = kSetupDecorationLoad;
      [[fallthrough]];
    case kSetupDecorationLoad:
      if (!LoadDecoration()) return false;
      setupStep = kSetupScrollList;
      [[fallthrough]];
    case kSetupScrollList:
      if (ui::GetScrollList().Load() == 0) return false;
      setupStep = kSetupPanels;
      [[fallthrough]];
    case kSetupPanels:
      // The index survives a wait, so loading resumes at the set that was not ready. It must
      // return to 0 afterwards because the sprite-set loop shares it.
      while (setupIndex < static_cast<int32_t>(std::size(kHubPanelSets))) {
        if (ui::GetWidgetPanels().Load(kHubPanelSets[setupIndex]) != 1) return false;
        ++setupIndex;
      }
      setupIndex = 0;
      setupStep = kSetupSpare;
      [[fallthrough]];
    case kSetupSpare:
      setupStep = kSetupSpriteSets;
      [[fallthrough]];
    case kSetupSpriteSets:
      while (setupIndex < static_cast<int32_t>(std::size(kHubSpriteSets))) {
        // The index serves both as the slot within the hub's sprite group and as the position in
        // the table of sets.
        if (ui::GetSpriteManager().LoadSpriteSet(kHubSpriteGroup, setupIndex, kHubSpriteSets[setupIndex]) == 0) {
          return false;
        }
        ++setupIndex;
      }
      setupIndex = 0;
      setupStep = kSetupSprites;
      [[fallthrough]];
    case kSetupSprites:
      CreateHubSprites();
      setupStep = kSetupSoundBanks;
      [[fallthrough]];
    case kSetupSoundBanks:
      // The results are not tested, so this step does not hold up the set-up.
      for (int32_t bank : kHubSeBanks) GetSoundManager().LoadSeBank(bank);
      setupStep = kSetupSelection;
      [[fallthrough]];
    case kSetupSelection:
      // Only an extra module needs the content check. Returning here, instead of falling through,
      // is what lets the jump to step 23 skip steps 21 and 22; the chosen step starts on the next
      // call.
      setupStep = IsExtraModule(save->GetFirstSelectionId()) ? kSetupExtraCheck : kSetupSingerFiles;
      return false;
    case kSetupExtraCheck:
      if (!CheckFirstSingerContent()) return false;
      setupStep = kSetupExtraResult;
      [[fallthrough]];
    case kSetupExtraResult:
      // A missing module is replaced before the singer's files are chosen, so the load below
      // already uses the default. The flag is kept for the last step, which then shifts to the
      // start notice instead of the menu.
      if (IsExtraModule(save->GetFirstSelectionId()) && !IsFirstSingerContentPresent()) {
        selectionReset = 1;
        ResetMissingSelection(*save);
      }
      setupStep = kSetupSingerFiles;
      [[fallthrough]];
    case kSetupSingerFiles:
      SetFirstSingerFiles();
      setupStep = kSetupSingerLoad;
      [[fallthrough]];
    case kSetupSingerLoad:
      if (!LoadFirstSinger()) return false;
      setupStep = kSetupSingerResult;
      [[fallthrough]];
    case kSetupSingerResult:
      // Content that was present may still fail to load. The selection is then reset and the
      // set-up goes back to choose and load the files again; the built-in default does not pass
      // the extra-module test, so this does not loop.
      if (IsExtraModule(save->GetFirstSelectionId()) && !IsFirstSingerLoadOk()) {
        selectionReset = 1;
        ResetMissingSelection(*save);
        setupStep = kSetupSingerFiles;
        return false;
      }
      setupStep = kSetupSaveRequest;
      [[fallthrough]];
    case kSetupSaveRequest:
      // Both results fall into the save case, which is why that case tests the step again and
      // passes straight on when no save was requested.
      setupStep = data.GetSaveRequest() ? kSetupSave : kSetupFade;
      [[fallthrough]];
    case kSetupSave:
      if (setupStep == kSetupSave) {
        // A zero result means the save is still running, and the step repeats next frame. Its
        // final result is read but not acted on, so the hub opens whether or not the save
        // succeeded.
        if (AutoSave() == 0) return false;
        static_cast<void>(GetAutoSaveResult());
        setupStep = kSetupFade;
      }
      [[fallthrough]];
    case kSetupFade:
      StartFadeOut(0, kFadeActionHideLoading, false, kSetupFadeSeconds, kSetupFadeSeconds);
      // Fresh data replaces the transparent white set in the first step with transparent black,
      // then fades the sprites' colour to opaque black over half a second.
      if (save->GetFlagByte(kFirstStartFlag) != 0) {
        ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
        ui::GetSpriteManager().StartFade(0, 0, 0, 255, kSetupFadeSeconds);
      }
      setupStep = kSetupFinish;
      [[fallthrough]];
    case kSetupFinish:
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      ScreenPrintSetScale(1.0f, 1.0f);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      GetPadState()->SetRepeatInterval(0.05f);
      ui::CUiContext::ShowScrollListMarker(1);
      ui::GetNoticeBanner().Start(0);
      StartCameraControl();
      // The first state is requested only here, when the states, panels, sprites and singer are
      // all in place.
      RequestShift(selectionReset != 0 ? kShiftStartNotice : kShiftMenu);
      StartHubMusic(data.GetReturnToSongList() ? 1 : 0);
      ResetContentCheck();
      // Both counters are rewound so that a later set-up starts from the first step and the first
      // panel set.
      setupStep = 0;
      setupIndex = 0;
      return true;
    default:
      // An unknown step starts the set-up over on the next call.
      setupStep = 0;
      return false;
  }
}

}  // namespace MyRoom
