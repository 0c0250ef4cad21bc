/*
 * Gets the singers, decoration and thumbnail pictures ready in polled steps, then runs the
 * category list. Enter opens the list, or shows a notice first when the saved second module had to
 * be replaced; after that onUpdate moves between Transition, Input and MoveWait, and Finish turns
 * the decision into the next shift. What outlives a visit is kept in the owner: modulesPrepared
 * lets a later Prepare skip the loading, moduleWindow holds the chosen category, and
 * releaseModuleSingers tells Leave whether to free what Prepare loaded.
 */
#include "game/hub/selection/CMyRoomModuleCategory.h"

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/hub/selection/ModuleChange.h"
#include "game/hub/selection/ModuleRows.h"
#include "game/hub/selection/ModuleStateTexts.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

// Steps of Prepare.
enum PrepareStep : int32_t {
  kPrepStart = 0,
  kPrepSecondModule = 1,
  kPrepExtraCheck = 2,
  kPrepExtraResult = 3,
  kPrepSecondFiles = 4,
  kPrepSecondLoad = 5,
  kPrepSecondResult = 6,
  kPrepDecorationReset = 7,
  kPrepDecorationLoad = 8,
  kPrepThumbnail = 9,
  kPrepFade = 10,
  kPrepDone = 11,
};

constexpr int32_t kCategoryPanel = 11;
constexpr int32_t kSeDecide = 3;
constexpr float kLeaveMusicFade = 1.0f;
constexpr float kWhiteFade = 0.5f;
// The pool groups the module changes show their decorations from.
constexpr int32_t kModuleDecorationGroups = 5;

// Can be null, so the callers test the result before they use it.
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(CWindowModuleCategory::kWindowId, 0); }

}  // namespace

ITaskState* CreateModuleCategoryState(CMyRoom* owner) { return MakeHubState<CMyRoom::CModuleCategory>(owner); }

CMyRoom::CModuleCategory::CModuleCategory(CMyRoom* owner) : CHandlerState(owner) { Reset(); }

void CMyRoom::CModuleCategory::Reset() {
  stepCounter = kPrepStart;
  onUpdate = nullptr;
  onDraw = nullptr;
  selectedRow = 0;
  selectedValue = 0;
  thumbnailShown = 1;
  for (ThumbnailText& line : lines) line = {nullptr, 0, 0, 1.0f};
  decision = 0;
}

bool CMyRoom::CModuleCategory::Hide() {
  CThumbnail::HideAll();
  return true;
}

void CMyRoom::CModuleCategory::Leave() {
  // Set by cancel and cleared by decide: on the way to the module state the singers, decoration
  // and pictures are still needed and stay loaded.
  if (owner->releaseModuleSingers != 0) {
    thumbnail.Unload();
    for (int32_t group = 0; group < kModuleDecorationGroups; ++group) owner->decoration.ReleaseGroup(group);
    owner->ShowRoom(false, false, false, false, true, false);
    owner->releaseModuleSingers = 0;
    // Cleared together with the release, so that the next Prepare loads everything again instead
    // of taking the short way.
    owner->modulesPrepared = 0;
  }
  window.Close();
  ClearStateTexts();
}

