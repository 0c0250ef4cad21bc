// The singer action menu's record and its frame: making and freeing it,
// the state machine, the reset and the closing; the rules on the event
// list at the cursor that the top page and the pages share; and the
// per-measure operations of the main edit screen's singer row.
#include "game/edit/singer/CEditCharaMenu.h"

#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kLastMeasure = 599;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Guards each lookup in kItemKinds, which has two singer rows of kItems entries.
bool ValidItem(int32_t singer, int32_t item) {
  return singer >= 0 && singer <= 1 && item >= 0 && item < CEditCharaMenu::kItems;
}

}  // namespace

// --- Rules on the event list at the cursor --------------------------------------

int32_t CEditCharaMenu::GetItemKind(int32_t singer, int32_t item) {
  return ValidItem(singer, item) ? kItemKinds[singer][item] : -1;
}

// An invalid singer or item gives kind -1, which stops here before the event list is asked.
bool CEditCharaMenu::HasItemEvent(const CKruEditData& edit, int32_t singer, int32_t item) {
  const int32_t kind = GetItemKind(singer, item);
  return kind >= 0 && edit.GetEventList()->HasEvent(edit.GetCursorAbsoluteSlot(), kind) != 0;
}

int32_t CEditCharaMenu::GetItemLength(int32_t singer, int32_t item) {
  const int32_t kind = GetItemKind(singer, item);
  return kind >= 0 ? CKruEditEventList::KindLength(kind) : 0;
}

bool CEditCharaMenu::HasRoomForItem(const CKruEditData& edit, int32_t singer, int32_t item) {
  return ValidItem(singer, item) && edit.GetFreeEventWords() >= GetItemLength(singer, item);
}

bool CEditCharaMenu::IsInsideOtherSpan(const CKruEditData& edit, int32_t singer, int32_t item) {
  if (item != kItemMove && item != kItemEyePreset) return false;
  // An event of its own at the cursor wins over an earlier span, so the item can still be edited
  // there.
  if (HasItemEvent(edit, singer, item)) return false;
  const int32_t measure = edit.GetCursorMeasure();
  const int32_t slot = edit.GetCursorSlot();
  return item == kItemMove ? edit.IsInMoveSpan(singer, measure, slot) : edit.IsInSettingSpan(singer, measure, slot);
}

// The edit's one rule; the measure settings offer 2/4 to 4/4 only, so a
// 2-slot measure comes from an imported edit alone.
int32_t CEditCharaMenu::SlotsInMeasure(const CKruEditData& edit, int32_t measure) {
  return edit.SlotsInMeasure(measure);
}

int32_t CEditCharaMenu::SlotsInCursorMeasure(const CKruEditData& edit) {
  return edit.SlotsInMeasure(edit.GetCursorMeasure());
}

// Reads up to 600 entries without a length check, so the table must hold at least that many.
int32_t CEditCharaMenu::FindIndex600(const int32_t* table, int32_t key) {
  for (int32_t i = 0; i < 600; ++i) {
    if (table[i] == key) return i;
  }
  return -1;
}

// Works at the cursor only; callers that want another slot move the cursor first, as
// ClearSingerEventsInMeasure does. For singer 1 and item 6 the kind looked up is 19.
int32_t CEditCharaMenu::RemoveItemEvent(CKruEditData& edit, int32_t singer, int32_t item) {
  if (!ValidItem(singer, item)) return 0;
  const int32_t kind = kItemKinds[singer][item];
  const int32_t slot = edit.GetCursorAbsoluteSlot();
  CKruEditEventList* events = edit.GetEventList();
  if (events->HasEvent(slot, kind) == 0) return 0;
  if (slot == 0) {
    // The first slot never goes without an event of the kind.
    edit.PutDefaultEvent(kind);
    return 1;
  }
  return events->Remove(kind, slot);
}

// --- The main edit screen's singer row --------------------------------------------

bool CEditCharaMenu::HasSingerEventsInMeasure(const CKruEditData& edit, int32_t measure) {
  // Module -1 means that singer slot is empty. Its events are then ignored here, although
  // ClearSingerEventsInMeasure still removes them.
  const int32_t singers = edit.GetSingerModule(1) != -1 ? 2 : 1;
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t slot = first; slot < first + slots; ++slot) {
    for (int32_t singer = 0; singer < singers; ++singer) {
      for (int32_t kind : kItemKinds[singer]) {
        if (edit.GetEventList()->HasEvent(slot, kind) != 0) return true;
      }
    }
  }
  return false;
}

