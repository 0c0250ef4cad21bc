// DXT block compression: 4 x 4 pixel blocks of 8 bytes (RGBA_DXT1) or 16
// bytes (RGBA_DXT3, RGBA_DXT5, DXN).
//
// Blocks run left to right, then block row by block row in the order of the
// image's buffer rows (block row 0 holds buffer rows 0 to 3, the bottom of
// the picture); inside a block pixel i = 4 x row + column. Words are
// little-endian. A colour word keeps red in bits 0-4, green in 5-10 and blue
// in 11-15 in the DEFAULT order; the DX order has red and blue exchanged.
// Pixels on the RGBA side are RGBA_8888_32 in the DEFAULT order (bytes R, G,
// B, A).
#pragma once

#include <cstdint>

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igImage;

// Bytes of one block: 8 for RGBA_DXT1, 16 for RGBA_DXT3, RGBA_DXT5 and DXN,
// 0 for any other format.
int getDxtBlockBytes(IG_GFX_TEXTURE_FORMAT format);

// --- Pixel buffers -------------------------------------------------------------

// Encodes one block from 16 RGBA pixels (64 bytes, row-major) into
// getDxtBlockBytes (format) bytes. False, writing nothing, for a format other
// than RGBA_DXT1, RGBA_DXT3 and RGBA_DXT5.
bool encodeDxtBlock(const uint8_t* pixels, IG_GFX_TEXTURE_FORMAT format, uint8_t* block);

// Encodes blocksWide x blocksHigh blocks from RGBA rows `pitch` bytes apart
// (4 x blocksWide pixels wide, 4 x blocksHigh rows). False, writing nothing,
// for a format the encoder does not make.
bool encodeDxtBlocks(const uint8_t* rgba, int pitch, int blocksWide, int blocksHigh, IG_GFX_TEXTURE_FORMAT format,
                     uint8_t* blocks);

// Decodes one block of RGBA_DXT1, RGBA_DXT3 or RGBA_DXT5 into 16 RGBA pixels
// (64 bytes, row-major). DXT1 three-colour blocks give code 3 as transparent
// black. False, writing nothing, for any other format.
bool decodeDxtBlock(const uint8_t* block, IG_GFX_TEXTURE_FORMAT format, uint8_t* pixels);

// Decodes blocksWide x blocksHigh blocks into a width x height RGBA picture
// with rows `pitch` bytes apart; pixels of a block beyond width or height are
// dropped. False, writing nothing, for a format decodeDxtBlock refuses or when
// the blocks do not cover the picture.
bool decodeDxtBlocks(const uint8_t* blocks, int blocksWide, int blocksHigh, IG_GFX_TEXTURE_FORMAT format, uint8_t* rgba,
                     int pitch, int width, int height);

// Exchanges red and blue in the colour half of `count` blocks of
// `blockBytes` bytes (8: the whole block; 16: its last 8 bytes), keeping
// each block's colour mode and colours: when the exchanged words compare the
// other way, the words are exchanged and the codes rewritten. Its own
// inverse.
void swapDxtColourBlocks(uint8_t* blocks, int count, int blockBytes);

// --- Images (routines of the converters) ----------------------------------------

// Encodes an RGBA_8888_32 source in the DEFAULT order into the destination,
// already laid out in the target format with its buffer. A source whose width
// or height is not a multiple of 4 is first resampled to powers of two of at
// least 4. Sets the destination's `_compressed`. False, writing nothing, for
// a target other than the three DXT formats, a source not in RGBA_8888_32,
// missing buffers, or when the encoded block grid differs from the
// destination's (widths and heights that are neither multiples of 4 nor
// below 4).
bool encodeDxt(igImage* source, igImage* destination, IG_GFX_TEXTURE_FORMAT target);

// Decodes a source in RGBA_DXT1, RGBA_DXT3 or RGBA_DXT5 (DEFAULT order) into
// the destination, already laid out as RGBA_8888_32 with its buffer. False,
// writing nothing, when the source's blocks do not cover the picture or a
// buffer is missing or short.
bool decodeDxt(igImage* source, igImage* destination, IG_GFX_TEXTURE_FORMAT sourceFormat);

// Order rewrites (swap routines): the DX colour exchange on the 8-byte
// blocks of a DXT1 image, and on the colour half of the 16-byte blocks of a
// DXT3, DXT5 or DXN image, over the blocks of the image's grid that its
// buffer holds. The ...Bytes forms then reverse the two bytes of every
// 16-bit word of the blocks; for an image not in the DEFAULT order (coming
// back) they reverse the bytes first, so that each routine undoes itself.
void swapDxtColours(igImage* image);
void swapDxtColours16(igImage* image);
void swapDxtColoursBytes(igImage* image);
void swapDxtColours16Bytes(igImage* image);

}  // namespace Gap::Gfx
