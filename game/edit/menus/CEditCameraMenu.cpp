// The camera menu's record, its frame, opening and closing, and the
// per-measure operations of the main edit screen's camera row. The top
// page is CEditCameraMenuTop.cpp's, copy, paste and delete
// CEditCameraMenuCopy.cpp's, the strip, span line and length editor
// CEditCameraMenuSpan.cpp's; each page has its own file.
#include "game/edit/menus/CEditCameraMenu.h"

#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CTovPspOsk.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// The menu's fixed sprites (set slot, frame, place, depth; anchor 1).
struct MenuSprite {
  int32_t id;
  int32_t setSlot;
  int32_t frame;
  float x, y, depth;
};
// Open creates these and the column sprites. Their ids all lie between kFirstSprite and
// kLastSprite, the range Close deletes and ShowMenuSprites switches; a sprite added outside it
// needs its own handling.
constexpr MenuSprite kFixedSprites[] = {
    {CEditCameraMenu::kPanelSprite, 3, 0, 0.0f, 194.0f, 3.1f},
    {CEditCameraMenu::kColumnCursorSprite, 0, 44, 134.0f, 230.0f, 2.8f},
    {CEditCameraMenu::kLabelSprite, 3, 10, 55.0f, 235.0f, 3.0f},
    {CEditCameraMenu::kGridSprite, 0, 34, 135.0f, 231.0f, 3.0f},
    {CEditCameraMenu::kNamePlateSprite, 3, 39, 298.0f, 55.0f, 1.0f},
};

// Columns are 26 apart: with `left` 136, column 0 is at 136 and column 7 at 318.
float ColumnX(int32_t column, float left) { return left + 26.0f * static_cast<float>(column); }

}  // namespace

// --- Making and freeing ---------------------------------------------------------

CEditCameraMenu* CEditCameraMenu::Create(CKruEditSession& session) {
  // The object is built in place in a pool block, so it has to go back through Release, which runs
  // the destructor by hand; a plain delete would not match.
  void* block = AllocateFromGamePool(sizeof(CEditCameraMenu));
  if (block == nullptr) return nullptr;
  auto* menu = new (block) CEditCameraMenu();
  menu->Init(&session, session.GetEdit(), session.GetPlayScene());
  return menu;
}

// A non-null list marks the menu as open, so Close runs first to give back sprites, list and
// keyboard. The pointer is passed by value: whoever holds it must clear its own copy.
void CEditCameraMenu::Release(CEditCameraMenu* menu) {
  if (menu == nullptr) return;
  if (menu->scrollList != nullptr) menu->Close();
  menu->~CEditCameraMenu();
  FreeToGamePool(menu);
}

int32_t CEditCameraMenu::RunInSession(CKruEditSession& session, float frameTime, int64_t absoluteTime) {
  // While a message is up no new attempt is made, so a refused creation sounds once and later
  // frames only poll the message until it has been read.
  if (session.cameraMenu == nullptr) {
    // Made on first use. Without room for it the player is refused and
    // told; the message window's own step says whether it is already up.
    if (session.messageStep == 0) {
      session.cameraMenu = Create(session);
      if (session.cameraMenu == nullptr) PlaySound(5);
    }
    if (session.cameraMenu == nullptr) {
      return session.ShowMessage({edit::GetEditText(edit::kEditTextCameraNoMemory)}) != 0 ? 1 : 0;
    }
  }
  return session.cameraMenu->Update(frameTime, absoluteTime);
}

void CEditCameraMenu::Init(CKruEditSession* owner, CKruEditData* data, play::CPlayScene* scene) {
  session = owner;
  edit = data;
  playScene = scene;
  // Without a scene the stage manager stays null, which Open checks before using it.
  stageManager = scene != nullptr ? &scene->GetStageManager() : nullptr;
  scrollList = nullptr;
  infoPanel = nullptr;
  keyboard = nullptr;
  frameTime = 0.0f;
  absoluteTime = 0;
  Reset();
}

