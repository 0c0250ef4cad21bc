// The PSX2 page swizzle of palette-index pixels: 8-bit indices in pages of
// 128 x 64 pixels, 4-bit indices in pages of 128 x 128 pixels, each page
// rearranged block by block through the column tables below.
//
// Both swizzles take widths and heights that are powers of two from 1 to
// 1024 and refuse any other size without writing. An image narrower or lower
// than a page forms one page of its own size; such small pages keep only the
// part of the page the destination rows reach, as the hardware layout does.
#pragma once

#include <array>
#include <cstdint>

namespace Gap::Gfx {

// The block placement table (4 rows of 8): the row and column at which a
// block number stands give the block's place in the swizzled page.
extern const uint8_t kPsx2BlockPlaces[32];
// The block numbers of the 4-bit swizzle.
extern const uint8_t kPsx2BlockNumbers4[32];
// Column tables: output byte n of a 64-byte group takes input byte
// kPsx2Columns8[(odd group ? 64 : 0) + n]; output nibble pairs of the 4-bit
// swizzle take input pixels kPsx2Columns4[(odd group ? 128 : 0) + 2n] and
// the next entry.
extern const std::array<uint8_t, 128> kPsx2Columns8;
extern const std::array<uint8_t, 256> kPsx2Columns4;

// True when the size is one the swizzles take.
bool isPsx2SwizzleSize(int width, int height);

// Swizzles width x height 8-bit indices (source rows `sourcePitch` bytes
// apart) into `destination`, width x height bytes. False, writing nothing,
// for a size isPsx2SwizzleSize refuses. The destination is cleared first.
bool swizzlePsx2Index8(const uint8_t* source, int sourcePitch, int width, int height, uint8_t* destination);

// Swizzles width x height 4-bit indices (two a byte, the left one in the low
// nibble; source rows `sourcePitch` bytes apart) into `destination`,
// height x (width + 1) / 2 bytes. False, writing nothing, for a size
// isPsx2SwizzleSize refuses. The destination is cleared first.
bool swizzlePsx2Index4(const uint8_t* source, int sourcePitch, int width, int height, uint8_t* destination);

}  // namespace Gap::Gfx
