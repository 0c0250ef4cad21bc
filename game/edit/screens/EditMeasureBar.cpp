/*
 * Lays out the cursor measure's number, plate and arrows, and moves the cursor with L and R.
 * LayOutMeasureBar only computes positions and frames; DrawMeasureBar and DrawMeasureNumber apply
 * them to the sprites. DrawMeasureBar comes first, because it creates the sprites and stores the
 * floor in the session, where DrawMeasureNumber (given -1) and StepCursorMeasure read it. The
 * cursor itself lives in the edit data, so a step shows at the next DrawMeasureNumber.
 */
#include "game/edit/screens/EditMeasureBar.h"

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kPlate = 16;
constexpr int32_t kLeftArrow = 17;
constexpr int32_t kRightArrow = 18;
constexpr int32_t kArrowY = 204;
// Measures count from 0 here but print one higher, so the last one shows as 600.
constexpr int32_t kLastMeasure = 599;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void ColourPlate(const CKruEditData& edit) {
  const EditSlotColour& plain = kEditSlotColours[0];
  Sprites().SetColor(kGroup, kPlate, plain.r, plain.g, plain.b, 255);
  const EditSlotColour& c = SlotColour(FirstSlotColourMark(edit, edit.GetCursorMeasure()));
  Sprites().SetColor(kGroup, kPlate, c.r, c.g, c.b, 255);
}

}  // namespace

MeasureBarLayout LayOutMeasureBar(int32_t cursorMeasure, int32_t floor, bool compact, bool leftHeld, bool rightHeld) {
  MeasureBarLayout layout{};
  const int32_t c = compact ? 45 : 175;
  const int32_t n = cursorMeasure + 1;
  // Each extra digit moves the number 3 pixels left to keep it centred: in the normal form measure
  // index 8 prints 9 at x 175, index 9 prints 10 at 172, index 99 prints 100 at 169.
  layout.numberX = n < 10 ? c : n < 100 ? c - 3 : c - 6;
  layout.unitX = c + 15;
  layout.numberY = compact ? 218 : 202;
  layout.plateX = compact ? 22 : 152;
  layout.plateY = compact ? 216 : 200;
  // A held button pushes its arrow 3 pixels outward, away from the plate.
  layout.leftArrowX = leftHeld ? 134 : 137;
  layout.rightArrowX = rightHeld ? 243 : 240;
  layout.leftFrame = cursorMeasure == floor ? 20 : 19;
  layout.rightFrame = cursorMeasure == kLastMeasure ? 22 : 21;
  return layout;
}

void DrawMeasureBar(CKruEditSession* session, int32_t floorFlag) {
  session->measureFloor = floorFlag != 0 ? 1 : 0;
  const CKruEditData& edit = *session->GetEdit();
  // Only the two arrow frames are taken from this layout; the sprites start at the normal form's
  // resting positions.
  const MeasureBarLayout layout = LayOutMeasureBar(edit.GetCursorMeasure(), session->measureFloor, false, false, false);
  Sprites().CreateSprite(kGroup, 0, kPlate, 23, 1, 152.0f, 200.0f, 1.0f);
  const EditSlotColour& plain = kEditSlotColours[0];
  Sprites().SetColor(kGroup, kPlate, plain.r, plain.g, plain.b, 255);
  Sprites().CreateSprite(kGroup, 0, kLeftArrow, layout.leftFrame, 1, 137.0f, kArrowY, 1.0f);
  Sprites().CreateSprite(kGroup, 0, kRightArrow, layout.rightFrame, 1, 240.0f, kArrowY, 1.0f);
  ColourPlate(edit);
}

void FreeMeasureBar() {
  for (int32_t id : {kPlate, kLeftArrow, kRightArrow}) Sprites().DeleteSprite(kGroup, id);
}

void ShowMeasureBar(int32_t visible) {
  for (int32_t id : {kPlate, kLeftArrow, kRightArrow}) Sprites().SetVisible(kGroup, id, visible != 0 ? 1 : 0);
}

void DrawMeasureNumber(CKruEditSession* session, int32_t floor, int32_t compact) {
  const CKruEditData& edit = *session->GetEdit();
  // Any other floor affects just the left arrow's frame in this call; StepCursorMeasure still
  // stops at the stored one.
  if (floor == -1) floor = session->measureFloor;
  const CPadState* pad = GetPadState();
  const MeasureBarLayout layout =
      LayOutMeasureBar(edit.GetCursorMeasure(), floor, compact != 0, pad != nullptr && pad->IsHeld(kPadL),
                       pad != nullptr && pad->IsHeld(kPadR));
  // The normal form does not show the arrows again after a compact draw; ShowMeasureBar does that.
  if (compact != 0) {
    Sprites().SetVisible(kGroup, kLeftArrow, 0);
    Sprites().SetVisible(kGroup, kRightArrow, 0);
  }
  Sprites().SetPosition(kGroup, kPlate, static_cast<float>(layout.plateX), static_cast<float>(layout.plateY));
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, ui::CUiContext::IsDimmed() != 0 ? 0.5f : 1.0f);
  ScreenPrintf(layout.numberX, layout.numberY, "%d", edit.GetCursorMeasure() + 1);
  ScreenPrintf(layout.unitX, layout.numberY, "%s", edit::GetEditText(edit::kEditTextMeasureUnit));
  if (compact == 0) {
    Sprites().SetPosition(kGroup, kLeftArrow, static_cast<float>(layout.leftArrowX), kArrowY);
    Sprites().SetPosition(kGroup, kRightArrow, static_cast<float>(layout.rightArrowX), kArrowY);
  }
  Sprites().SetFrame(kGroup, kLeftArrow, 0, layout.leftFrame);
  Sprites().SetFrame(kGroup, kRightArrow, 0, layout.rightFrame);
  ColourPlate(edit);
  // Back to opaque white, so that text printed later does not inherit the half alpha of a dimmed
  // screen.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Returns 1 only when the cursor moved. L is tested first, so with both buttons repeating L wins,
// and at the floor the step is refused without looking at R.
int32_t CKruEditSession::StepCursorMeasure(int32_t backSound, int32_t forwardSound) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return 0;
  const int32_t cursor = edit->GetCursorMeasure();
  if (pad->IsRepeated(kPadL)) {
    if (cursor <= measureFloor) return 0;
    edit->SetCursorMeasure(cursor - 1);
    if (backSound != 0) GetSoundManager().PlaySe(2, 0);
    return 1;
  }
  if (pad->IsRepeated(kPadR)) {
    if (cursor > kLastMeasure - 1) return 0;
    edit->SetCursorMeasure(cursor + 1);
    if (forwardSound != 0) GetSoundManager().PlaySe(2, 0);
    return 1;
  }
  return 0;
}