// Returns false until everything is ready. A step that has to wait returns with stepCounter still
// on itself and is run again at the next poll; a finished step stores the next one and falls
// through, so several steps can pass in one call. Only kPrepDone returns true, and it winds the
// counter back for the next visit.
bool CMyRoom::CModuleCategory::Prepare(ModeRecord& record) {
  CKruSaveData& save = *owner->save;
  switch (stepCounter) {
    case kPrepStart:
      // Still loaded from an earlier visit: this call moves to kPrepDone and returns false, and
      // the next one returns true.
      if (owner->modulesPrepared != 0) {
        stepCounter = kPrepDone;
        return false;
      }
      owner->dressFirstSinger = 1;
      owner->modulePrepLoading = 0;
      // With a count of 0 modulePrepLoading stays 0, so there is no loading indicator or music
      // fade here, and no fade out in kPrepFade or fade in from Enter.
      if (owner->moduleSingerCount != 0) {
        ui::GetLoadingIndicator().Show(0);
        owner->modulePrepLoading = 1;
        owner->ShowRoom(false, true, true, true, true, false);
        GetSoundManager().FadeOutBgm(1, kLeaveMusicFade);
      }
      // Only a duet needs the second singer; counts 0 and 1 go from step 0 straight to step 7.
      if (owner->moduleSingerCount != 2) {
        stepCounter = kPrepDecorationReset;
        return false;
      }
      stepCounter = kPrepSecondModule;
      [[fallthrough]];
    case kPrepSecondModule:
      // Extra content has to be checked before its files are set; a built-in module goes straight
      // to them.
      stepCounter = IsExtraModule(save.GetSecondSelectionId()) ? kPrepExtraCheck : kPrepSecondFiles;
      return false;
    case kPrepExtraCheck:
      // The catalogue is asked by position, counted from kExtraModuleBase: an id equal to the base
      // is entry 0, the base plus 4 is entry 4.
      if (!owner->dlcCheck.CheckEntry(record, kExtraModuleCatalogue, save.GetSecondSelectionId() - kExtraModuleBase)) {
        return false;
      }
      stepCounter = kPrepExtraResult;
      [[fallthrough]];
    case kPrepExtraResult:
      if (IsExtraModule(save.GetSecondSelectionId()) && !owner->dlcCheck.GetResult()) {
        // Makes Enter open with the notice instead of the list. kPrepSecondFiles reads the id from
        // the save again, so it works with the module the fallback left there.
        owner->selectionReset = 1;
        FallBackSecondModule(save);
      }
      stepCounter = kPrepSecondFiles;
      [[fallthrough]];
    case kPrepSecondFiles:
      // Created once and kept by the owner; a later pass, including the one after a failed load,
      // uses the same object again.
      if (owner->secondSinger == nullptr) owner->secondSinger = new stage::CKruPvChara();
      owner->SetSingerFiles(save.GetSecondSelectionId(), false, &save.GetSecondSelectionEntry());
      stepCounter = kPrepSecondLoad;
      [[fallthrough]];
    case kPrepSecondLoad:
      if (!owner->LoadSinger(false)) return false;
      stepCounter = kPrepSecondResult;
      [[fallthrough]];
    case kPrepSecondResult:
      // The content was found but its files did not load: take the fallback and go back from step
      // 6 to step 4. A built-in module passes this test whatever the load reported, so a built-in
      // fallback cannot send it round again.
      if (IsExtraModule(save.GetSecondSelectionId()) && !GetKruFile().IsLoadOk()) {
        owner->selectionReset = 1;
        FallBackSecondModule(save);
        stepCounter = kPrepSecondFiles;
        return false;
      }
      stepCounter = kPrepDecorationReset;
      [[fallthrough]];
    case kPrepDecorationReset:
      // Kept apart from the polled load below, so that the reset happens once and not at each
      // poll.
      owner->ResetDecorationLoad();
      stepCounter = kPrepDecorationLoad;
      [[fallthrough]];
    case kPrepDecorationLoad:
      if (!owner->LoadDecoration()) return false;
      stepCounter = kPrepThumbnail;
      [[fallthrough]];
    case kPrepThumbnail:
      if (!thumbnail.Load()) return false;
      stepCounter = kPrepFade;
      [[fallthrough]];
    case kPrepFade:
      // Stored before either return, so the next poll finishes with or without the fade.
      stepCounter = kPrepDone;
      if (owner->modulePrepLoading == 0) return false;
      // The shift waits out the white fade, which takes the loading
      // indicator down, before the state enters and fades in.
      owner->StartFadeOut(0, kFadeActionHideLoading, false, kWhiteFade, kWhiteFade);
      owner->music.PlayTrack(kHubTrackSongs, -1.0f);
      return false;
    case kPrepDone:
    default:
      owner->modulesPrepared = 1;
      owner->dlcCheck.Reset();
      stepCounter = kPrepStart;
      return true;
  }
}

