/*
 * Rearranges 8-bit and 4-bit index images into PSX2 page order, one page at a time. A page is
 * copied into a zeroed work area and cut into 256-byte blocks; a column table reorders the pixels
 * of each block, a placement table sets where it goes in a 32 x 256 result, and the result is
 * copied to its spot in the destination. Both functions check the image size but not the buffers,
 * so the caller must provide enough source rows and destination bytes.
 */
#include "engine/gfx/image/converters/igPsx2Swizzle.h"

#include <algorithm>
#include <cstring>

namespace Gap::Gfx {

namespace {

// A whole page of either depth is 8192 bytes, which is 32 rows of 256.
constexpr int kPsx2ResultPitch = 256;
constexpr int kPsx2ResultRows = 32;

// Entry n tells which pixel of a 16 x 4 slice goes to byte n of the output. For k = 0 the entries
// are 0, 36, 8, 44: pixels of rows 0 and 2 alternate, with row 2 shifted by 4.
constexpr std::array<uint8_t, 128> makePsx2Columns8() {
  std::array<uint8_t, 128> table{};
  for (int k = 0; k < 8; ++k) {
    table[4 * k] = static_cast<uint8_t>(k);
    table[4 * k + 1] = static_cast<uint8_t>(32 + (k + 4) % 8);
    table[4 * k + 2] = static_cast<uint8_t>(8 + k);
    table[4 * k + 3] = static_cast<uint8_t>(40 + (k + 4) % 8);
  }
  // Adding 16 moves down one row, so these entries cover rows 1 and 3 and the 64 entries name each
  // pixel once.
  for (int i = 0; i < 32; ++i) table[32 + i] = static_cast<uint8_t>(table[i] + 16);
  // The second half: the first half with its groups of 16 exchanged pairwise.
  for (int i = 0; i < 64; ++i) table[64 + (i ^ 16)] = table[i];
  return table;
}

// The same idea for a slice of 32 x 4 nibbles: entry n gives the pixel for output nibble n. For k
// = 0 the entries are 0, 68, 8, 76, 16, 84, 24, 92; adding 32 below again moves down a row.
constexpr std::array<uint8_t, 256> makePsx2Columns4() {
  std::array<uint8_t, 256> table{};
  for (int k = 0; k < 8; ++k) {
    for (int m = 0; m < 8; ++m) {
      table[8 * k + m] = static_cast<uint8_t>(m % 2 == 0 ? 8 * (m / 2) + k : 64 + 8 * ((m - 1) / 2) + (k + 4) % 8);
    }
  }
  for (int i = 0; i < 64; ++i) table[64 + i] = static_cast<uint8_t>(table[i] + 32);
  // The second half: the first half with its groups of 32 exchanged pairwise.
  for (int i = 0; i < 128; ++i) table[128 + (i ^ 32)] = table[i];
  return table;
}

// A power of two has a single bit set, so n & (n - 1) is 0: 64 passes, 96 leaves 64 and fails. The
// lower bound is needed because 0 would pass the bit test.
bool isPsx2Side(int n) { return n >= 1 && n <= 1024 && (n & (n - 1)) == 0; }

// Where a block number stands in the placement table, as (row, column).
void findPsx2Place(int blockNumber, int* row, int* column) {
  for (int i = 0; i < 32; ++i) {
    if (kPsx2BlockPlaces[i] == blockNumber) {
      *row = i / 8;
      *column = i % 8;
      return;
    }
  }
  *row = 0;
  *column = 0;
}

// Writes a rearranged 256-byte block as 8 rows of 32 bytes at its place.
void placePsx2Block(const uint8_t* block, int blockNumber, uint8_t* result) {
  int row = 0;
  int column = 0;
  findPsx2Place(blockNumber, &row, &column);
  // Block number 2 is found at row 1, column 0, so it starts at byte 8 * 256 = 2048 of the result.
  for (int q = 0; q < 8; ++q) std::memcpy(result + (8 * row + q) * kPsx2ResultPitch + 32 * column, block + 32 * q, 32);
}

}  // namespace

// Holds each number from 0 to 31 once, so a search for a block number has exactly one match.
const uint8_t kPsx2BlockPlaces[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                                      8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
const uint8_t kPsx2BlockNumbers4[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12, 14, 5,  7,  13, 15,
                                        16, 18, 24, 26, 17, 19, 25, 27, 20, 22, 28, 30, 21, 23, 29, 31};
// constinit guarantees that the tables are ready before any dynamic initialisation runs.
constinit const std::array<uint8_t, 128> kPsx2Columns8 = makePsx2Columns8();
constinit const std::array<uint8_t, 256> kPsx2Columns4 = makePsx2Columns4();

bool isPsx2SwizzleSize(int width, int height) { return isPsx2Side(width) && isPsx2Side(height); }

bool swizzlePsx2Index8(const uint8_t* source, int sourcePitch, int width, int height, uint8_t* destination) {
  if (!isPsx2SwizzleSize(width, height)) return false;
  const int pageWidth = std::min(width, 128);
  const int pageHeight = std::min(height, 64);
  const int pageColumns = width / pageWidth;
  const int pageRows = height / pageHeight;
  // Output rows are twice as long and half as many: 256 x 128 pixels make 2 x 2 pages and give 64
  // rows of 512 bytes.
  const int destinationPitch = pageColumns * 2 * pageWidth;
  std::memset(destination, 0, static_cast<size_t>(width) * height);

  uint8_t work[64][128];
  uint8_t result[kPsx2ResultRows * kPsx2ResultPitch];
  uint8_t block[256];
  for (int k = 0; k < pageRows; ++k) {
    for (int l = 0; l < pageColumns; ++l) {
      // Images smaller than a page fill only part of the work area; zeroing keeps the previous
      // page or stack contents out of the rest.
      std::memset(work, 0, sizeof work);
      for (int y = 0; y < pageHeight; ++y) {
        std::memcpy(work[y], source + (k * pageHeight + y) * sourcePitch + l * pageWidth, pageWidth);
      }
      std::memset(result, 0, sizeof result);
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
          for (int g = 0; g < 4; ++g) {
            // A block is 16 x 16 pixels in four slices of 4 rows; odd slices use the second half
            // of the table.
            const uint8_t* columns = kPsx2Columns8.data() + (g % 2 ? 64 : 0);
            for (int n = 0; n < 64; ++n) {
              const int i = columns[n];
              // Index 36 reads row 36 / 16 = 2, column 36 % 16 = 4 of the slice.
              block[64 * g + n] = work[16 * r + 4 * g + i / 16][16 * c + i % 16];
            }
          }
          // The 8-bit block numbers are the placement table itself.
          placePsx2Block(block, kPsx2BlockPlaces[8 * r + c], result);
        }
      }
      for (int q = 0; q < pageHeight / 2; ++q) {
        std::memcpy(destination + (k * pageHeight / 2 + q) * destinationPitch + l * 2 * pageWidth,
                    result + q * kPsx2ResultPitch, 2 * pageWidth);
      }
    }
  }
  return true;
}