// Walks the edit's cursor over the measure, since RemoveItemEvent has no slot parameter. Both
// singer slots are cleared whether or not a second singer is set. At absolute slot 0 the events
// found are replaced by their defaults, so HasSingerEventsInMeasure can still be true for the
// first measure afterwards.
int32_t CEditCharaMenu::ClearSingerEventsInMeasure(CKruEditData& edit, int32_t measure) {
  // The menu's order of removal.
  static constexpr int32_t kOrder[kItems] = {8, 1, 2, 3, 4, 5, 6, 7, 0, 9};
  // Kept so that the cursor measure can be put back once the walk is done.
  const int32_t cursor = edit.GetCursorMeasure();
  const int32_t slots = edit.SlotsInMeasure(measure);
  edit.SetCursorMeasure(measure);
  for (int32_t singer = 0; singer < 2; ++singer) {
    for (int32_t slot = 0; slot < slots; ++slot) {
      edit.SetCursorSlot(slot);
      for (int32_t item : kOrder) RemoveItemEvent(edit, singer, item);
    }
  }
  edit.SetCursorMeasure(cursor);
  return 1;
}

// --- Making and freeing --------------------------------------------------------------

CEditCharaMenu* CEditCharaMenu::Create(CKruEditSession& session) {
  // The record is built in pool memory with placement new, so it must go back through Release,
  // which runs the destructor itself; a plain delete would hand the block to the wrong allocator.
  void* block = AllocateFromGamePool(sizeof(CEditCharaMenu));
  if (block == nullptr) return nullptr;
  auto* menu = new (block) CEditCharaMenu();
  menu->Init(&session, session.GetEdit(), session.GetPlayScene());
  return menu;
}

void CEditCharaMenu::Release(CEditCharaMenu* menu) {
  if (menu == nullptr) return;
  // A scroll list exists only while the menu is open, so it tells whether sprites, rectangles and
  // the list still have to be taken down before the block is freed.
  if (menu->scrollList != nullptr) menu->Close();
  menu->~CEditCharaMenu();
  FreeToGamePool(menu);
}

// The menu is made once and stays with the session after it closes. Close leaves the state at
// kStateOpen, so the next call here opens the same record again.
int32_t CEditCharaMenu::RunInSession(CKruEditSession& session, float frameTimeNow, int64_t absoluteTimeNow) {
  if (session.charaMenu == nullptr) {
    session.charaMenu = Create(session);
    if (session.charaMenu == nullptr) {
      // Without room for the menu the player stays on the grid.
      PlaySound(5);
      return 1;
    }
  }
  return session.charaMenu->Update(frameTimeNow, absoluteTimeNow);
}

// The pointers are set before Reset, which reads the edit's text ids. currentSinger is set here
// and not in Reset, so the chosen singer survives closing and reopening the menu.
void CEditCharaMenu::Init(CKruEditSession* owner, CKruEditData* editData, play::CPlayScene* scene) {
  session = owner;
  edit = editData;
  playScene = scene;
  stageManager = scene != nullptr ? &scene->GetStageManager() : nullptr;
  scrollList = nullptr;
  mapPanel = nullptr;
  currentSinger = 0;
  Reset();
}

// --- The frame ---------------------------------------------------------------------------

