// The module state's update steps: the input, putting a module on, the
// song's modules back, and where it leaves for.
#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/FillFromCatalogue.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/UnlockKinds.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/selection/CMyRoomModule.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/hub/selection/ModuleChange.h"
#include "game/hub/selection/ModuleRows.h"
#include "game/hub/selection/ModuleSongReset.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kSeDecide = 3;
constexpr int32_t kSeCancel = 4;
// The reactions: a module of the same character zooms in and out, another
// character's plays motions 8 and 7; each with its sound and decoration.
constexpr int32_t kSeSameBefore = 105;
constexpr int32_t kSeSameAfter = 106;
constexpr int32_t kSeOtherAfter = 107;
constexpr int32_t kSeOtherBefore = 108;
constexpr int32_t kDecorationSameBefore = 0;
constexpr int32_t kDecorationSameLoading = 1;
constexpr int32_t kDecorationSameAfter = 2;
constexpr int32_t kDecorationOtherAfter = 3;
constexpr int32_t kDecorationOtherBefore = 4;
constexpr int32_t kMotionOtherBefore = 8;
constexpr int32_t kMotionOtherAfter = 7;
constexpr float kMotionBlend = 16.0f;
constexpr float kZoomIn = 1.0f;
constexpr float kZoomBack = 0.0f;
constexpr float kLeaveMusicFade = 1.0f;

}  // namespace

bool CMyRoom::CModule::Transition(ModeRecord& record) {
  if (!transition.Update(record)) return false;
  // The thumbnail toggle also ends here and must not count as closing, or hiding the picture would
  // leave the state.
  if (transition.IsClosing()) {
    Finish();
    return true;
  }
  onUpdate = &CModule::Input;
  onDraw = thumbnailShown != 0 ? &CModule::DrawLines : nullptr;
  return true;
}

// Used by START and by the song reset alike. MoveWait follows in both cases and looks at resetMode
// to know which of the two to go back to.
void CMyRoom::CModule::SwitchDressedSinger() {
  GetSoundManager().PlaySe(kSeDecide, 0);
  owner->dressFirstSinger = owner->dressFirstSinger != 0 ? 0 : 1;
  owner->StartSingerMove(move, owner->dressFirstSinger);
  onUpdate = &CModule::MoveWait;
  thumbnail.dressFirstSinger = owner->dressFirstSinger;
  thumbnail.Select(thumbnailShown != 0, false);
  // The singer whose module is blocked changes with the switch, so the block is worked out again.
  window->BlockOtherSingersModule(owner->dressFirstSinger != 0);
}

void CMyRoom::CModule::ShowThumbnail() {
  onDraw = &CModule::DrawLines;
  if (thumbnailShown != 0) return;
  // At once: no transition runs its fade while the singer is dressed.
  thumbnailShown = 1;
  // A fade time of 0 shows it fully at once.
  thumbnail.StartFade(true, 0.0f);
}

void CMyRoom::CModule::GiveFocusBack() {
  // Undoes the hiding Input does on decide and on reset; a path that returns to Input from there
  // has to pass through here or the list stays without a cursor.
  if (ui::CUiListMenu* list = List()) list->SetCursorVisible(1);
}

