// The measure menu's record, its frame, opening and closing, the measure
// stepping its pages share, and the top page. The tempo page is
// CEditMeasureMenuTempo.cpp's, the marks and recording pages
// CEditMeasureMenuMarks.cpp's.
#include "game/edit/menus/CEditMeasureMenu.h"

#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kFirstSprite = 32;
constexpr int32_t kLastSprite = 59;
constexpr int32_t kSlotCursor = 34;
constexpr int32_t kFirstArrow = 35;
constexpr int32_t kFirstCross = 40;
constexpr int32_t kFirstMark = 44;
constexpr int32_t kFirstCell = 52;
constexpr int32_t kSlots = 8;

// Sprites of the menu, made when it opens (set slot, frame, place, depth;
// anchor 1). The slot cursor, arrows and crosses start hidden.
struct MenuSprite {
  int32_t id;
  int32_t setSlot;
  int32_t frame;
  float x, y, depth;
  bool hidden;
};
constexpr MenuSprite kFixedSprites[] = {
    {32, 3, 0, 0.0f, 194.0f, 4.0f, false},     // panel
    {33, 3, 7, 55.0f, 235.0f, 3.0f, false},    // label
    {34, 0, 24, 136.0f, 221.0f, 2.5f, true},   // the marks page's slot cursor
    {35, 0, 46, 79.0f, 71.0f, 1.0f, true},     // tempo arrows
    {36, 0, 46, 122.0f, 71.0f, 1.0f, true},    //
    {37, 0, 46, 79.0f, 91.0f, 1.0f, true},     // signature arrows
    {38, 0, 46, 122.0f, 91.0f, 1.0f, true},    //
    {39, 0, 34, 135.0f, 231.0f, 3.0f, false},  // bar frame
};

// Slots are 26 apart: slot 4 from a left edge of 135 lies at 135 + 104 = 239.
float SlotX(int32_t slot, float left) { return left + 26.0f * static_cast<float>(slot); }

constexpr int32_t kSoundMoved = 2;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;
constexpr int32_t kSoundRefused = 5;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void ShowTopBanner(CKruEditSession& session) { session.ShowNoticeBanner({51, 89, 33, 2, 11}); }

}  // namespace

// --- Making and freeing ------------------------------------------------------

CEditMeasureMenu* CEditMeasureMenu::Create(CKruEditSession& session) {
  void* block = AllocateFromGamePool(sizeof(CEditMeasureMenu));
  if (block == nullptr) return nullptr;
  // The pool gives raw memory, so the object is built in place. Release has to mirror this with an
  // explicit destructor call before it hands the block back.
  auto* menu = new (block) CEditMeasureMenu();
  menu->Init(&session, session.GetEdit(), session.GetPlayScene(), session.noteMenu);
  return menu;
}

// Takes the pointer by value, so the caller must clear its own copy, such as the session's
// measureMenu.
void CEditMeasureMenu::Release(CEditMeasureMenu* menu) {
  if (menu == nullptr) return;
  // A scroll list exists only between Open and Close, so it serves as the sign that sprites and
  // the sound bank still have to be freed.
  if (menu->scrollList != nullptr) menu->Close();
  menu->~CEditMeasureMenu();
  FreeToGamePool(menu);
}

int32_t CEditMeasureMenu::RunInSession(CKruEditSession& session, float frameTime) {
  if (session.measureMenu == nullptr) {
    // Made on first use. Without room for it the player is refused and
    // told; the message window's own step says whether it is already up.
    if (session.messageStep == 0) {
      // Creation is tried only while no message is up. Otherwise each frame of the message would
      // try again and repeat the refusal sound.
      session.measureMenu = Create(session);
      if (session.measureMenu == nullptr) PlaySound(kSoundRefused);
    }
    if (session.measureMenu == nullptr) {
      return session.ShowMessage({edit::GetEditText(edit::kEditTextMeasureNoMemory)}) != 0 ? 1 : 0;
    }
  }
  return session.measureMenu->Update(frameTime);
}

void CEditMeasureMenu::Init(CKruEditSession* owner, CKruEditData* data, play::CPlayScene* scene, CEditNoteMenu* notes) {
  session = owner;
  edit = data;
  playScene = scene;
  noteMenu = notes;
  state = kOpenFresh;
}

