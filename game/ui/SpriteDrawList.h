// The visible sprites in drawing order: ascending depth, and among equal
// depths the lower record index first. Both passes share one list; the draw
// walks it from the back, so the nearest sprite is drawn last, and of two at
// the same depth the lower record index ends on top.
#pragma once

#include <cstdint>

#include "game/ui/SpriteRecord.h"

namespace ui {

struct SpriteDrawList {
  int32_t count;
  int16_t entries[kSpriteRecordCount];  // record indices; -1 past count
};

// Rebuilds `list` from the used, visible records; a record at
// kSpriteDepthLimit or deeper is left out.
void SortByDepth(const SpriteRecord (&records)[kSpriteRecordCount], SpriteDrawList& list);

}  // namespace ui