void CMyRoom::CModuleCategory::Enter(ModeRecord& record) {
  const int32_t count = owner->moduleSingerCount;
  ui::GetCaptionText().SetText(GetModuleSongTitle(count));
  ui::GetWidgetPanels().Show(kCategoryPanel);
  ui::GetHelpLine().Clear();
  // After a fallback the window stays shut until Notice has seen its own window closed and opens
  // this one.
  if (owner->selectionReset == 0) OpenWindow();
  PlaceSingers();
  if (owner->selectionReset == 0 && List() != nullptr) { OnRowChanged(List()->GetSelected(), SelectedValue(List())); }
  const ModuleSong song = GetModuleSong(count);
  thumbnail.singerCount = count;
  thumbnail.dressFirstSinger = owner->dressFirstSinger;
  thumbnail.songFirst = song.first;
  thumbnail.songSecond = song.second;
  thumbnail.Select(false, false);
  // Has to come before StartOpening, which reads the flag to decide whether the thumbnail and its
  // lines take part.
  if (count == 0) thumbnailShown = 0;
  if (owner->selectionReset == 0) {
    StartOpening(record);
  } else {
    owner->dlcCheck.OpenNotice();
    onUpdate = &CModuleCategory::Notice;
    onDraw = nullptr;
  }
  // Cleared at once, so the fade in belongs only to an entry that Prepare has just loaded for;
  // coming back from the module state finds it 0.
  if (owner->modulePrepLoading != 0) {
    owner->modulePrepLoading = 0;
    owner->StartFadeIn(0, owner->fadeInTime);
  }
}

void CMyRoom::CModuleCategory::OpenWindow() {
  window.singerCount = owner->moduleSingerCount;
  window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  // Puts the cursor back on the category chosen last. Finish stored the row's value, and here it
  // serves as a row number, so the two must agree in this list.
  if (ui::CUiListMenu* list = List()) list->SetSelected(owner->moduleWindow);
}

void CMyRoom::CModuleCategory::PlaceSingers() {
  if (owner->moduleSingerCount == 2 && owner->secondSinger != nullptr) {
    // The singers keep the facing the camera gave them.
    const float firstAngle = owner->singer->GetAngleY();
    const float secondAngle = owner->secondSinger->GetAngleY();
    owner->SetSingerPositions(owner->dressFirstSinger);
    owner->AttachSingerNode(true, owner->secondSinger);
    owner->SetSingerMotionByRank(false, 0.0f);
    owner->singer->SetAngleY(firstAngle);
    // The first singer always gets its angle back, the second only while it is the one being
    // dressed.
    if (owner->dressFirstSinger == 0) owner->secondSinger->SetAngleY(secondAngle);
  }
  // Without a song the room is left as it is.
  if (owner->moduleSingerCount != 0) {
    owner->ShowRoom(true, true, true, true, owner->moduleSingerCount == 2 && owner->secondSinger != nullptr, false);
  }
}

void CMyRoom::CModuleCategory::StartOpening(ModeRecord& record) {
  // A null thumbnail keeps a hidden picture out of the opening; onDraw below is null in the same
  // case.
  transition.Start(true, thumbnailShown != 0 ? &thumbnail : nullptr, false);
  transition.Update(record);
  onUpdate = &CModuleCategory::Transition;
  onDraw = thumbnailShown != 0 ? &CModuleCategory::DrawLines : nullptr;
}

void CMyRoom::CModuleCategory::OnRowChanged(int32_t row, int32_t value) {
  selectedRow = row;
  selectedValue = value;
  const int32_t count = owner->moduleSingerCount;
  ShowModuleNotices(count, false);
  const ui::CUiListMenu* list = List();
  const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
  thumbnail.SetImage(item != nullptr && item->decideAllowed != 0, value, 0);
  thumbnail.Select(thumbnailShown != 0, true);
  SetSongSingerLines(lines, count, GetModuleSong(count));
}

// Waits for the notice to close, then does what Enter left out: the window, the row, the thumbnail
// and the opening. Clearing selectionReset lets the next Enter open the list directly.
bool CMyRoom::CModuleCategory::Notice(ModeRecord& record) {
  if (!owner->dlcCheck.UpdateWindow(record)) return false;
  owner->selectionReset = 0;
  owner->dlcCheck.Reset();
  OpenWindow();
  if (List() != nullptr) OnRowChanged(List()->GetSelected(), SelectedValue(List()));
  thumbnail.singerCount = owner->moduleSingerCount;
  thumbnail.dressFirstSinger = owner->dressFirstSinger;
  thumbnail.Select(false, false);
  if (owner->moduleSingerCount == 0) thumbnailShown = 0;
  StartOpening(record);
  return true;
}

