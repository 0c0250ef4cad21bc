// The note position pages' list (states 9 and 10), position editing (11)
// and angle editing (11 after the position, 12 from the list): where on
// the screen the cursor's note is hit and from which direction it flies
// in. The measure's notes show as note targets in the 3D view meanwhile.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditNoteEntryRules.h"
#include "game/edit/menus/EditNotePositionRules.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CNoteContainer.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;
constexpr int32_t kItems = 3;
enum PositionItem : int32_t { kItemPosition = 0, kItemAngle = 1, kItemArrangement = 2 };
constexpr int32_t kItemTexts[kItems] = {edit::kEditTextPositionItem, edit::kEditTextPositionAngle,
                                        edit::kEditTextPositionArrangement};
constexpr int32_t kMarkerFrame = 8;
constexpr int32_t kMarkerEditedFrame = 7;
constexpr int32_t kGrey = 50;
constexpr float kTargetDepth = 20.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

// The order matters: RefreshMeasure renews the measure's records, PointMarkerAtNote loads the
// edited place and angle from them, and PlaceFlightArrow then draws from those values.
void CEditNoteMenu::OpenPositionList() {
  ShowPagePath(edit::kEditTextPositionPage);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kItems);
  for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, edit::GetEditText(kItemTexts[i]));
  // The list reopens on the item last confirmed here; a choice outside its three items selects the
  // first.
  scrollList->SetSelection(topChoice >= 0 && topChoice < kItems ? topChoice : 0);
  ShowLockedSlots();
  ShowMeasureBar(1);
  PlaceSlotCursor();
  Sprites().SetVisible(kGroup, kPositionGridSprite, 1);
  RefreshMeasure();
  PointMarkerAtNote();
  session->ShowNoticeBanner({51, 46, 89, 33, 2, 11});
  session->ClearCapacityPreview();
  ShowNoteTargets();
  StopMusic();
  Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
  if (topChoice == kItemAngle && hasNote[slot] != 0) {
    Sprites().SetColor(kGroup, kFlightArrowSprite, 255, 255, 255, 255);
    PlaceFlightArrow();
  }
  // Step 2 is placing the note, step 3 turning its angle; position editing begins at 2.
  positionStep = 2;
  arrangement = -1;
  mirrorLeftRight = 0;
  mirrorTopBottom = 0;
  state = kNoteMenuPosition;
}

// The note under the cursor is looked up after the measure step, so the marker and arrow follow
// the new measure at once. The arrow shows only on the angle item and only over a note.
void CEditNoteMenu::UpdatePositionList() {
  scrollList->HandleInput();
  const int32_t measureBefore = edit->GetCursorMeasure();
  HandleMeasureStep();
  scrollList->Update(frameTime);
  const bool noteHere = hasNote[slot] != 0;
  const int32_t item = scrollList->GetSelection();
  if (noteHere) {
    Sprites().SetPosition(kGroup, kTargetMarkerSprite, SetB(slot)->x, SetB(slot)->y);
  } else {
    Sprites().SetVisible(kGroup, kTargetMarkerSprite, 0);
  }
  if (item == kItemAngle && noteHere) {
    // PlaceFlightArrow reads the edited values, so they are loaded from set B each frame while the
    // arrow shows.
    editedX = SetB(slot)->x;
    editedY = SetB(slot)->y;
    editedAngle = SetB(slot)->angle;
    if (Sprites().IsVisible(kGroup, kFlightArrowSprite) == 0) {
      Sprites().SetColor(kGroup, kFlightArrowSprite, 255, 255, 255, 255);
    }
    PlaceFlightArrow();
    AnimateFlightArrow();
  } else {
    Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
  }
  HandlePositionListInput(item, noteHere);
  // Input may have left the list, in which case the next page looks after the targets. A slot move
  // needs no new targets here, since outside editing they do not depend on the cursor.
  if (state == kNoteMenuPosition && edit->GetCursorMeasure() != measureBefore) {
    PointMarkerAtNote();
    ShowNoteTargets();
  }
}

