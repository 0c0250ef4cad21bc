// The base of the layout windows that list entries (themes, items and
// their extra-content kinds): OpenExt opens the window, then Setup marks
// its rows. Their columns have no availability or new-mark test of the
// base: each window disables and marks its rows itself.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace LumisongRoom {

class IVRLayoutWindow : public Window::CWindowBase {
 public:
  using CWindowBase::CWindowBase;

  // Open, then Setup when the window was created: 1, or 0 (nothing set).
  virtual uint8_t OpenExt(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height);
  // Sets the rows' marks after the window is filled.
  virtual void Setup() = 0;
};

// The columns' mark value: no row's source, so no row carries the mark.
inline constexpr int32_t kLayoutNoMark = 255;

// A window row's placeholder label: an entry not obtained.
const char* GetLayoutPlaceholder();

}  // namespace LumisongRoom
