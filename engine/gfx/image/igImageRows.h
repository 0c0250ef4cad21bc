// Row functions: they turn one row of n pixels into another. The platform's
// conversion class hands them out for packing and unpacking rows and for the
// format pairs that convert row by row; the image operations use them while
// they scale and halve packed formats.
#pragma once

namespace Gap::Gfx {

// A row function takes (destination row, source row, pixel count, flag 0).
// Source and destination may be the same row where a function says so.
using igImageRowFunction = void (*)(unsigned char* destination, const unsigned char* source, int count, int flag);

// Pairs of 8-bit indices become one byte each: the first index in the low
// nibble, the second in the high one (indices are cut to 4 bits). An odd
// last index goes alone into the high nibble of the last byte. May run in
// place.
void packIndex8To4(unsigned char* destination, const unsigned char* source, int count, int flag);
// The reverse: low nibble first, high nibble second; an odd last pixel comes
// from the high nibble of the last byte. Works from the row's end, so it may
// run in place.
void unpackIndex4To8(unsigned char* destination, const unsigned char* source, int count, int flag);
// Copies `count` bytes (nothing when both rows are the same).
void copyRow(unsigned char* destination, const unsigned char* source, int count, int flag);
// Copies count / 2 bytes (rounded toward zero).
void copyRowHalf(unsigned char* destination, const unsigned char* source, int count, int flag);

// Nearest-pixel scaling of one row of `sourceWidth` pixels of
// `bytesPerPixel` bytes into `width` pixels: output pixel j is source pixel
// igImage::scaleIndex (j, sourceWidth, sourceWidth / width).
void resampleRow(unsigned char* destination, int width, const unsigned char* source, int sourceWidth,
                 int bytesPerPixel);

// Reverses the two bytes of each of `count` 16-bit words.
void swapBytes16(unsigned char* data, int count);

// Turns `height` rows of `bytesPerRow` bytes upside down in place (row k
// swaps with row height - 1 - k); false when its scratch row cannot be had.
bool flipRows(unsigned char* pixels, int bytesPerRow, unsigned int height);

// A scratch block of `size` bytes from the pool "Temporary" (the default pool
// when there is none); null when it cannot be had. Freed with igFree.
unsigned char* allocateScratchRow(unsigned int size);

}  // namespace Gap::Gfx