bool swizzlePsx2Index4(const uint8_t* source, int sourcePitch, int width, int height, uint8_t* destination) {
  if (!isPsx2SwizzleSize(width, height)) return false;
  const int pageBytes = std::min(width / 2, 64);
  const int pageHeight = std::min(height, 128);
  // Widths below 128 would divide to 0 pages, hence the minimum of 1.
  const int pageColumns = std::max(1, width / 128);
  const int pageRows = height / pageHeight;
  // The block numbers put source block (r, c) at row c, column r, so width becomes rows and height
  // becomes bytes: each 32 pixels across give 8 rows, each 16 pixels down give 32 bytes. For 256 x
  // 128 pixels that is 32 rows of 256 bytes a page, two pages side by side.
  const int rowsOut = std::min(width / 4, 32);
  const int bytesOut = std::min(2 * height, 256);
  const int destinationPitch = pageColumns * bytesOut;
  std::memset(destination, 0, static_cast<size_t>(height) * ((width + 1) / 2));

  uint8_t work[128][64];
  uint8_t result[kPsx2ResultRows * kPsx2ResultPitch];
  uint8_t block[256];
  for (int k = 0; k < pageRows; ++k) {
    for (int l = 0; l < pageColumns; ++l) {
      std::memset(work, 0, sizeof work);
      for (int y = 0; y < pageHeight; ++y) {
        std::memcpy(work[y], source + (k * pageHeight + y) * sourcePitch + l * 64, pageBytes);
      }
      std::memset(result, 0, sizeof result);
      for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 4; ++c) {
          for (int g = 0; g < 4; ++g) {
            // Pixel p of the group's 64-byte slice: byte p / 2, high nibble when odd.
            auto pixel = [&](int p) {
              const uint8_t byte = work[16 * r + 4 * g + (p / 2) / 16][16 * c + (p / 2) % 16];
              return (p % 2 ? byte >> 4 : byte) & 15;
            };
            const uint8_t* columns = kPsx2Columns4.data() + (g % 2 ? 128 : 0);
            for (int n = 0; n < 64; ++n) {
              // Table entries go in pairs, the first into the low nibble: the first output byte
              // joins pixel 0 with pixel 68, which is the low nibble of slice byte 34.
              block[64 * g + n] = static_cast<uint8_t>(pixel(columns[2 * n]) | pixel(columns[2 * n + 1]) << 4);
            }
          }
          placePsx2Block(block, kPsx2BlockNumbers4[4 * r + c], result);
        }
      }
      for (int q = 0; q < rowsOut; ++q) {
        std::memcpy(destination + (k * rowsOut + q) * destinationPitch + l * bytesOut, result + q * kPsx2ResultPitch,
                    bytesOut);
      }
    }
  }
  return true;
}

}  // namespace Gap::Gfx