bool CMyRoom::CModule::Input(ModeRecord& record) {
  owner->ProcessCamera(record);
  // With one singer START does nothing.
  if (owner->moduleSingerCount == 2 && GetPadState()->IsPressed(kPadStart)) {
    SwitchDressedSinger();
    return true;
  }
  const int32_t result = window->Update();
  ui::CUiListMenu* list = List();
  if (list != nullptr && list->GetSelected() != selectedRow) OnRowChanged(list->GetSelected(), SelectedValue(list));
  switch (result) {
    case ui::kWindowButton5:
      thumbnailShown = thumbnailShown != 0 ? 0 : 1;
      transition.Start(thumbnailShown != 0, &thumbnail, true);
      onUpdate = &CModule::Transition;
      onDraw = &CModule::DrawLines;
      break;
    case ui::kWindowCancel:
      StartClosing();
      break;
    case ui::kWindowButton6:
      if (list != nullptr) list->SetCursorVisible(0);
      // Has to be set before ResetModules first runs, since that step takes a resetMode of
      // kModuleResetNone as the end of the sequence.
      resetMode = StartModuleReset(owner->moduleSingerCount);
      ShowThumbnail();
      onUpdate = &CModule::ResetModules;
      break;
    case ui::kWindowDecide:
      if (list != nullptr) {
        list->SetCursorVisible(0);
        list->SetItemFlag(selectedRow, Window::kIconHighlight, 0);
      }
      // The save is told only about built-in modules, values 0 to kBuiltInModules - 1; an
      // extra-content row falls outside this range.
      if (selectedValue >= 0 && selectedValue < kBuiltInModules) {
        owner->save->SetNewMarkA(UnlockKind::kModules, selectedValue, 0);
      }
      ShowThumbnail();
      // The badge stays up until ConfirmWear has its answer.
      thumbnail.ShowBadge(true);
      onUpdate = &CModule::ConfirmWear;
      break;
    default:
      break;
  }
  return true;
}

// Waits for circle or cross, and circle wins when both are pressed. A cross, or a circle for a
// module that ChangeModule turns down, falls through to the common end, which gives the list its
// cursor back and returns to Input with nothing changed.
bool CMyRoom::CModule::ConfirmWear(ModeRecord& /*record*/) {
  const CPadState& pad = *GetPadState();
  const bool circle = pad.IsPressed(kPadCircle);
  if (circle) {
    GetSoundManager().PlaySe(kSeDecide, 0);
    if (ChangeModule(selectedValue, selectedRow)) {
      thumbnail.ShowBadge(false);
      onUpdate = &CModule::Changing;
      return true;
    }
  } else if (pad.IsPressed(kPadCross)) {
    GetSoundManager().PlaySe(kSeCancel, 0);
  } else {
    return false;
  }
  GiveFocusBack();
  resetMode = kModuleResetNone;
  thumbnail.ShowBadge(false);
  onUpdate = &CModule::Input;
  return true;
}

bool CMyRoom::CModule::MoveWait(ModeRecord& record) {
  if (!owner->UpdateSingerMove(move, record)) return false;
  // A switch made by the song reset goes on with the reset's next step; one made with START
  // returns to the list.
  onUpdate = resetMode != kModuleResetNone ? &CModule::ResetModules : &CModule::Input;
  return true;
}

// Carries out one table step per update until resetMode is kModuleResetNone. A step either
// switches the singer or puts on the song's module, and both can lead away through other steps
// before control comes back here.
bool CMyRoom::CModule::ResetModules(ModeRecord& /*record*/) {
  if (resetMode == kModuleResetNone) {
    GiveFocusBack();
    onUpdate = &CModule::Input;
    return true;
  }
  const ModuleResetStep& step = GetModuleResetStep(resetMode);
  // Moved on before the step is carried out, because MoveWait and EndWait return to this method
  // and would otherwise repeat the same step.
  resetMode = step.next;
  if (step.switchesSinger != 0) {
    SwitchDressedSinger();
    return true;
  }
  if (step.putsSongModule != 0) {
    const int32_t module =
        GetSongModuleFor(song.first, song.second, owner->moduleSingerCount, owner->dressFirstSinger != 0);
    // When the song names no module, or it is worn already, onUpdate stays on this method and the
    // next update goes on with the sequence. The row 0 is not looked at for a built-in module.
    if (module >= 0 && ChangeModule(module, 0)) onUpdate = &CModule::Changing;
  }
  return true;
}

