/*
 * Checks button mappings against tables: single bits to indices and back, and two-button masks
 * down to one bit.
 */
#include "game/play/NoteButtons.h"

#include <gtest/gtest.h>

namespace play {
namespace {

TEST(NoteButtons, BitsIndicesAndPairsMapAsTheJudgeReadsThem) {
  const struct {
    int32_t bit, index;
  } kButtons[] = {{0x4, 2}, {0x8, 3}, {0x10, 4}, {0x20, 5}, {0x40, 6}, {0x80, 7}, {0x100, 8}, {0x200, 9}};
  for (const auto& b : kButtons) {
    EXPECT_EQ(ButtonBitToIndex(b.bit), b.index) << b.bit;
    EXPECT_EQ(ButtonIndexToBit(b.index), b.bit) << b.index;
  }
  // 0 can stand for no button because valid indices start at 2; 0x44 gives 0 as it has two bits
  // set.
  for (int32_t other : {0, 0x1, 0x2, 0x400, 0x44, 0x3fc, -1}) EXPECT_EQ(ButtonBitToIndex(other), 0) << other;
  for (int32_t other : {0, 1, 10, -1}) EXPECT_EQ(ButtonIndexToBit(other), 0) << other;
  // A pair is a bit plus the one four places higher, which is kept: 0x4 | 0x40 gives 0x40, while
  // 0x84 mixes two pairs.
  const struct {
    int32_t mask, face;
  } kPairs[] = {{0x44, 0x40},
                {0x88, 0x80},
                {0x110, 0x100},
                {0x220, 0x200},
                // Anything else comes back as it was.
                {0x4, 0x4},
                {0x40, 0x40},
                {0x84, 0x84},
                {0x3fc, 0x3fc},
                {0, 0}};
  for (const auto& p : kPairs) EXPECT_EQ(PairToFaceButton(p.mask), p.face) << p.mask;
}

}  // namespace
}  // namespace play
