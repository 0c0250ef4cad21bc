// A room item record: one of the room base's eleven, one per layout slot
// (0-7 placed items, 8-10 the items the present task shows). The layout
// part says what stands where; the models are loaded by the room loader's
// item job and released by the record's owner, who detaches them first.
#pragma once

#include <cstdint>

#include "game/app/scene/CModelObject.h"

namespace LumisongRoom {

inline constexpr int32_t kItemRecordCount = 11;
inline constexpr int32_t kPlacedItemSlots = 8;
inline constexpr int32_t kItemMarkerCount = 9;
inline constexpr int32_t kItemFireModels = 2;

struct tagItemInfo {
  tagItemInfo() = default;
  tagItemInfo(const tagItemInfo&) = delete;
  tagItemInfo& operator=(const tagItemInfo&) = delete;
  virtual ~tagItemInfo() = default;

  // The footprint's first cell.
  virtual void SetCell(int8_t cellX, int8_t cellY) {
    x = cellX;
    y = cellY;
  }
  bool IsEmpty() const { return itemId == -1; }

  uint8_t rows = 0;
  uint8_t columns = 0;
  int8_t x = 0;
  int8_t y = 0;
  // The surface kind the item was made for: 4 or 5 wall, 6 shelf, 7 floor.
  int32_t kindWord = 0;
  int32_t itemId = -1;
  // Placed items: the surface 0-7; -1 for the others.
  int32_t placement = -1;
};

struct tagDerivedItemInfo : tagItemInfo {
  // The layout part back to an empty slot; the models stay as they are.
  void ResetLayout();

  uint8_t visible = 0;
  stage::CModelObject model;
  // Footprint markers: set A while the item is moved, set B while it stands.
  stage::CModelObject markersA[kItemMarkerCount];
  stage::CModelObject markersB[kItemMarkerCount];
  stage::CModelObject fires[kItemFireModels];
  // 0 none, 1 one fire, 2 two fires (the item's sub-model set).
  int32_t fireVariant = 0;
};

}  // namespace LumisongRoom