// --- The frame ------------------------------------------------------------------

int32_t CEditMeasureMenu::Update(float frameTimeNow) {
  frameTime = frameTimeNow;
  // Without a session or edit data nothing can run, so it answers 1 at once and the caller takes
  // the screen back.
  if (session == nullptr || edit == nullptr) return 1;
  if (state != kOpenFresh && state != kClose && state != kRefused) {
    // The recording pages keep the cursor on measure 1 or later.
    const bool recording = state == kRecordList || state == kRecordQuestion;
    DrawMeasureNumber(session, recording ? 1 : -1, 0);
  }
  switch (state) {
    case kOpenFresh:
    case kOpenKept:
      Open(state == kOpenKept);
      break;
    case kTopOpen:
      OpenTopPage();
      break;
    case kTop:
      RunTopPage();
      break;
    case kTempoOpen:
      OpenTempoPage();
      break;
    case kTempo:
      RunTempoPage();
      break;
    case kTempoQuestion:
      AskTempo();
      break;
    case kMarksOpen:
      OpenMarksPage();
      break;
    case kMarks:
      RunMarksPage();
      break;
    case kRecordListOpen:
      OpenRecordList();
      break;
    case kRecordList:
      RunRecordList();
      break;
    case kRecordQuestion:
      AskRecording();
      break;
    case kRetime:
      Retime();
      break;
    case kRefused:
      RunRefusal();
      // RunRefusal goes to kOpenFresh once the message has been read, so that frame answers 1 and
      // the earlier ones 0.
      return state == kOpenFresh ? 1 : 0;
    case kClose:
    default:
      Close();
      return 1;
  }
  // The menu has closed for a recording (its sprites are gone) or could
  // not open.
  if (state == kOpenKept || state == kOpenFresh || state == kRefused) return 0;
  // Drawn after the page's step, so the time and marks already show a cursor or mark changed in
  // this frame.
  DrawTimeDisplay(session, edit->GetCursorMeasure(), edit->GetCursorSlot(), 1, 1, 268, 202);
  ShowMarks();
  return 0;
}

// --- Opening and closing ----------------------------------------------------------

void CEditMeasureMenu::Open(bool keepSelection) {
  // A fresh opening starts on the first item; after a recording topSelection still holds the item
  // it was started from.
  if (!keepSelection) topSelection = 0;
  ApplyStage();
  // The list first: without it nothing is made and the player is told.
  scrollList = CEditScrollList::Create();
  if (scrollList == nullptr) {
    PlaySound(kSoundRefused);
    state = kRefused;
    return;
  }
  CreateSprites();
  DrawMeasureBar(session, 0);
  // Must come before ShowCells, which is given the edited signature read here.
  ReadTempoAtCursor();
  FormatTexts();
  ShowCells(editedSignature);
  ShowTopBanner(*session);
  // Paired with the unload in Close.
  GetSoundManager().LoadSeBank(kMetronomeBank);
  state = kTopOpen;
}

void CEditMeasureMenu::RunRefusal() {
  // Back to kOpenFresh rather than kClose: nothing was made, so there is nothing to free, and the
  // next Update tries to open again.
  if (session->ShowMessage({edit::GetEditText(edit::kEditTextMeasureNoMemory)}) != 0) state = kOpenFresh;
}

// Undoes Open but keeps the menu object, so it can be opened again. It always ends in kOpenFresh;
// a caller that wants another state, as AskRecording does, must set it afterwards.
void CEditMeasureMenu::Close() {
  DeleteSprites();
  FreeMeasureBar();
  GetSoundManager().UnloadSeBank(kMetronomeBank, 0);
  if (scrollList != nullptr) {
    scrollList->Destroy(true);
    // Cleared so that a later Release does not close the menu a second time.
    scrollList = nullptr;
  }
  session->HideHelpPanel();
  StopMusic();
  metronomeOn = 0;
  state = kOpenFresh;
}

