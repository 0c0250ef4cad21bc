// The layout change's handlers while an item is carried (edit mode 0) and
// while the cursor picks one (modes 2 and 3).
#include "game/app/CPadState.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/CKruVRLayoutChange.h"
#include "game/room/layout/RoomGridMoves.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/RoomBanner.h"

namespace LumisongRoom {
namespace {

// Turns each frame's pad input into a step of the edit state, then redraws the model, its
// footprint markers and the camera from that state. RunCarry handles the held item and RunPick the
// cursor; picking an item in move mode leads from the second to the first, while a removal goes
// through a question. Both draw on edit.currentSurface, so the move has to come before the camera
// and placement calls.
constexpr int32_t kBannerCarry = 1;
constexpr int32_t kBannerQuestion = 3;
constexpr int32_t kBannerBlocked = 4;

// The directions pressed or repeating this frame.
uint32_t RepeatedDirections(const CPadState& pad) {
  uint32_t mask = 0;
  // Bit n of the mask stands for pad button n, so directions held together combine into one
  // diagonal request for DecideGridStep.
  for (const int32_t bit : {kPadUp, kPadRight, kPadDown, kPadLeft}) {
    if (pad.IsRepeated(bit)) mask |= 1u << bit;
  }
  return mask;
}

}  // namespace

// Aims at the record's cell plus its footprint offset on the current surface, not on
// record.placement. With no such surface the target stays as it was.
void CKruVRLayoutChange::FollowWithCamera(const tagItemInfo& record) {
  const PlacementSurface* on = GetPlacementSurface(edit.currentSurface);
  if (on == nullptr) return;
  const PlacementVec cell = GetCellPosition(*on, record.x, record.y);
  const PlacementVec offset = GetFootprintOffset(*on, record.columns, record.rows);
  camera.target = Gap::Math::igVec3f(cell.x + offset.x, cell.y + offset.y, cell.z + offset.z);
}

void CKruVRLayoutChange::RunCarry() {
  const CPadState* pad = GetPadState();
  tagDerivedItemInfo* records = Records();
  const int32_t slot = edit.selected;
  if (pad == nullptr || records == nullptr || slot < 0 || slot >= kPlacedItemSlots) return;
  tagDerivedItemInfo& record = records[slot];
  if (pad->IsPressed(kPadCircle)) {
    // The one test picks both question and banner. Question 6 is also what later makes
    // PutDownCarried pass true to PutDown.
    const bool free = edit.CanPutDown();
    OpenDialog(free ? kDialogPutDown : kDialogPutOver);
    SetBannerContext(free ? kBannerQuestion : kBannerBlocked, true);
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    // Asked before CancelCarry ends the carry that IsCarryingNew reports on.
    if (edit.IsCarryingNew()) ReleaseModel(record);
    edit.CancelCarry();
    // A record still filled after the cancel was standing before, so it goes back to its own
    // placement with the standing markers.
    if (!record.IsEmpty()) {
      PlaceModel(record, record.placement, kHeightEditing);
      PlaceMarkers(record, record.placement, kHeightEditing, false);
    }
    ShowGrids(false);
    ApplyPreset(kOverviewPreset);
    SetHelp(kTextLayoutHelpDefault);
    OpenDialog(kDialogWindows);
    return;
  }
  const GridStep step = DecideGridStep(RepeatedDirections(*pad), edit.currentSurface);
  // MoveSelected does the moving as a side effect, so it must stand before the shelf test; the
  // other way round, shelf items would never move.
  if ((step.dx != 0 || step.dy != 0) && edit.MoveSelected(step) && GetSurfaceGroup(record.kindWord) != kGroupShelf) {
    ApplyPreset(edit.currentSurface);
  }
  FollowWithCamera(record);
  // Asked after the move, so the height belongs to the cell just reached.
  const float height = edit.CanPutDown() ? kHeightCarried : kHeightBlocked;
  PlaceModel(record, edit.currentSurface, height);
  PlaceMarkers(record, edit.currentSurface, height, true);
}

void CKruVRLayoutChange::RunPick() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  const bool forward = pad->IsPressed(kPadR);
  if (forward || pad->IsPressed(kPadL)) {
    edit.SwitchCursorGroup(forward);
    ApplyPreset(edit.currentSurface);
    const int32_t group = GetSurfaceGroup(edit.cursor.kindWord);
    // The help lines follow each other by surface group: group 2 in move mode gives
    // kTextLayoutHelpMove0 + 2.
    SetHelp((edit.editMode == kEditPickMove ? kTextLayoutHelpMove0 : kTextLayoutHelpRemove0) + group);
  } else if (pad->IsPressed(kPadCircle)) {
    const int32_t slot = edit.FindItemUnderCursor();
    // A press with no item under the cursor changes nothing and leaves the cursor showing.
    if (slot < 0) return;
    ShowCursor(false);
    if (edit.editMode == kEditPickMove) {
      edit.StartMove(slot);
      PlaceModel(Records()[slot], edit.currentSurface, kHeightCarried);
      PlaceMarkers(Records()[slot], edit.currentSurface, kHeightCarried, true);
      SetHelp(kTextLayoutHelpCarry);
      SetBannerContext(kBannerCarry, true);
    } else {
      // Only selects the slot; the model and the record stay until RunQuestion gets a yes.
      edit.SelectForRemoval(slot);
      OpenDialog(kDialogRemove);
      SetBannerContext(kBannerQuestion, true);
    }
    return;
  } else if (pad->IsPressed(kPadCross)) {
    ShowCursor(false);
    ShowGrids(false);
    ApplyPreset(kOverviewPreset);
    edit.selected = kSelectNone;
    requestedDialog = kDialogWindows;
    SetHelp(kTextLayoutHelpDefault);
    return;
  } else {
    const GridStep step = DecideGridStep(RepeatedDirections(*pad), edit.currentSurface);
    if ((step.dx != 0 || step.dy != 0) && edit.MoveSelected(step) &&
        GetSurfaceGroup(edit.cursor.kindWord) != kGroupShelf) {
      ApplyPreset(edit.currentSurface);
    }
  }
  FollowWithCamera(edit.cursor);
  ShowCursor(true);
}

}  // namespace LumisongRoom