// Works out the id and its character, moves the tick mark, plans and saves the pair, and starts
// the first reaction. The loading comes later, in Changing, once the reaction's decoration has
// ended.
bool CMyRoom::CModule::ChangeModule(int32_t module, int32_t row) {
  CKruSaveData& save = *owner->save;
  const int32_t count = owner->moduleSingerCount;
  const bool dressFirst = owner->dressFirstSinger != 0;
  // Null stands for the first singer. Only a duet with dressFirstSinger 0 dresses the second; with
  // a count of 1 it is the first whatever the flag says.
  dressed = count == 2 && !dressFirst ? owner->secondSinger : nullptr;
  int32_t id = module;
  int32_t character = -1;
  if (module >= 0 && module < kBuiltInModules) {
    character = ModuleSinger(module);
  } else {
    // An extra-content row: its catalogue item.
    if (FillEntryFromCatalogue(newEntry, row) == 0) return false;
    id = ExtraModuleId(GetDlcCatalogue().GetItemNumber(row));
    // This return and the one above it come before the tick mark moves or the save is written.
    if (id < 0) return false;
    character = GetEntryCharacter(newEntry);
    newRow = row;
  }
  newModule = id;
  if (DressingFirst()) {
    window->MarkWornModules(id, -1);
  } else {
    window->MarkWornModules(-1, id);
  }
  const ModuleChange change = PlanModuleChange(save, count, dressFirst, id, character);
  // Nothing has been saved or played up to here, so the singer goes on as before.
  if (change.started == 0) return false;
  // Saved before the files are loaded, so when extra content then fails to load, ExtraLoadWait has
  // to fall back in the save as well as on the singer.
  StoreModulePair(save, change.first, change.second);
  characterChanges = change.characterChanges;
  stage::CKruPvChara* singer = DressedSinger();
  // AfterLoad starts the music again once the singer is back.
  GetSoundManager().FadeOutBgm(1, kLeaveMusicFade);
  owner->cameraControl.ResetView(singer);
  if (characterChanges == 0) {
    owner->SetDecoration(kDecorationSameBefore);
    GetSoundManager().PlaySe(kSeSameBefore, 0);
    owner->cameraControl.ApplyZoom(kZoomIn);
  } else {
    if (singer != nullptr) owner->ChangeSingerMotion(*singer, kMotionOtherBefore, kMotionBlend);
    owner->SetDecoration(kDecorationOtherBefore);
    GetSoundManager().PlaySe(kSeOtherBefore, 0);
  }
  return true;
}

// Waits for the first reaction's decoration to end, so the singer is not reloaded in the middle of
// it, then picks the loading path.
bool CMyRoom::CModule::Changing(ModeRecord& /*record*/) {
  if (!owner->decoration.IsDone()) return false;
  // -1 shows no decoration, so only a change within the same character has one while loading.
  owner->SetDecoration(characterChanges != 0 ? -1 : kDecorationSameLoading);
  if (!IsExtraModule(newModule)) {
    owner->SetSingerFiles(newModule, DressingFirst(), nullptr);
    onUpdate = &CModule::LoadWait;
    return true;
  }
  // Hidden during the check as well as the load; AfterLoad shows the singer again however the
  // check ends.
  if (stage::CKruPvChara* singer = DressedSinger()) singer->SetVisible(false, false);
  onUpdate = &CModule::ExtraItemCheck;
  return true;
}

// Ends the loading of a built-in module, whether the player's choice or the fallback for one that
// failed.
bool CMyRoom::CModule::LoadWait(ModeRecord& /*record*/) {
  if (!owner->LoadSinger(DressingFirst())) return false;
  AfterLoad();
  return true;
}

bool CMyRoom::CModule::ExtraItemCheck(ModeRecord& record) {
  if (!owner->dlcCheck.CheckItem(record, newRow)) return false;
  if (!owner->dlcCheck.GetResult()) {
    // The singer keeps its files; the state closes with the notice.
    closeAfterChange = 1;
    AfterLoad();
    return true;
  }
  // Unlike a built-in module, extra content needs its catalogue entry, which ChangeModule read
  // into newEntry.
  owner->SetSingerFiles(newModule, DressingFirst(), &newEntry);
  onUpdate = &CModule::ExtraLoadWait;
  return true;
}