void CEditMeasureMenu::CreateSprites() {
  for (const MenuSprite& s : kFixedSprites) {
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 1, s.x, s.y, s.depth);
    if (s.hidden) Sprites().SetVisible(kGroup, s.id, 0);
  }
  // Both arrows of a pair use the same frame. Ids 36 and 38, the ones at x 122, are turned round
  // to point the other way.
  Sprites().SetRotation(kGroup, kFirstArrow + 1, 180.0f);
  Sprites().SetRotation(kGroup, kFirstArrow + 3, 180.0f);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t id = kFirstCross + i;
    // Only slots 4 to 7 can lie past a measure's end, so four crosses are enough, at x 239 to 317.
    // They stay hidden until ShowCells asks for them.
    Sprites().CreateSprite(kGroup, 0, id, 41, 1, SlotX(4 + i, 135.0f), 231.0f, 2.0f);
    Sprites().SetVisible(kGroup, id, 0);
  }
  for (int32_t i = 0; i < kSlots; ++i) {
    // Each slot has two sprites at one place: a mark, which shares frame 24 and is tinted by
    // ShowMarks, and a cell with its own frame from 25 to 32. Their depths keep them in separate
    // layers.
    Sprites().CreateSprite(kGroup, 0, kFirstMark + i, 24, 1, SlotX(i, 136.0f), 221.0f, 3.0f);
    Sprites().CreateSprite(kGroup, 0, kFirstCell + i, 25 + i, 1, SlotX(i, 136.0f), 221.0f, 2.5f);
  }
  shownSlot = -1;
  ShowMarks();
}

void CEditMeasureMenu::DeleteSprites() {
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
}

// Turns the two bit masks into visibility. Bit 5 of cells is sprite 57 for slot 5, while bit 1 of
// crosses is sprite 41 over that same slot, because crosses count from slot 4.
void CEditMeasureMenu::ShowCells(int32_t signature) {
  const CellMask mask = CellsFor(signature);
  for (int32_t i = 0; i < kSlots; ++i) Sprites().SetVisible(kGroup, kFirstCell + i, (mask.cells >> i) & 1u);
  for (int32_t i = 0; i < 4; ++i) Sprites().SetVisible(kGroup, kFirstCross + i, (mask.crosses >> i) & 1u);
}

// The marks of the cursor measure's slots; plain past its end.
void CEditMeasureMenu::ShowMarks() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  for (int32_t i = 0; i < kSlots; ++i) {
    const EditSlotColour& c = SlotColour(i < slots ? edit->MeasureSlotFlag(measure, i) : 0);
    Sprites().SetColor(kGroup, kFirstMark + i, c.r, c.g, c.b, 255);
  }
}

// Sets the edited values equal to those in effect. A difference between the two therefore means an
// unsaved edit, and calling this drops such an edit.
void CEditMeasureMenu::ReadTempoAtCursor() {
  const int32_t measure = edit->GetCursorMeasure();
  tempoInEffect = editedTempo = edit->TempoAt(measure);
  signatureInEffect = editedSignature = edit->TimeSignatureAt(measure);
}

bool CEditMeasureMenu::UserSong() const { return session->songSource == CKruEditSession::kSongUserMp3; }

void CEditMeasureMenu::ToggleMusic(int32_t fromSlot) {
  // Decided by the session's flag and not by musicPlaying, which only records what this menu last
  // did.
  if (session->previewPlaying != 0) {
    StopMusic();
    return;
  }
  session->PlayPreviewMusic(fromSlot, 1, -1);
  musicPlaying = 1;
}

void CEditMeasureMenu::StopMusic() {
  session->StopPreviewMusic();
  musicPlaying = 0;
}

void CEditMeasureMenu::ApplyStage() { session->ApplyEventsAtCursor(true, true, true, true, true, true); }

// --- Measure stepping -----------------------------------------------------------------

bool CEditMeasureMenu::StepMeasure() {
  const CPadState* pad = GetPadState();
  const bool back = pad != nullptr && pad->IsRepeated(kPadL);
  // The recording list may not go below measure 1. L at measure 1 returns true, which ends the
  // page's frame before the cursor can step to 0.
  if (state == kRecordList && back && edit->GetCursorMeasure() <= 1) return true;
  // Kept because the cursor has already moved by the time an edit made on the old measure is dealt
  // with.
  const int32_t before = edit->GetCursorMeasure();
  if (session->StepCursorMeasure(1, 1) != 0) {
    // An unsaved tempo opens the question instead of finishing the step. The cursor has moved
    // already, so the direction is noted, and the edited values are not read again, so they are
    // still there for the question.
    if (editedTempo != tempoInEffect) {
      askedFromOk = 0;
      stepForward = back ? 0 : 1;
      windowStep = 0;
      state = kTempoQuestion;
      return true;
    }
    if (state == kTempo && UserSong() && editedSignature != signatureInEffect) {
      // A changed signature is written without asking. It belongs to the measure just left: edited
      // on measure 10 and stepped on with R, it goes to 10, not 11. It must be written before
      // ReadTempoAtCursor overwrites it.
      edit->SetTimeSignature(before, editedSignature);
    }
    ReadTempoAtCursor();
    ShowCells(state == kMarks ? signatureInEffect : editedSignature);
    ApplyStage();
    return false;
  }
  // The list reads the pad only in a frame without a measure step.
  if (scrollList->HandleInput() != 0) PlaySound(kSoundMoved);
  return false;
}

