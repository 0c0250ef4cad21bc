// The platform's conversion class: which row functions pack and unpack the
// rows of a format, and which convert a row of one format into another.
// Creating an igImageConvert through its meta object yields the platform's
// igPSPImageConvert.
#pragma once

#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/image/igImageRows.h"
#include "engine/gfx/image/igImageUtils.h"

namespace Gap::Gfx {

class igImageConvert : public igImageUtils {
  IG_DECLARE_META(igImageConvert)

 public:
  // --- Virtual operations after igObject's, in slot order ---------------------

  // The function that unpacks a row of the format into its base format
  // (`unpack` true) or packs a base-format row into the format (false);
  // null when rows of the format need no such function here.
  virtual igImageRowFunction getRowConverter(IG_GFX_IMAGE_ORDER order, IG_GFX_TEXTURE_FORMAT format, bool unpack) = 0;
  // The function that converts a row of `fromFormat` into `toFormat` for an
  // image of that size; null for a pair without one.
  virtual igImageRowFunction getPixelConverter(IG_GFX_IMAGE_ORDER order, IG_GFX_TEXTURE_FORMAT fromFormat,
                                               IG_GFX_TEXTURE_FORMAT toFormat, unsigned int width,
                                               unsigned int height) = 0;
};

}  // namespace Gap::Gfx
