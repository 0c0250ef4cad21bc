// The help-item list's thumbnail: the plain panel, no picture.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnail.h"

namespace MyRoom {

class CThumbnailHelp : public CThumbnail {
 public:
  CThumbnailHelp() : CThumbnail(0, 0) {}

  // The plain panel shown or hidden.
  void Show(bool on) override;
  int32_t GetSetNumber(int32_t /*index*/) override { return -1; }
  int32_t GetImageSet(int32_t /*a*/, int32_t /*b*/) override { return 0; }
  int32_t GetImageFrame(int32_t /*a*/, int32_t /*b*/) override { return 0; }
};

}  // namespace MyRoom
