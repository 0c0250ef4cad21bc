// The layout change's footprint markers: each item record keeps two sets,
// copies of the looping carrying marker (set A, shown while the item is
// carried) and of the standing marker (set B, shown while it stands); the
// cursor has one carrying marker of its own.
#include "game/room/core/CVRRoom.h"
#include "game/room/layout/CKruVRLayoutChange.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/VRModelAttach.h"

namespace LumisongRoom {
namespace {

// Keeps copies of the two loaded marker models on the cells of the items and under the cursor.
// MakeMarkers clones them into a record, PlaceMarkers positions them and swaps the set attached to
// the layers, and ReleaseMarkers detaches and frees them. PlaceMarkers creates nothing itself, so
// MakeMarkers has to come first; the cursor's copy is made when it is first shown.
constexpr int32_t kMarkerTarget = 0;
constexpr int32_t kStandingMarker = 0;
constexpr int32_t kCarryingMarker = 1;

int32_t MarkerCount(const tagItemInfo& record) {
  // A 2 by 3 item needs 6 markers; the cap keeps k inside the record's marker arrays.
  const int32_t count = record.columns * record.rows;
  return count < kItemMarkerCount ? count : kItemMarkerCount;
}

void PlaceMarker(stage::CModelObject& marker, const PlacementVec& position, float rotationX) {
  marker.SetPosition(position.x, position.y, position.z);
  marker.SetRotationX(rotationX);
}

}  // namespace

void CKruVRLayoutChange::MakeMarkers(tagDerivedItemInfo& record) {
  const int64_t now = GetRoomTime();
  for (int32_t k = 0; k < MarkerCount(record); ++k) {
    stage::CModelObject::NodeRef node;
    // Existing copies are kept, so a repeated call adds only what is lacking.
    if (record.markersA[k].GetNode() == nullptr) {
      stage::CModelObject::CloneFrom(node, &record.markersA[k], &markers[kCarryingMarker], now);
    }
    if (record.markersB[k].GetNode() == nullptr) {
      stage::CModelObject::CloneFrom(node, &record.markersB[k], &markers[kStandingMarker], now);
    }
  }
}

void CKruVRLayoutChange::ReleaseMarkers(tagDerivedItemInfo& record) {
  // Goes over the whole arrays and not MarkerCount, so the result does not depend on the record's
  // current columns and rows. Each copy leaves the layers before it is released.
  for (int32_t k = 0; k < kItemMarkerCount; ++k) {
    DetachModelFromLayers(record.markersA[k], kMarkerTarget);
    DetachModelFromLayers(record.markersB[k], kMarkerTarget);
    record.markersA[k].Release();
    record.markersB[k].Release();
  }
}

void CKruVRLayoutChange::PlaceMarkers(tagDerivedItemInfo& record, int32_t surface, float height, bool carrying) {
  const PlacementSurface* on = GetPlacementSurface(surface);
  if (on == nullptr || record.IsEmpty()) return;
  // On a wall the height is left out: added to y it would slide the marker along the wall instead
  // of lifting it off.
  const bool wall = on->kind == 4 || on->kind == 5;
  const float rotationX = GetMarkerRotationX(*on);
  for (int32_t k = 0; k < MarkerCount(record); ++k) {
    PlacementVec position{};
    // A cell without a position is skipped, and both its markers stay as they were.
    if (!GetFootprintMarkerPosition(*on, record.x, record.y, record.columns, record.rows, k, position)) continue;
    if (!wall) position.y += height;
    // One set is attached and the other detached in the same pass, so picking up or putting down
    // needs a single call.
    stage::CModelObject& shown = carrying ? record.markersA[k] : record.markersB[k];
    stage::CModelObject& hidden = carrying ? record.markersB[k] : record.markersA[k];
    PlaceMarker(shown, position, rotationX);
    AttachModelToLayers(shown, kMarkerTarget);
    DetachModelFromLayers(hidden, kMarkerTarget);
  }
}

void CKruVRLayoutChange::ShowCursor(bool show) {
  if (!show) {
    DetachModelFromLayers(cursorMarker, kMarkerTarget);
    return;
  }
  const PlacementSurface* on = GetPlacementSurface(edit.cursor.placement);
  if (on == nullptr) return;
  // Cloned once and then kept, since hiding only detaches it.
  if (cursorMarker.GetNode() == nullptr) {
    stage::CModelObject::NodeRef node;
    stage::CModelObject::CloneFrom(node, &cursorMarker, &markers[kCarryingMarker], GetRoomTime());
  }
  PlaceMarker(cursorMarker, GetCellCentre(*on, edit.cursor.x, edit.cursor.y), GetMarkerRotationX(*on));
  AttachModelToLayers(cursorMarker, kMarkerTarget);
}

void CKruVRLayoutChange::UpdateMarkers(int64_t now) {
  tagDerivedItemInfo* records = Records();
  // Without records the loop is skipped, but the cursor's marker is still updated. Hidden copies
  // are updated as well as shown ones.
  for (int32_t slot = 0; records != nullptr && slot < kPlacedItemSlots; ++slot) {
    for (int32_t k = 0; k < kItemMarkerCount; ++k) {
      if (records[slot].markersA[k].GetNode() != nullptr) records[slot].markersA[k].Update(now);
      if (records[slot].markersB[k].GetNode() != nullptr) records[slot].markersB[k].Update(now);
    }
  }
  if (cursorMarker.GetNode() != nullptr) cursorMarker.Update(now);
}

}  // namespace LumisongRoom