// --- The frame -------------------------------------------------------------------

int32_t CEditCameraMenu::Update(float frameTimeNow, int64_t absoluteTimeNow) {
  frameTime = frameTimeNow;
  absoluteTime = absoluteTimeNow;
  // Answering 1 hands the screen straight back when there is no session or edit to work on.
  if (session == nullptr || edit == nullptr) return 1;
  if (openRefused != 0) {
    // No list could be made: the player reads why, then the grid comes back.
    if (session->ShowMessage({edit::GetEditText(edit::kEditTextCameraNoMemory)}) == 0) return 0;
    openRefused = 0;
    return 1;
  }
  switch (state) {
    case kStateOpen:
      Open();
      break;
    case kStateTop:
      UpdateTopPage();
      break;
    case kStateCamera:
      UpdateCameraPage();
      break;
    case kStateStage:
      UpdateStagePage();
      break;
    case kStateEffect:
      UpdateEffectPage();
      break;
    case kStateText:
      UpdateTextPage();
      break;
    default:
      break;
  }
  // Open has just failed: the state is still kStateOpen and nothing was made, so the rest of the
  // frame is skipped and the next call shows the message.
  if (openRefused != 0) return 0;
  // This comes after the page's step, so the cursor is read where this frame left it. A singer
  // that is absent, or whose value at the cursor is 0, is passed over.
  for (int32_t singer = 0; singer < 2; ++singer) {
    stage::CKruPvChara* chara = edit->GetSinger(singer);
    uint8_t on = 0;
    if (chara != nullptr && edit->GetSingerValueAtCursor(singer, &on) && on != 0) {
      chara->UpdateProximityVisibility(edit->GetSingerCostumeFlag(singer) != 0);
    }
  }
  if (pageStep == kStepRun && scrollList != nullptr) scrollList->Update(frameTime);
  // A choice made here may close the menu. Both states are then kStateOpen, so neither test below
  // applies, 0 is answered and the next frame opens it again.
  if (playMenuOpen != 0) PollPlayMenu();
  if (state == kStateClose) {
    Close();
    return 1;
  }
  // A page change takes effect here, after the old page's last step: its sprites are hidden and
  // its rows cleared before the new page first runs. Opening passes through here too, going from
  // -3 to -1.
  if (state != previousState) {
    previousState = state;
    ShowMenuSprites(false);
    if (scrollList != nullptr) scrollList->Clear();
  }
  return 0;
}

// Polled each frame while the play menu is open. Answer 2 dismisses it, 0 and 1 are passed on to
// the test play, and any other value leaves it open for the next frame.
void CEditCameraMenu::PollPlayMenu() {
  const int32_t choice = session->ShowPlayMenu();
  if (choice == 2) {
    playMenuOpen = 0;
    return;
  }
  if (choice != 0 && choice != 1) return;
  // The menu reopens where it was once the test play is over.
  const int32_t keptColumn = column;
  const int32_t keptPosition = scrollList != nullptr ? scrollList->GetSelection() : topPosition;
  Close();
  session->StartTestPlay(CKruEditSession::kResumeCamera, choice);
  // Restored only after Close, whose Reset sets both to 0. Open later limits the column to the
  // measure.
  column = keptColumn;
  topPosition = keptPosition;
}

// --- Opening and closing -------------------------------------------------------------

