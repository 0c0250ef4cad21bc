#include "game/ui/SpriteDrawList.h"

#include <algorithm>
#include <iterator>

namespace ui {

void SortByDepth(const SpriteRecord (&records)[kSpriteRecordCount], SpriteDrawList& list) {
  list.count = 0;
  std::fill(std::begin(list.entries), std::end(list.entries), int16_t{-1});
  float depths[kSpriteRecordCount];
  std::fill(std::begin(depths), std::end(depths), kSpriteDepthLimit);
  for (int index = 0; index < kSpriteRecordCount; ++index) {
    const SpriteRecord& record = records[index];
    if (!record.used || !record.visible) continue;
    // The first listed depth strictly greater keeps equal depths in index
    // order; a depth at the sentinel finds no place.
    int at = 0;
    while (at < list.count && !(depths[at] > record.depth)) ++at;
    if (at == list.count && !(depths[at] > record.depth)) continue;
    std::copy_backward(depths + at, depths + list.count, depths + list.count + 1);
    std::copy_backward(list.entries + at, list.entries + list.count, list.entries + list.count + 1);
    depths[at] = record.depth;
    list.entries[at] = static_cast<int16_t>(index);
    ++list.count;
  }
}

}  // namespace ui
