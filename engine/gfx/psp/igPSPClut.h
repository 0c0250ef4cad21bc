// The platform's palette: the class an igClut is created as. It adds the two
// parameters with which the hardware reads a palette, which are not written
// to files (it is written as an igClut).
#pragma once

#include "engine/gfx/image/igClut.h"

namespace Gap::Gfx {

class igPSPClut : public igClut {
  IG_DECLARE_META(igPSPClut)

 public:
  // `_mask` = value; the palette is marked changed.
  void setMask(unsigned char value) override;
  // `_shift` = value; the palette is marked changed.
  void setShift(unsigned char value) override;

  // --- Reflected fields, in registration order (not persistent) ---------------
  // Index mask with which the hardware reads the palette.
  unsigned char _mask;
  // Index shift with which the hardware reads the palette.
  unsigned char _shift;
};

}  // namespace Gap::Gfx
