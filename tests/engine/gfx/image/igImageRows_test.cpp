/*
 * Checks the routines that work on one row of image data at a time: packing and unpacking four-bit
 * indices, copying, resampling and byte swapping. The tests hand them plain byte vectors and
 * compare the resulting bytes exactly. Bytes placed just past the expected output show whether a
 * routine writes beyond its row.
 */
#include "engine/gfx/image/igImageRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/image/igImage.h"

namespace {

using namespace Gap::Gfx;
using Bytes = std::vector<unsigned char>;

struct PackCase {
  Bytes indices;
  Bytes packed;
};

const PackCase kPackCases[] = {
    {{1, 2, 3}, {0x21, 0x30}},  // an odd last index goes alone into the high nibble
    {{1, 2, 3, 4}, {0x21, 0x43}},
    {{0xF}, {0xF0}},
    {{}, {}},
};

TEST(IndexRows, PackAndUnpackFourBitIndices) {
  for (const PackCase& c : kPackCases) {
    const int n = static_cast<int>(c.indices.size());
    // The extra 0xEE byte is a guard: three indices fill two packed bytes, so a third byte written
    // would change it.
    Bytes packed(c.packed.size() + 1, 0xEE);
    packIndex8To4(packed.data(), c.indices.data(), n, 0);
    EXPECT_EQ(Bytes(packed.begin(), packed.end() - 1), c.packed) << n;
    EXPECT_EQ(packed.back(), 0xEE) << n;

    Bytes unpacked(c.indices.size() + 1, 0xEE);
    unpackIndex4To8(unpacked.data(), c.packed.data(), n, 0);
    EXPECT_EQ(Bytes(unpacked.begin(), unpacked.end() - 1), c.indices) << n;
    EXPECT_EQ(unpacked.back(), 0xEE) << n;
  }
}

TEST(IndexRows, PackingKeepsFourBitsAndBothRunInPlace) {
  // Packing drops the high four bits: 0x31 and 0x42 become 1 and 2, packed as 0x21, and the lone
  // 0x5F gives 0xF0.
  Bytes row = {0x31, 0x42, 0x5F};
  packIndex8To4(row.data(), row.data(), 3, 0);
  EXPECT_EQ(row[0], 0x21);
  EXPECT_EQ(row[1], 0xF0);

  // Three packed bytes grow to five here. Writing index 1 to the second byte before 0x43 is read
  // would lose indices 3 and 4.
  Bytes inPlace = {0x21, 0x43, 0x50, 0, 0};
  unpackIndex4To8(inPlace.data(), inPlace.data(), 5, 0);
  EXPECT_EQ(inPlace, (Bytes{1, 2, 3, 4, 5}));
}

TEST(CopyRows, CopyWholeAndHalfRows) {
  const Bytes source = {1, 2, 3, 4, 5, 6, 7};
  struct Case {
    void (*function)(unsigned char*, const unsigned char*, int, int);
    int count;
    int copied;
  };
  // copyRowHalf halves the count and rounds down, so 7 copies 3 bytes; zero and negative counts
  // must copy nothing.
  const Case cases[] = {{copyRow, 7, 7}, {copyRow, 0, 0}, {copyRow, -3, 0}, {copyRowHalf, 7, 3}, {copyRowHalf, -7, 0}};
  for (const Case& c : cases) {
    Bytes destination(7, 0);
    c.function(destination.data(), source.data(), c.count, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(destination[i], i < c.copied ? source[i] : 0) << c.count << " " << i;
  }
}

TEST(ScaleRows, NearestSourceColumns) {
  struct Case {
    int sourceWidth;
    int width;
    Bytes columns;
  };
  const Case cases[] = {
      {4, 2, {0, 2}},                    // ratio 2: int(0.5) = 0, int(2.5) = 2
      {4, 8, {0, 1, 1, 2, 2, 3, 3, 3}},  // ratio 0.5, capped at 3
      {3, 3, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    Bytes source;
    // The first byte of a pixel names its column; the second shows that both bytes moved together.
    for (int i = 0; i < c.sourceWidth; ++i) source.insert(source.end(), {static_cast<unsigned char>(i), 0xAB});
    Bytes row(2 * c.width, 0);
    resampleRow(row.data(), c.width, source.data(), c.sourceWidth, 2);
    for (int j = 0; j < c.width; ++j) {
      EXPECT_EQ(row[2 * j], c.columns[j]) << c.width << " " << j;
      EXPECT_EQ(row[2 * j + 1], 0xAB);
    }
  }
  EXPECT_EQ(igImage::scaleIndex(5, 4, 1.0f), 3);
}

TEST(SwapRows, ReversesTheBytesOfEachWord) {
  Bytes words = {1, 2, 3, 4, 5};
  // The count is in words, so the fifth byte lies outside and stays.
  swapBytes16(words.data(), 2);
  EXPECT_EQ(words, (Bytes{2, 1, 4, 3, 5}));
}

}  // namespace