void CEditCameraMenu::Open() {
  // The list first: without it nothing is made and the player is told.
  scrollList = CEditScrollList::Create();
  if (scrollList == nullptr) {
    PlaySound(5);
    openRefused = 1;
    return;
  }
  SetupController();
  session->SetHelpCounterMode(CKruEditSession::kCounterEvents);
  for (const MenuSprite& s : kFixedSprites)
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 1, s.x, s.y, s.depth);
  for (int32_t i = 0; i < kColumns; ++i) {
    Sprites().CreateSprite(kGroup, 0, kHeadSprites + i, 24, 1, ColumnX(i, 136.0f), 221.0f, 3.0f);
    Sprites().CreateSprite(kGroup, 0, kSlotNumberSprites + i, 25 + i, 1, ColumnX(i, 136.0f), 221.0f, 2.9f);
    Sprites().CreateSprite(kGroup, 0, kMarkSprites + i, 41, 1, ColumnX(i, 135.0f), 231.0f, 2.9f);
  }
  DrawMeasureBar(session, 0);
  ShowMenuSprites(false);
  // The stage, the singers and the camera as they are at the cursor.
  const int32_t slots = SlotsInCursorMeasure();
  // A column kept from before may lie past this measure: with 6 slots, column 7 becomes 5. The
  // cursor is set from it before the events are applied, since they are taken at the cursor.
  if (column >= slots) column = slots - 1;
  edit->SetCursorSlot(column);
  session->ResetPlayback();
  session->ApplyEventsAtCursor(true, true, true, true, true, false);
  if (stageManager != nullptr) stageManager->SetVisible(true);
  // Packs the used stage slots to the front, so a list row differs from a slot number: entries in
  // slots 0, 2 and 5 give rows 0, 1 and 2. The effects below are packed the same way.
  stageCount = 0;
  for (int32_t slot = 0; slot < kStageListSize; ++slot) {
    if (edit->GetStageEntry(slot) != nullptr) stageList[stageCount++] = slot;
  }
  effectCount = 0;
  for (int32_t slot = 0; slot < kEffectListSize; ++slot) {
    if (edit->GetEffectEntry(slot) != nullptr) effectList[effectCount++] = slot;
  }
  pageStep = kStepEnter;
  state = kStateTop;
}

// Undoes Open and leaves the record ready for another one. The music is stopped before Reset,
// because Reset clears the flag StopMusic looks at.
void CEditCameraMenu::Close() {
  StopMusic();
  if (keyboard != nullptr) {
    keyboard->~CTovPspOsk();
    FreeToGamePool(keyboard);
    keyboard = nullptr;
  }
  Reset();
  session->HideHelpPanel();
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
  // The effect page's speed sprites, 61 to 63, lie past kLastSprite, so the loop above misses
  // them.
  for (int32_t id = kSpeedPanelSprite; id <= kSpeedRightSprite; ++id) Sprites().DeleteSprite(kGroup, id);
  for (int32_t rect = 0; rect <= 2; ++rect) ui::CUiContext::RemoveRect(rect);
  if (scrollList != nullptr) {
    scrollList->Destroy(true);
    // Release reads this pointer as the sign of an open menu, so it must be null once the list is
    // destroyed.
    scrollList = nullptr;
  }
  FreeMeasureBar();
}

// Puts the working fields back to their starting values but leaves the session, edit, scene, list
// and keyboard pointers alone; Close frees the last two itself. Equal states make the next Update
// open the menu without seeing a page change.
void CEditCameraMenu::Reset() {
  column = 0;
  state = previousState = kStateOpen;
  pageStep = kStepEnter;
  topPosition = 0;
  startMeasure = startSlot = 0;
  heldTime = 0.0f;
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  editMode = previewPlaying = playMenuOpen = spanLineShown = eventExisted = 0;
  blinkAlpha = 255;
  blinkDirection = 0;
  // The question has to be kAskNone, because 0 is kAskKeep, a real question.
  confirm = ConfirmDialog{0, kAskNone, 0, 0};
  clipboard = Clipboard{};
  ResetCameraPage();
  ResetTextPage();
  stageCount = effectCount = 0;
  currentStage = 0;
  currentEffect = 0;
  effectSpeed = 0;
  speedChanged = restartHeldBack = 0;
}

void CEditCameraMenu::ShowMenuSprites(bool on) {
  const uint8_t v = on ? 1 : 0;
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().SetVisible(kGroup, id, v);
  if (on) {
    // Columns past the measure keep their number hidden.
    const int32_t slots = SlotsInCursorMeasure();
    // The loop above has just shown all eight numbers, so the surplus ones are hidden again: in a
    // measure of 6 slots, columns 6 and 7.
    for (int32_t i = slots; i < kColumns; ++i) Sprites().SetVisible(kGroup, kSlotNumberSprites + i, 0);
  }
  ShowMeasureBar(v);
}

