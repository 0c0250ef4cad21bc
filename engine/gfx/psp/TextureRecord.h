// One texture of the console's rendering context: the record behind a
// texture handle of the context's texture pool. The GE samples the levels in
// place: a level's address is its image's pixel memory, a frame buffer, or
// a video-memory block that receives a copy of a render destination.
#pragma once

#include <cstdint>

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igClut;
class igImage;

struct TextureRecord {
  // Bits of `flags`.
  // Bit i (1 <= i <= 9): the image of level i is set.
  static constexpr uint32_t kLevelImagesMask = 0x3FF;
  // The texture words must be written again (addresses, widths, sizes).
  static constexpr uint32_t kWordsPending = 0x400;
  // Filters or wraps changed.
  static constexpr uint32_t kSamplerChanged = 0x800;
  // The palette must be uploaded.
  static constexpr uint32_t kPalettePending = 0x1000;
  // A texture has at most this many levels below level 0.
  static constexpr int kMaxMipCount = 7;

  // `paletteKind` values.
  static constexpr int kOwnPalette = -1;
  static constexpr int kNoPalette = 0;
  static constexpr int kAlphaRamp = 1;
  static constexpr int kIntensityRamp = 2;
  static constexpr int kIntensityAlphaRamp = 3;

  // The format the levels are stored in.
  IG_GFX_TEXTURE_FORMAT storedFormat;
  // GE texture pixel format 0-7.
  int gePixelFormat;
  // 1 when the levels are in the GE's swizzled layout.
  int swizzled;
  IG_GFX_TEXTURE_FILTER minFilter;
  IG_GFX_TEXTURE_FILTER magFilter;
  IG_GFX_TEXTURE_WRAP wrapS;
  IG_GFX_TEXTURE_WRAP wrapT;
  IG_GFX_TEXTURE_SOURCE source;
  // IG_GFX_TEXTURE_MODE bits; AUTO_GENERATE_MIPMAPS is cleared once the
  // chain is built.
  int mode;
  // Negative until the first image gives its size.
  int width;
  int height;
  int log2Width;
  int log2Height;
  // -1 until the first image gives its depth.
  int depth;
  // Level 0 (a reference is held).
  igImage* image;
  // Levels 1..mipCount (a reference is held for each set entry); null
  // without levels below 0.
  igImage** mipImages;
  // GE address of each of the mipCount + 1 levels.
  uint32_t* levelAddresses;
  // 0-7.
  int mipCount;
  uint32_t flags;
  // The texture's own palette (a reference is held).
  igClut* clut;
  // kOwnPalette, kNoPalette or one of the three built-in ramps.
  int paletteKind;
  // The GE format is palette-indexed.
  unsigned char indexed;
  // Bytes of level 0 and of all levels.
  int level0Size;
  int totalSize;
  // The shortest row, in pixels, the GE accepts for the format (16 bytes),
  // and its log2.
  int minRowPixels;
  int log2MinRowPixels;
  // Video-memory block owned by the texture (render-to-texture); null
  // otherwise.
  void* videoMemoryBlock;
  // Sequence of the last display list that may sample the texture; its
  // owner waits for it before changing or freeing the levels. 0: none.
  uint32_t sequence;
};

}  // namespace Gap::Gfx