// Takes the first match of CIRCLE, CROSS and SQUARE, and moves the slot cursor only when none is
// pressed, so the slot cannot change in the frame that opens an editing page.
void CEditNoteMenu::HandlePositionListInput(int32_t item, bool noteHere) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    // Position and angle need a note under the cursor. The arrangement works on the whole measure
    // and opens without one.
    if (item != kItemArrangement && !noteHere) {
      PlaySound(5);
      return;
    }
    PlaySound(3);
    StopMusic();
    // Loaded before the branches because BeginAngleEdit draws and tests the arrow with these
    // values.
    if (noteHere) {
      editedX = SetB(slot)->x;
      editedY = SetB(slot)->y;
      editedAngle = SetB(slot)->angle;
    }
    if (item == kItemArrangement) {
      topChoice = kItemArrangement;
      state = kNoteMenuArrangement;
      session->ShowNoticeBanner({45, 89, 30, 18, 2, 11});
      Sprites().SetVisible(kGroup, kArrangementLeftSprite, 1);
      Sprites().SetVisible(kGroup, kArrangementRightSprite, 1);
      Sprites().SetVisible(kGroup, kTargetMarkerSprite, 0);
      Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
      Sprites().SetVisible(kGroup, kSlotCursorSprite, 0);
    } else if (item == kItemAngle) {
      topChoice = kItemAngle;
      state = kNoteMenuAngleEdit;
      session->ShowNoticeBanner({74, 2, 11});
      Sprites().SetFrame(kGroup, kTargetMarkerSprite, 2, kMarkerEditedFrame);
      BeginAngleEdit();
    } else {
      topChoice = kItemPosition;
      state = kNoteMenuPositionEdit;
      positionStep = 2;
      session->ShowNoticeBanner({41, 76, 2, 11});
      Sprites().SetFrame(kGroup, kTargetMarkerSprite, 2, kMarkerEditedFrame);
    }
    scrollList->Clear();
    scrollList->SetEnabled(false);
  } else if (pad->IsPressed(kPadCross)) {
    // The top page reopens on its position item.
    topChoice = 1;
    Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
    Sprites().SetVisible(kGroup, kTargetMarkerSprite, 0);
    StopMusic();
    PlaySound(4);
    state = kNoteMenuTopOpen;
  } else if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else if (HandleSlotCursor()) {
    PointMarkerAtNote();
  }
}

// Covers two steps in one state: placing the note, then its angle through RunAngleEdit. Until the
// angle is confirmed only the edited values change, so CROSS can leave without putting anything
// back in the chart.
void CEditNoteMenu::UpdatePositionEdit() {
  if (positionStep == 3) {
    RunAngleEdit(true);
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  // Holding SQUARE asks StepTargetCoordinate for the fine step.
  const bool fine = pad->IsHeld(kPadSquare);
  bool moved = true;
  if (pad->IsRepeated(kPadUp)) {
    editedY = StepTargetCoordinate(editedY, -1, fine, kTargetTop, kTargetBottom);
  } else if (pad->IsRepeated(kPadDown)) {
    editedY = StepTargetCoordinate(editedY, 1, fine, kTargetTop, kTargetBottom);
  } else if (pad->IsRepeated(kPadLeft)) {
    editedX = StepTargetCoordinate(editedX, -1, fine, kTargetLeft, kTargetRight);
  } else if (pad->IsRepeated(kPadRight)) {
    editedX = StepTargetCoordinate(editedX, 1, fine, kTargetLeft, kTargetRight);
  } else if (pad->IsPressed(kPadCircle)) {
    // Taken from the record again, so an angle turned and then dropped with CROSS does not come
    // back on the next try. The edited position is kept.
    editedAngle = SetB(slot)->angle;
    BeginAngleEdit();
    session->ShowNoticeBanner({74, 2, 11});
    PlaySound(3);
    positionStep = 3;
  } else if (pad->IsPressed(kPadCross)) {
    Sprites().SetFrame(kGroup, kTargetMarkerSprite, 2, kMarkerFrame);
    PlaySound(4);
    state = kNoteMenuPositionOpen;
    return;
  } else {
    moved = false;
  }
  if (!moved) return;
  // CIRCLE has already played its own sound and set step 3, so the move sound is left to real
  // moves.
  if (positionStep == 2) PlaySound(2);
  ShowNoteTargets();
  Sprites().SetPosition(kGroup, kTargetMarkerSprite, editedX, editedY);
}

void CEditNoteMenu::UpdateAngleEdit() { RunAngleEdit(false); }

// Needs the edited place and angle to be set. It starts from an arrow that may be confirmed and
// turns it grey if the flight would begin on the screen.
void CEditNoteMenu::BeginAngleEdit() {
  startOffScreen = 1;
  arrowFrame = 2;
  arrowTimer = 0;
  Sprites().SetColor(kGroup, kFlightArrowSprite, 255, 255, 255, 255);
  PlaceFlightArrow();
  if (!FlightStartsOffScreen(editedX, editedY, editedAngle)) {
    startOffScreen = 0;
    Sprites().SetColor(kGroup, kFlightArrowSprite, kGrey, kGrey, kGrey, 255);
  }
}

// Shared by both ways into angle editing. From the position page CROSS goes back one step to
// placing the note; from the list it leaves for the list.
void CEditNoteMenu::RunAngleEdit(bool fromPosition) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsRepeated(kPadLeft)) {
    editedAngle = StepAngle(editedAngle, -1);
  } else if (pad->IsRepeated(kPadRight)) {
    editedAngle = StepAngle(editedAngle, 1);
  }
  if (pad->IsPressed(kPadCircle)) {
    // A flight that would start on the screen cannot be confirmed.
    if (startOffScreen == 0) return;
    const NoteRecord& note = *SetB(slot);
    // Type and hold length come from set B, so the write changes only the note's place and angle.
    edit->PutNote(note.type, note.holdLength, -1, editedX, editedY, editedAngle);
    editedX = 0.0f;
    editedY = 0.0f;
    RefreshMeasure();
    Sprites().SetFrame(kGroup, kTargetMarkerSprite, 2, kMarkerFrame);
    if (fromPosition) Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
    PlaySound(3);
    positionStep = 2;
    state = kNoteMenuPositionOpen;
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    if (!fromPosition) {
      state = kNoteMenuPositionOpen;
      return;
    }
    Sprites().SetVisible(kGroup, kFlightArrowSprite, 0);
    session->ShowNoticeBanner({41, 76, 2, 11});
    positionStep = 2;
    return;
  }
  // LEFT and RIGHT have already acted; the angle is brought to whole degrees before the stick,
  // which may replace it.
  editedAngle = WholeDegrees(editedAngle);
  editedAngle = AngleFromStick(editedAngle, pad->GetStickX(), pad->GetStickY());
  PlaceFlightArrow();
  const bool off = FlightStartsOffScreen(editedX, editedY, editedAngle);
  // The colour is set only when the answer changes. White means the angle can be confirmed, grey
  // that CIRCLE does nothing, and a grey arrow also stands still.
  if (startOffScreen != 0 && !off) {
    startOffScreen = 0;
    Sprites().SetColor(kGroup, kFlightArrowSprite, kGrey, kGrey, kGrey, 255);
  } else if (startOffScreen == 0 && off) {
    startOffScreen = 1;
    Sprites().SetColor(kGroup, kFlightArrowSprite, 255, 255, 255, 255);
  }
  if (startOffScreen != 0) AnimateFlightArrow();
}