bool CMyRoom::CModule::ExtraLoadWait(ModeRecord& /*record*/) {
  if (!owner->LoadSinger(DressingFirst())) return false;
  if (GetKruFile().IsLoadOk()) {
    AfterLoad();
    return true;
  }
  // Remembered until the fallback is loaded and its reaction has played; EndWait then closes the
  // state.
  closeAfterChange = 1;
  const int32_t fallback = FallBackDressedModule(*owner->save, owner->moduleSingerCount, owner->dressFirstSinger != 0);
  owner->SetSingerFiles(fallback, DressingFirst(), nullptr);
  newModule = fallback;
  if (DressingFirst()) {
    window->MarkWornModules(fallback, -1);
  } else {
    window->MarkWornModules(-1, fallback);
  }
  // LoadWait, not this step again: it does not look at the load result, so a fallback is tried
  // only once.
  onUpdate = &CModule::LoadWait;
  return true;
}

// The common end of all loading paths, also when the check failed and nothing was loaded. Both
// singers of a duet are set up again, not just the dressed one, then the second reaction starts.
void CMyRoom::CModule::AfterLoad() {
  if (owner->singer != nullptr) {
    owner->singer->SetVisible(true, false);
    owner->PlaceSinger(owner->view.GetBase(), true);
    owner->AttachSingerNode(true, owner->singer);
    owner->SetSingerMotionByRank(true, 0.0f);
  }
  if (owner->moduleSingerCount == 2 && owner->secondSinger != nullptr) {
    owner->secondSinger->SetVisible(true, false);
    owner->AttachSingerNode(true, owner->secondSinger);
    owner->SetSingerMotionByRank(false, 0.0f);
    // Comes after PlaceSinger has put the first singer at the view's base, so in a duet these
    // positions are the ones that hold.
    owner->SetSingerPositions(owner->dressFirstSinger);
  }
  // Cuts off what is left of the first reaction's sound; it has to come before PlaySe below or it
  // would silence the new one too.
  GetSoundManager().StopAllSe();
  // ChangeModule faded the music out. A count of 0 takes the menu track, any song the song track.
  owner->music.PlayTrack(owner->moduleSingerCount == 0 ? kHubTrackMenu : kHubTrackSongs, -1.0f);
  if (characterChanges == 0) {
    owner->SetDecoration(kDecorationSameAfter);
    GetSoundManager().PlaySe(kSeSameAfter, 0);
  } else {
    if (stage::CKruPvChara* singer = DressedSinger()) owner->ChangeSingerMotion(*singer, kMotionOtherAfter, 0.0f);
    owner->SetDecoration(kDecorationOtherAfter);
    GetSoundManager().PlaySe(kSeOtherAfter, 0);
  }
  onUpdate = &CModule::EndWait;
}

// Waits for the second reaction, then undoes it: the zoom goes back for the same character, the
// motion returns to the ranked one for another.
bool CMyRoom::CModule::EndWait(ModeRecord& /*record*/) {
  if (!owner->decoration.IsDone()) return false;
  if (characterChanges == 0) {
    owner->cameraControl.ApplyZoom(kZoomBack);
  } else {
    owner->SetSingerMotionByRank(DressingFirst(), kMotionBlend);
  }
  owner->SetDecoration(-1);
  GiveFocusBack();
  // Tested before resetMode, so missing content ends a song reset even when steps of it are left.
  if (closeAfterChange != 0) {
    StartClosing();
  } else {
    onUpdate = resetMode == kModuleResetNone ? &CModule::Input : &CModule::ResetModules;
  }
  return true;
}

void CMyRoom::CModule::StartClosing() {
  transition.Start(false, &thumbnail, false);
  onUpdate = &CModule::Transition;
}

void CMyRoom::CModule::Finish() {
  onUpdate = nullptr;
  // The normal way out. With closeAfterChange set the notice comes first, and NoticeWait asks for
  // the same shift once it is closed.
  if (closeAfterChange == 0) {
    owner->RequestShift(kShiftModuleCategory);
    return;
  }
  // Closed ahead of Leave, which calls Close again on the same window, so a second call has to do
  // no harm.
  window->Close();
  owner->dlcCheck.OpenNotice();
  onUpdate = &CModule::NoticeWait;
}

bool CMyRoom::CModule::NoticeWait(ModeRecord& record) {
  if (!owner->dlcCheck.UpdateWindow(record)) return false;
  onUpdate = nullptr;
  owner->RequestShift(kShiftModuleCategory);
  return true;
}

}  // namespace MyRoom
