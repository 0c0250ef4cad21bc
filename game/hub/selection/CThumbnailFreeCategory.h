// The free-play category list's thumbnail: no picture and nothing shown of
// its own; it only carries the fade of the hub sprites.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnail.h"

namespace MyRoom {

class CThumbnailFreeCategory : public CThumbnail {
 public:
  CThumbnailFreeCategory() : CThumbnail(0, 0) {}

  void Show(bool /*on*/) override {}
  int32_t GetSetNumber(int32_t /*index*/) override { return -1; }
  int32_t GetImageSet(int32_t /*a*/, int32_t /*b*/) override { return 0; }
  int32_t GetImageFrame(int32_t /*a*/, int32_t /*b*/) override { return 0; }
};

}  // namespace MyRoom