// Puts the arrow at kArrowDistance from the target along the flight angle. The sprite is turned 90
// degrees further: angle -170 gives rotation -80.
void CEditNoteMenu::PlaceFlightArrow() {
  const ScreenPoint p = FlightPoint(editedX, editedY, editedAngle, kArrowDistance);
  Sprites().SetPosition(kGroup, kFlightArrowSprite, p.x, p.y);
  Sprites().SetRotation(kGroup, kFlightArrowSprite, editedAngle + 90.0f);
}

// Changes the picture on every second call. arrowFrame counts from 1 while the sprite frame counts
// from 0, hence the - 1.
void CEditNoteMenu::AnimateFlightArrow() {
  ++arrowTimer;
  if ((arrowTimer & 1) != 0) return;
  Sprites().SetFrame(kGroup, kFlightArrowSprite, 2, arrowFrame - 1);
  arrowFrame = NextArrowFrame(arrowFrame);
}

// Without a note the marker is hidden and the edited values keep what they held, so callers check
// hasNote before using them.
void CEditNoteMenu::PointMarkerAtNote() {
  if (hasNote[slot] == 0) {
    Sprites().SetVisible(kGroup, kTargetMarkerSprite, 0);
    return;
  }
  editedX = SetB(slot)->x;
  editedY = SetB(slot)->y;
  editedAngle = SetB(slot)->angle;
  Sprites().SetFrame(kGroup, kTargetMarkerSprite, 2, kMarkerFrame);
  Sprites().SetPosition(kGroup, kTargetMarkerSprite, editedX, editedY);
  Sprites().SetColor(kGroup, kTargetMarkerSprite, 255, 255, 255, 255);
  // Fades the marker to alpha 0, and the ping-pong setting brings it back, which makes it pulse.
  Sprites().StartColorTween(kGroup, kTargetMarkerSprite, 255, 255, 255, 0, 0.5f);
  Sprites().SetColorPingPong(kGroup, kTargetMarkerSprite, 1);
}

// Removes the old targets first and builds them again from the chart, so repeated calls do not
// pile them up. The state must already be set, as it decides whose position is used for the
// cursor's note.
void CEditNoteMenu::ShowNoteTargets() {
  RemoveNoteTargets();
  NoteRecord notes[kSlots];
  uint8_t has[kSlots];
  ReadMeasureNotes(*edit, edit->GetCursorMeasure(), notes, has);
  const ui::CSpriteManager& sprites = Sprites();
  const Gap::Math::igVec3f second = sprites.ScreenToWorld(-1, -50.0f, -50.0f, kTargetDepth);
  const bool editing = state == kNoteMenuPositionEdit || state == kNoteMenuAngleEdit;
  play::CNoteContainer& container = play::GetNoteContainer();
  for (int32_t i = 0; i < kSlots; ++i) {
    if (has[i] == 0) continue;
    // While editing, the chart still holds the old position until CIRCLE writes it, so the
    // cursor's note is drawn at the edited one and the others at their stored places.
    const float x = editing && i == slot ? editedX : notes[i].x;
    const float y = editing && i == slot ? editedY : notes[i].y;
    container.AddTarget(notes[i].type, sprites.ScreenToWorld(-1, x, y, kTargetDepth), second, 0, false, 0.0f);
  }
}