// --- What the pages share -------------------------------------------------------------

int32_t CEditCameraMenu::SlotsInCursorMeasure() const { return edit->SlotsInMeasure(edit->GetCursorMeasure()); }

int32_t CEditCameraMenu::SlotsToNextEvent(int32_t kind) const { return edit->SlotsToNextEvent(kind); }

void CEditCameraMenu::ToggleMusic() {
  // The session's flag decides, not the menu's own, so music already playing in the session is
  // stopped rather than started a second time.
  if (session->previewPlaying != 0) {
    StopMusic();
    return;
  }
  session->PlayPreviewMusic(edit->GetCursorAbsoluteSlot(), 1, -1);
  previewPlaying = 1;
}

void CEditCameraMenu::StopMusic() {
  // Either flag is enough to stop the music; with both at 0 the session is not called.
  if (previewPlaying != 0 || session->previewPlaying != 0) session->StopPreviewMusic();
  previewPlaying = 0;
}

// Turns a stage slot back into its list row: with slots 0, 2 and 5 listed, slot 5 gives 2. An
// absent slot gives 0 just as the first row does, so the result does not prove the slot is listed.
int32_t CEditCameraMenu::FindStagePosition(int32_t stageSlot) const {
  for (int32_t i = 0; i < stageCount; ++i) {
    if (stageList[i] == stageSlot) return i;
  }
  return 0;
}

int32_t CEditCameraMenu::FindEffectPosition(int32_t effectSlot) const {
  for (int32_t i = 0; i < effectCount; ++i) {
    if (effectList[i] == effectSlot) return i;
  }
  return 0;
}

// --- The main edit screen's camera row ------------------------------------------------------

bool CEditCameraMenu::HasEventsInMeasure(const CKruEditData& edit, int32_t measure) {
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  // Slots here are absolute: a measure starting at 16 with 8 slots is searched from 16 to 23.
  for (int32_t slot = first; slot < first + slots; ++slot) {
    if (edit.GetEventList()->HasAnyInPlane(slot, kEventCamera) != 0) return true;
  }
  return false;
}

int32_t CEditCameraMenu::ClearEventsInMeasure(CKruEditData& edit, int32_t measure) {
  const int32_t cursor = edit.GetCursorMeasure();
  const int32_t slots = edit.SlotsInMeasure(measure);
  // RemoveCategoryEvent works only at the cursor, so the cursor visits each slot of the measure in
  // turn; its own measure was saved above and is put back at the end.
  edit.SetCursorMeasure(measure);
  for (int32_t slot = 0; slot < slots; ++slot) {
    edit.SetCursorSlot(slot);
    for (int32_t item = 0; item < kItems; ++item) RemoveCategoryEvent(edit, item);
  }
  edit.SetCursorMeasure(cursor);
  return 1;
}

int32_t CEditCameraMenu::RemoveCategoryEvent(CKruEditData& edit, int32_t item) {
  // The range is checked before `item` indexes the kind table, where item 2, for example, gives
  // kind 22.
  if (item < 0 || item >= kItems) return 0;
  const int32_t kind = kCategoryKinds[item];
  const int32_t slot = edit.GetCursorAbsoluteSlot();
  CKruEditEventList* events = edit.GetEventList();
  if (events->HasEvent(slot, kind) == 0) return 0;
  // Tested before slot 0, so a text line at the very start is removed like any other instead of
  // being replaced by a default.
  if (kind == kEventText) return edit.RemoveTextAtCursor();
  // The song's first slot keeps a camera, stage set and effect event: removing one there writes
  // its default in its place.
  if (slot == 0) {
    edit.PutDefaultEvent(kind);
    return 1;
  }
  return events->Remove(kind, slot);
}