int32_t CEditCharaMenu::Update(float frameTimeNow, int64_t absoluteTimeNow) {
  frameTime = frameTimeNow;
  absoluteTime = absoluteTimeNow;
  // Set before the page runs, so that a page can clear it for this frame only; the proximity loop
  // below reads it.
  refreshBoth = 1;
  // Without an owner or an edit it answers closed at once, and nothing is torn down.
  if (session == nullptr || edit == nullptr) return 1;
  // States 0 to 9 are the item numbers themselves. kStateClose has no case here and is dealt with
  // after the page work.
  switch (state) {
    case kStateOpen:
      OpenTop();
      break;
    case kStateTop:
      UpdateTop();
      break;
    case kItemMove:
      UpdateMoveGroup();
      break;
    case kItemMotion:
      UpdateMotionGroup();
      break;
    case kItemHandItems:
      UpdateHandItemPage();
      break;
    case kItemExpression:
      UpdateExpressionPage();
      break;
    case kItemExtraModel:
      UpdateExtraModelPage();
      break;
    case kItemMouthShape:
      UpdateMouthShapePage();
      break;
    case kItemEyePreset:
      UpdateSettingGroup();
      break;
    case kItemAutoFace:
      UpdateAutoFacePage();
      break;
    case kItemOnOff:
      UpdateOnOffPage();
      break;
    case kItemShown:
      UpdateShownPage();
      break;
    default:
      break;
  }
  // The opening found no memory for its list: the menu has closed.
  if (state == kStateOpen) return scrollList == nullptr ? 1 : 0;
  // Proximity: the menu does the session's work while it is open; a page
  // that places the current singer itself leaves it out.
  for (int32_t singer = 0; singer < 2; ++singer) {
    // With refreshBoth cleared, only the singer that is not current is updated.
    if (refreshBoth == 0 && singer == currentSinger) continue;
    stage::CKruPvChara* chara = edit->GetSinger(singer);
    uint8_t on = 0;
    // `on` stays 0 when the edit has no value at the cursor, so such a singer is left alone.
    if (chara != nullptr && edit->GetSingerValueAtCursor(singer, &on) && on != 0) {
      chara->UpdateProximityVisibility(edit->GetSingerCostumeFlag(singer) != 0);
    }
  }
  // The list moves only in the run step, not while a page is being built, settling or torn down.
  if (pageStep == 2 && scrollList != nullptr) scrollList->Update(frameTime);
  if (playMenuOpen != 0) {
    PollPlayMenu();
    // A test play has closed the menu.
    if (state == kStateOpen) return 0;
  }
  // Close resets the state to kStateOpen, so the answer 1 has to be given here; a caller that went
  // on calling Update would open the menu again.
  if (state == kStateClose) {
    Close();
    return 1;
  }
  // Compared after the page has run, so a page that changes the state has its sprites hidden and
  // its list emptied in the same frame, and the next state begins on a clean screen in the
  // following one.
  if (state != previousState) {
    previousState = state;
    ShowMenuSprites(false);
    if (scrollList != nullptr) scrollList->Clear();
  }
  return 0;
}

void CEditCharaMenu::PollPlayMenu() {
  const int32_t choice = session->ShowPlayMenu();
  // Choice 2 only puts the play menu away. Choices 0 and 1 start a test play, and any other value
  // leaves playMenuOpen set, so the menu is polled again next frame.
  if (choice == 2) {
    playMenuOpen = 0;
    return;
  }
  if (choice != 0 && choice != 1) return;
  // Slot and list position are read before Close, which zeroes column and topPosition and destroys
  // the list; they are written back after the test play has been started.
  const int32_t slot = edit->GetCursorSlot();
  const int32_t position = scrollList != nullptr ? scrollList->GetSelection() : topPosition;
  Close();
  session->StartTestPlay(CKruEditSession::kResumeSinger, choice);
  // The menu reopens where it was after the play.
  column = slot;
  topPosition = position;
}

// --- Reset and close ---------------------------------------------------------------------

void CEditCharaMenu::Reset() {
  column = 0;
  // kStateOpen stands for both "closed" and "about to open"; the next Update acts on it by calling
  // OpenTop.
  state = previousState = kStateOpen;
  pageStep = 0;
  topPosition = 0;
  savedMeasure = savedSlot = 0;
  spareWord = 0;
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  editMode = previewPlaying = playMenuOpen = valueLineShown = 0;
  blinkAlpha = 255;
  blinkDirection = 0;
  refreshBoth = 0;
  helpText[0] = '\0';
  motionSlotCount = 0;
  handItemCount = 0;
  confirmRunning = 0;
  confirmQuestion = 3;
  confirmStep = 0;
  confirmAnswer = 0;
  clipFilled = 0;
  clipSpan = clipKind = clipItem = clipMeasure = clipSlot = 0;
  ResetMoveGroup();
  ResetMotionGroup();
  ResetSettingGroup();
  for (int32_t singer = 0; singer < 2; ++singer) {
    listPosition[singer] = 0;
    moveEventPresent[singer] = 0;
    onOff[singer] = 0;
    handItem[singer] = 0;
    expression[singer] = 0;
    extraModel[singer] = 0;
    mouthShape[singer] = 0;
    autoFace[singer] = 0;
    shown[singer] = 0;
  }
  text[0] = '\0';
  // The first entry of textIds that holds -1, or -1 when no entry does.
  textLine = edit != nullptr ? FindIndex600(edit->GetEventList()->textIds, -1) : 0;
  textSpan = 1;
  textColour = 0;
  textFlag = 0;
}

