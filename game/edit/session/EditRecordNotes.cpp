// Note recording: each press of a note button puts a note at the slot being
// played; L held with a face button records a hold note until either is
// released (at most 80 slots).
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kLastMeasure = 599;
// A hold spans at most this many slots from its start.
constexpr int32_t kHoldSlotLimit = 80;
// A recorded note's place on the screen: entry 32 of the note layout.
constexpr float kNoteX = 156.0f;
constexpr float kNoteXPerSlot = 24.0f;
constexpr float kNoteY = 48.0f;
constexpr float kNoteAngle = -170.0f;

struct NoteButton {
  int32_t button;
  int32_t type;      // pressed alone
  int32_t holdType;  // with L held; -1 for the directions
};
// In the order a frame's presses are taken.
constexpr NoteButton kNoteButtons[] = {
    {kPadCircle, 1, 9}, {kPadTriangle, 0, 8}, {kPadSquare, 3, 11}, {kPadCross, 2, 10},
    {kPadRight, 5, -1}, {kPadUp, 4, -1},      {kPadLeft, 7, -1},   {kPadDown, 6, -1},
};
// The flying mark's frame of each note type (12: none).
constexpr int32_t kTypeFrames[] = {6, 0, 2, 4, 11, 8, 10, 9, 7, 1, 3, 5, 12};
static_assert(std::size(kTypeFrames) == 13, "types 0 to 12");

const NoteButton* FirstPressed(const CPadState& pad) {
  for (const NoteButton& entry : kNoteButtons) {
    if (pad.IsPressed(entry.button)) return &entry;
  }
  return nullptr;
}

float NoteX(int32_t slotInMeasure) { return kNoteX + kNoteXPerSlot * static_cast<float>(slotInMeasure); }

void ShowNoteMark(const CKruEditSession::RecordMark& record, int32_t type) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t frame = type >= 0 && type < static_cast<int32_t>(std::size(kTypeFrames)) ? kTypeFrames[type] : 12;
  sprites.SetFrame(kGroup, record.sprite, 1, frame);
  sprites.SetVisible(kGroup, record.sprite, 1);
}

}  // namespace

void CKruEditSession::RecordNotesFrame(int32_t* measure, float musicTime, float frameTimeNow) {
  ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpRecordNotes));
  SetPendingCostFreed(heldButton != kNoRecordButton ? noteWords : 0);
  DrawFooter();
  int32_t m = 0;
  int32_t s = 0;
  int32_t a = 0;
  edit->SecondsToSlot(musicTime, &m, &s, &a);
  if (m < edit->GetSongLengthMeasures() && m < kLastMeasure) {
    const int32_t tempo = edit->TempoAt(m);
    RecordNoteSounds();
    RecordNoteInput(m, s, a);
    UpdateLane(tempo, musicTime, frameTimeNow, a);
    MoveNoteMarks(tempo, musicTime, frameTimeNow, a);
  }
  *measure = m;
}

int32_t CKruEditSession::RecordNoteSounds() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return -1;
  const int32_t hit = playScene != nullptr ? playScene->GetSoundBanks()[0] : -1;
  int32_t sound = -1;
  if (heldButton == kNoRecordButton) {
    if (FirstPressed(*pad) != nullptr) sound = edit->GetFreeEventWords() < noteWords ? kSoundRefused : hit;
  } else {
    for (int32_t button : {kPadCircle, kPadTriangle, kPadSquare, kPadCross, kPadL}) {
      if (pad->IsHeld(button)) sound = hit;
    }
  }
  if (sound >= 0) GetSoundManager().PlaySe(sound, 0);
  return sound;
}

void CKruEditSession::RecordNoteInput(int32_t m, int32_t s, int32_t a) {
  // A note needs its eight lead slots: none in measure 0, nor on the slots
  // of measure 1 that lie fewer than eight slots from the start.
  if (m == 0 || m < firstRecordMeasure || a < kEditNoteLead) return;
  if (RecordsBlockSlot(noteRecords, a)) return;
  if (owesRecord != 0) {
    const int32_t record = FindFreeNoteRecord(a);
    if (record >= 0) {
      noteRecords[record].type = currentType;
      ShowNoteMark(noteRecords[record], currentType);
    }
    SetRecordingInput(false);
    owesRecord = 0;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (heldButton == kNoRecordButton) {
    const NoteButton* pressed = FirstPressed(*pad);
    if (pressed == nullptr) return;
    if (edit->GetFreeEventWords() < noteWords) return;
    if (edit->GetEventList()->HasEvent(a, kEventNote) != 0 || edit->IsInHold(m, s)) return;
    const bool hold = pressed->holdType >= 0 && pad->IsHeld(kPadL);
    const int32_t type = hold ? pressed->holdType : pressed->type;
    // All records in use: the press is not recorded.
    const int32_t record = FindFreeNoteRecord(a);
    if (record < 0) return;
    if (edit->PutNote(type, 0, a, NoteX(s), kNoteY, kNoteAngle) == 0) {
      noteRecords[record] = RecordMark{};
      return;
    }
    noteRecords[record].type = type;
    ShowNoteMark(noteRecords[record], type);
    SetRecordingInput(hold);
    if (hold) {
      holdStartSlot = a;
      heldButton = pressed->button;
      holdLength = 0;
      currentType = type;
    }
    return;
  }
  // A hold runs: one mark a slot while L and its button stay held.
  if (pad->IsHeld(kPadL) && pad->IsHeld(heldButton) && a - holdStartSlot < kHoldSlotLimit) {
    const int32_t record = FindFreeNoteRecord(a);
    if (record >= 0) {
      noteRecords[record].type = currentType;
      ShowNoteMark(noteRecords[record], currentType);
      holdLength = a - holdStartSlot;
      return;
    }
    // All records in use: the hold ends here.
  }
  int32_t startSlotInMeasure = 0;
  edit->SlotToMeasure(holdStartSlot, &startSlotInMeasure);
  // A hold released on its first slot lasts one slot and owes its second
  // mark to the next frame.
  edit->PutNote(currentType, holdLength == 0 ? 1 : holdLength, holdStartSlot, NoteX(startSlotInMeasure), kNoteY,
                kNoteAngle);
  SetRecordingInput(false);
  if (holdLength == 0) owesRecord = 1;
  heldButton = kNoRecordButton;
}