bool CMyRoom::CModuleCategory::Transition(ModeRecord& record) {
  if (!transition.Update(record)) return false;
  // The opening, the closing and the thumbnail toggle all end in this step; only the closing
  // leaves the state, the other two go back to Input.
  if (transition.IsClosing()) {
    Finish();
    return true;
  }
  onUpdate = &CModuleCategory::Input;
  // After a toggle that hid the thumbnail this stops the drawing, which Input had kept on for the
  // fade.
  onDraw = thumbnailShown != 0 ? &CModuleCategory::DrawLines : nullptr;
  return true;
}

bool CMyRoom::CModuleCategory::Input(ModeRecord& record) {
  owner->ProcessCamera(record);
  // START counts only in a duet. The return below skips the window for this update, so the same
  // press cannot also act on the list.
  if (owner->moduleSingerCount == 2 && GetPadState()->IsPressed(kPadStart)) {
    GetSoundManager().PlaySe(kSeDecide, 0);
    owner->dressFirstSinger = owner->dressFirstSinger != 0 ? 0 : 1;
    owner->StartSingerMove(move, owner->dressFirstSinger);
    thumbnail.dressFirstSinger = owner->dressFirstSinger;
    thumbnail.Select(thumbnailShown != 0, false);
    onUpdate = &CModuleCategory::MoveWait;
    return true;
  }
  const int32_t result = window.Update();
  ui::CUiListMenu* list = List();
  // Compared after the window's update, which is what can move the cursor, so lines and picture
  // follow in the same frame.
  if (list != nullptr && list->GetSelected() != selectedRow) OnRowChanged(list->GetSelected(), SelectedValue(list));
  switch (result) {
    case ui::kWindowButton5:
      thumbnailShown = thumbnailShown != 0 ? 0 : 1;
      // Hiding starts with false just as StartClosing does; the last argument, true here, is what
      // tells the toggle from leaving the state.
      transition.Start(thumbnailShown != 0, &thumbnail, true);
      onUpdate = &CModuleCategory::Transition;
      // Set even when hiding, so the lines can fade out along with the picture; Transition takes
      // the step off at the end.
      onDraw = &CModuleCategory::DrawLines;
      break;
    case ui::kWindowCancel:
      decision = 0;
      // Only noted here. Leave does the release, after the closing transition that still uses the
      // thumbnail.
      owner->releaseModuleSingers = 1;
      StartClosing();
      break;
    case ui::kWindowDecide:
      decision = 1;
      owner->releaseModuleSingers = 0;
      StartClosing();
      break;
    default:
      break;
  }
  return true;
}

bool CMyRoom::CModuleCategory::MoveWait(ModeRecord& record) {
  if (!owner->UpdateSingerMove(move, record)) return false;
  onUpdate = &CModuleCategory::Input;
  return true;
}

void CMyRoom::CModuleCategory::StartClosing() {
  transition.Start(false, &thumbnail, false);
  onUpdate = &CModuleCategory::Transition;
}

void CMyRoom::CModuleCategory::Finish() {
  // No step may run again while the shift is pending, or a finished transition would ask for it
  // twice.
  onUpdate = nullptr;
  if (decision == 1) {
    // The row's value, not its position, names the category the module state opens.
    owner->moduleWindow = selectedValue;
    owner->RequestShift(kShiftModule);
    return;
  }
  if (owner->moduleSingerCount == 0) {
    owner->RequestShift(kShiftMenu);
    return;
  }
  // Through the menu, whose entry goes on to the song list.
  owner->dressFirstSinger = 1;
  owner->firstEntry = 1;
  // No RequestShift on this path: the target is stored and the fade's kFadeActionShift carries it
  // out, so the change happens behind the white.
  owner->shiftTarget = kShiftMenu;
  owner->StartFadeOut(0, kFadeActionShift, false, kWhiteFade, kWhiteFade);
}

bool CMyRoom::CModuleCategory::DrawLines(ModeRecord& /*record*/) {
  DrawSongSingerLines(lines, thumbnail.fadeFraction);
  return true;
}

}  // namespace MyRoom
