// How PNG colour types and bit depths map onto the engine's pixel formats,
// in both directions. Colour types and depths are the PNG standard's.
#pragma once

#include <png.h>

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

// The formats of a PNG as libpng delivers it (after the reader's
// transforms: 8 bits a sample). `rowFormat` is the format of the rows
// libpng hands out, `imageFormat` the one the significant bits ask for
// (null `significantBits`: no sBIT chunk); a palette file gives X_8 (the
// reader narrows it to X_4). False, both INVALID, for a combination the
// engine refuses.
bool igPngReadFormats(int colorType, int bitDepth, const png_color_8* significantBits,
                      IG_GFX_TEXTURE_FORMAT& imageFormat, IG_GFX_TEXTURE_FORMAT& rowFormat);

// The colour type and bit depth a format is written with; false for a
// format PNG files do not carry.
bool igPngWriteFormat(IG_GFX_TEXTURE_FORMAT format, int& colorType, int& bitDepth);

}  // namespace Gap::Gfx
