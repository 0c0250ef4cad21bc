// The thumbnails of the top menu and the options: no pictures, frame style
// 0; showing them shows only the plain panel.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnail.h"

namespace MyRoom {

class CThumbnailMenu : public CThumbnail {
 public:
  CThumbnailMenu() : CThumbnail(0, 0) {}

  void Show(bool on) override;
  int32_t GetSetNumber(int32_t /*index*/) override { return -1; }
  int32_t GetImageSet(int32_t /*a*/, int32_t /*b*/) override { return 0; }
  int32_t GetImageFrame(int32_t /*a*/, int32_t /*b*/) override { return 0; }
};

// The options' panel is the menu's.
class CThumbnailOption : public CThumbnailMenu {};

}  // namespace MyRoom
