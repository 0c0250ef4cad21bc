// The rules of the singer action menu's move pages, apart from their
// sprites and sound: the target presets a move event can be made from,
// and the walk a highlighted preset previews on the singer.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"

class CKruEditData;

// A target preset: where a move starts and ends on the stage floor, how the
// singer turns over it (degrees about the vertical axis) and its span in
// slots; 0 stands still.
struct MovePreset {
  int32_t name;  // text id
  int32_t span;
  Gap::Math::igVec3f start;
  Gap::Math::igVec3f end;
  float startAngle;
  float endAngle;
};
inline constexpr int32_t kMovePresets = 20;
// Rows 0..8 stand, rows 9..19 walk or turn on the spot.
inline constexpr int32_t kFirstWalkPreset = 9;
// A move event made from no preset.
inline constexpr int32_t kNoMovePreset = 0xffff;

// Row `row` of the table; null outside 0..19.
const MovePreset* GetMovePreset(int32_t row);
// The singer's walk set to the row from its start: positions and angles,
// over the row's span from the cursor at the cursor's tempo. Nothing for a
// row outside the table.
void PreviewMovePreset(CKruEditData& edit, int32_t singer, int32_t row);