// --- The top page ----------------------------------------------------------------------

void CEditMeasureMenu::ShowPagePath(int32_t pageName) {
  // A pageName of 0 means the top page itself, which has no third line.
  session->SetHelpText(edit::GetEditText(edit::kEditTextMeasureLabel), edit::GetEditText(edit::kEditTextMeasureTopLine),
                       pageName != 0 ? edit::GetEditText(pageName) : nullptr);
}

void CEditMeasureMenu::OpenTopPage() {
  ShowPagePath(0);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(3);
  scrollList->SetItemText(kItemTempo, edit::GetEditText(edit::kEditTextMeasureItemTempo));
  scrollList->SetItemText(kItemMarks, edit::GetEditText(edit::kEditTextMeasureItemMarks));
  scrollList->SetItemText(kItemRecord, edit::GetEditText(edit::kEditTextMeasureItemRecord));
  scrollList->SetSelection(topSelection);
  if (edit->GetCursorMeasure() == 0) scrollList->SetItemColour(kItemRecord, 0.0f, 0.0f, 0.0f);
  // Drops any edit left unsaved, so StepMeasure finds no difference on the top page and does not
  // open the tempo question.
  ReadTempoAtCursor();
  FormatTexts();
  ShowTempoArrows(false);
  Sprites().SetVisible(kGroup, kSlotCursor, 0);
  // Forgets the last item shown. Without this ShowTopHelp would skip the panel when the selection
  // is the same as before, leaving another page's help up.
  shownItem = -1;
  ShowTopHelp(scrollList->GetSelection());
  ShowTopBanner(*session);
  ShowCells(editedSignature);
  state = kTop;
}

void CEditMeasureMenu::ShowTopHelp(int32_t item) {
  static constexpr int32_t kHelp[3] = {edit::kEditTextMeasureHelpTempo, edit::kEditTextMeasureHelpMarks,
                                       edit::kEditTextMeasureHelpRecord};
  // Called every frame, so it returns early unless the selection has changed.
  if (item == shownItem || item < 0 || item > 2) return;
  shownItem = item;
  session->ShowHelpPanel(edit::GetEditText(kHelp[item]));
}

void CEditMeasureMenu::RunTopPage() {
  // True means the frame is used up, perhaps with state already on the tempo question, so no
  // button may be read after it.
  if (StepMeasure()) return;
  // Recording needs a measure before its start: never from measure 0.
  const float level = edit->GetCursorMeasure() == 0 ? 0.0f : 1.0f;
  scrollList->SetItemColour(kItemRecord, level, level, level);
  const int32_t item = scrollList->GetSelection();
  ShowTopHelp(item);
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    // Indexed by TopItem, so the order has to follow that enum.
    static constexpr int32_t kNext[3] = {kTempoOpen, kMarksOpen, kRecordListOpen};
    if (item == kItemRecord && edit->GetCursorMeasure() == 0) {
      PlaySound(kSoundRefused);
    } else if (item >= 0 && item <= 2) {
      // Remembered so that OpenTopPage selects the same item when the player comes back.
      topSelection = item;
      state = kNext[item];
      StopMusic();
      PlaySound(kSoundDecided);
    }
  } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
    StopMusic();
    PlaySound(kSoundCancelled);
    // The closing itself happens in the next Update, which then answers 1.
    state = kClose;
  } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    // The preview counts slots from the start of the song, so the measure is first turned into its
    // starting slot.
    ToggleMusic(edit->MeasureStartSlot(edit->GetCursorMeasure()));
  }
  scrollList->Update(frameTime);
}
