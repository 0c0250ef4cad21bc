// What the GE reads of each level of a texture of the console's context, and
// the images made to hold it. The GE reads a level as 2^log2Height rows
// `bufferWidth` texels apart and samples the first 2^log2Width texels of
// each row. A row the GE reads is never narrower than its 16 bytes, so a
// level narrower than that is sent with its own width but a wider buffer
// row: its image holds the picture in the first 2^log2Width texels of each
// row and padding after them, which the GE never samples. A level's image
// must therefore be exactly that wide, its rows that far apart, and hold
// that many rows: other images are rescaled (nearest texel) to it, and an
// image that cannot be made so is not given to the GE at all.
#pragma once

namespace Gap::Gfx {

class igImage;
struct TextureRecord;

// Bits of a texel of a GE texture pixel format (0-7).
int geTexelBits(int gePixelFormat);

struct TextureLevelShape {
  int log2Width;
  int log2Height;
  // Texels from one row to the next: 2^log2Width, or the 16 bytes of the
  // GE's row when that is more.
  int bufferWidth;
};

// The shape the GE is given for level `level` (0..mipCount) of the record.
TextureLevelShape textureLevelShape(const TextureRecord& record, int level);

// Makes `image`, in the record's stored format, hold level `level` as the GE
// reads it: rescaled (nearest texel) to 2^log2Width texels, rows
// `bufferWidth` texels apart, and for level 0 to the record's height. False when it cannot be: the image is
// tiled and not already so, has fewer rows than the GE reads, or its sizes
// or memory do not allow; the level must then not reach the GE.
bool fitImageToTextureLevel(const TextureRecord& record, int level, igImage* image);

}  // namespace Gap::Gfx