// The group resets touch only the record; the groups' own files release
// what their pages made before leaving.
void CEditCharaMenu::ResetMoveGroup() {
  // The previous sub-state is set to the same value as the current one, so the two start out
  // equal, as state and previousState do in Reset.
  moveSubState = movePreviousSubState = -3;
  moveListPosition = 0;
  viewTab = 0;
  editorMode = 0;
  // Reset clears these timers and valueLineShown as well; they are repeated because this method
  // also runs by itself when the group is left.
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  targetSubState = targetPreviousSubState = -1;
  otherSingerPosition = {0.0f, 0.0f, 0.0f};
  valueLineShown = 0;
  topViewHeight = 31.0f;
  walkPreviewTime = 0.0f;
  for (int32_t singer = 0; singer < 2; ++singer) {
    // A fresh record and not a zero fill, because its target has to be 0xffff for no preset.
    moveWorking[singer] = PlacementRecord{};
    moveEntered[singer] = PlacementRecord{};
    moveAtOpen[singer] = PlacementRecord{};
    moveMaxSpan[singer] = 0;
    motionPreview[singer] = 0;
    moveChanged[singer] = 0;
  }
}

void CEditCharaMenu::ResetMotionGroup() {
  // Starts at the group's opening step, so entering the group again builds it from the beginning.
  motionSubState = motionPreviousSubState = -3;
  motionListPosition = 0;
  motionPreviewRunning = 0;
  motionPreviewStep = 0;
  motionPreviewEnd = 0;
  for (int32_t singer = 0; singer < 2; ++singer) {
    motionWorking[singer] = MotionRecord{};
    motionSaved[singer] = MotionRecord{};
    motionStartDrawn[singer] = 0;
    motionVisited[singer] = 0;
  }
}

void CEditCharaMenu::ResetSettingGroup() {
  settingSubState = settingPreviousSubState = -3;
  settingListPosition = 0;
  // The preset pages keep a sub-state of their own inside the group, which starts at -1 and not at
  // -3.
  presetPageSubState = presetPagePreviousSubState = -1;
  for (int32_t singer = 0; singer < 2; ++singer) {
    settingWorking[singer] = SettingPair{};
    settingSaved[singer] = SettingPair{};
    settingOpening[singer] = SettingPair{};
    settingMaxSpan[singer] = 0;
    settingVisited[singer] = 0;
  }
}

// Needs a session. Reset runs first but leaves the pointers alone, so the scroll list is still
// there to be destroyed below.
void CEditCharaMenu::Close() {
  Reset();
  session->HideHelpPanel();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Covers the menu's whole sprite range including its last number; a sprite given a number above
  // kLastMenuSprite is not deleted here and has to be removed by the page that made it.
  for (int32_t id = kPanelSprite; id <= kLastMenuSprite; ++id) sprites.DeleteSprite(kGroup, id);
  for (int32_t n = 0; n < 3; ++n) ui::CUiContext::RemoveRect(n);
  if (scrollList != nullptr) {
    scrollList->Destroy(true);
    // The null pointer marks the menu as closed: Release then skips Close, and Update takes it as
    // a failed opening if OpenTop leaves it null.
    scrollList = nullptr;
  }
  session->SetSingerProximityCheck(true);
  FreeMeasureBar();
}

// Asks for the singer object itself, while HasSingerEventsInMeasure goes by the module set in the
// edit.
bool CEditCharaMenu::HasSecondSinger() const { return edit != nullptr && edit->GetSinger(1) != nullptr; }
