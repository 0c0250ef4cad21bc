// The arrangement page (state 13): LEFT and RIGHT choose one of the eight
// arrangements of the measure pattern table, SQUARE and TRIANGLE mirror it;
// each choice moves the measure's notes at once. CIRCLE keeps the
// positions, CROSS puts back those the page found.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditNotePositionRules.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

// The arrangement is compared with its value before any change. A measure step needs its own flag,
// because going from none (-1) to none would otherwise leave the old measure's targets standing.
void CEditNoteMenu::UpdateArrangement() {
  const int32_t before = arrangement;
  bool measureChanged = false;
  if (HandleMeasureStep()) {
    measureChanged = true;
    arrangement = -1;
    mirrorLeftRight = 0;
    mirrorTopBottom = 0;
    Sprites().SetVisible(kGroup, kSlotCursorSprite, 0);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  if (arrangement < 0) {
    ScreenPrintf(371, 238, "%s", edit::GetEditText(edit::kEditTextArrangementNone));
  } else {
    // The eight arrangements are shown as two groups: 0 to 3 print 1, 4 to 7 print 2.
    ScreenPrintf(362, 238, edit::GetEditText(edit::kEditTextArrangementGroup), arrangement / 4 + 1);
  }
  HandleArrangementInput();
  // Once the page has been left, the position list draws the targets when it opens.
  if (state != kNoteMenuArrangement) return;
  if (arrangement != before || measureChanged) ShowNoteTargets();
}

// Handles one action a frame, with LEFT ahead of RIGHT. A new arrangement starts unmirrored, and
// mirroring needs a chosen one.
void CEditNoteMenu::HandleArrangementInput() {
  const CPadState* padState = GetPadState();
  if (padState == nullptr) return;
  const CPadState& pad = *padState;
  const bool left = pad.IsPressed(kPadLeft);
  if (left || pad.IsPressed(kPadRight)) {
    arrangement = StepArrangement(arrangement, left ? -1 : 1);
    mirrorLeftRight = 0;
    mirrorTopBottom = 0;
    WriteMeasureArrangement();
    PlaySound(2);
    return;
  }
  const bool square = pad.IsPressed(kPadSquare);
  if (arrangement >= 0 && (square || pad.IsPressed(kPadTriangle))) {
    if (square) {
      // Each press flips the flag, so a second press takes the mirroring back.
      mirrorLeftRight ^= 1;
    } else {
      mirrorTopBottom ^= 1;
    }
    arrangement = MirroredArrangement(arrangement, mirrorLeftRight != 0, mirrorTopBottom != 0);
    WriteMeasureArrangement();
    PlaySound(2);
    return;
  }
  if (pad.IsPressed(kPadCircle)) {
    PlaySound(3);
    // The new positions become the ones to return to.
    RefreshMeasure();
    LeaveArrangement();
  } else if (pad.IsPressed(kPadCross)) {
    // With -1 the write falls back on set B, which the choices on this page leave untouched, so
    // the found positions return.
    arrangement = -1;
    WriteMeasureArrangement();
    PlaySound(4);
    LeaveArrangement();
  }
}

// Set B supplies the notes as found and set A the working records. WriteArrangement takes plain
// arrays, so both are copied out, and only set A is copied back; set B has to stay as the base for
// CROSS.
void CEditNoteMenu::WriteMeasureArrangement() {
  NoteRecord found[kSlots];
  NoteRecord records[kSlots];
  for (int32_t i = 0; i < kSlots; ++i) {
    found[i] = *SetB(i);
    records[i] = *SetA(i);
  }
  WriteArrangement(*edit, edit->GetCursorMeasure(), arrangement, found, hasNote, records);
  for (int32_t i = 0; i < kSlots; ++i) *SetA(i) = records[i];
}

// Goes through the list's opening state, so the list, its targets and its marker are built anew.
void CEditNoteMenu::LeaveArrangement() {
  Sprites().SetVisible(kGroup, kArrangementLeftSprite, 0);
  Sprites().SetVisible(kGroup, kArrangementRightSprite, 0);
  state = kNoteMenuPositionOpen;
}
