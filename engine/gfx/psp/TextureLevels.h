// What the GE reads of each level of a texture of the console's context, and
// the images made to hold it. The GE reads a level as 2^log2Height rows of
// `bufferWidth` texels and samples the first 2^log2Width texels of each row.
// The context sends every level as wide as its whole buffer row (at least
// the 16 bytes the GE's row takes), so a level's image must be exactly that
// wide, its rows that far apart, and hold that many rows: narrower images
// are widened (nearest texel), and an image that cannot be made so is not
// given to the GE at all.
#pragma once

namespace Gap::Gfx {

class igImage;
struct TextureRecord;

// Bits of a texel of a GE texture pixel format (0-7).
int geTexelBits(int gePixelFormat);

struct TextureLevelShape {
  int log2Width;
  int log2Height;
  // Texels from one row to the next: 2^log2Width.
  int bufferWidth;
};

// The shape the GE is given for level `level` (0..mipCount) of the record.
TextureLevelShape textureLevelShape(const TextureRecord& record, int level);

// Makes `image`, in the record's stored format, hold level `level` as the GE
// reads it: rescaled (nearest texel) to the level's buffer width, and for
// level 0 to the record's height. False when it cannot be: the image is
// tiled and not already so, has fewer rows than the GE reads, or its sizes
// or memory do not allow; the level must then not reach the GE.
bool fitImageToTextureLevel(const TextureRecord& record, int level, igImage* image);

}  // namespace Gap::Gfx
