// Mark recording: holding a face button colours each slot played with the
// button's slot colour mark, one flying mark a slot.
#include <algorithm>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kLastMeasure = 599;
constexpr float kSlotPixels = 48.0f;

struct MarkButton {
  int32_t button;
  uint8_t colour;  // entry of the slot colour table
};
// In the order a frame's held buttons are taken.
constexpr MarkButton kMarkButtons[] = {{kPadCircle, 1}, {kPadTriangle, 6}, {kPadSquare, 5}, {kPadCross, 2}};

void ShowColourMark(const CKruEditSession::RecordMark& record) {
  const EditSlotColour& colour = SlotColour(record.type);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColor(kGroup, record.sprite, colour.r, colour.g, colour.b, 255);
  sprites.SetVisible(kGroup, record.sprite, 1);
}

}  // namespace

void CKruEditSession::RecordMarksFrame(int32_t* measure, float musicTime, float frameTimeNow) {
  ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpRecordMarks));
  DrawFooter();
  int32_t m = 0;
  int32_t s = 0;
  int32_t a = 0;
  edit->SecondsToSlot(musicTime, &m, &s, &a);
  if (m < edit->GetSongLengthMeasures() && m < kLastMeasure) {
    const int32_t tempo = edit->TempoAt(m);
    RecordMarkInput(m, s, a);
    UpdateLane(tempo, musicTime, frameTimeNow, a);
    MoveColourMarks(tempo, musicTime, frameTimeNow, a);
  }
  *measure = m;
}

void CKruEditSession::RecordMarkInput(int32_t m, int32_t s, int32_t a) {
  if (m == 0 || m < firstRecordMeasure) return;
  if (RecordsBlockSlot(markRecords, a)) return;
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (heldButton != kNoRecordButton) {
    // The run goes on one slot a frame behind the last mark while its
    // button stays held; all records in use end it.
    float lastX = -1.0f;
    for (const RecordMark& record : markRecords) {
      if (record.lane != -1) lastX = std::max(lastX, record.x);
    }
    const int32_t record = pad->IsHeld(heldButton) ? FindFreeMarkRecord(a) : -1;
    if (record < 0) {
      SetRecordingInput(false);
      heldButton = kNoRecordButton;
      return;
    }
    markRecords[record].x = lastX + kSlotPixels;
    markRecords[record].type = currentType;
    ShowColourMark(markRecords[record]);
    edit->SetMeasureSlotFlag(m, s, static_cast<uint8_t>(currentType));
    return;
  }
  const MarkButton* held = nullptr;
  for (const MarkButton& entry : kMarkButtons) {
    if (held == nullptr && pad->IsHeld(entry.button)) held = &entry;
  }
  if (held == nullptr || edit->MeasureSlotFlag(m, s) != 0) return;
  const int32_t record = FindFreeMarkRecord(a);
  if (record < 0) return;
  SetRecordingInput(true);
  holdStartSlot = a;
  heldButton = held->button;
  currentType = held->colour;
  markRecords[record].type = held->colour;
  ShowColourMark(markRecords[record]);
  edit->SetMeasureSlotFlag(m, s, held->colour);
}
