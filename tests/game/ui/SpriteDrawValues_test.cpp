// What a listed sprite writes into its engine sprite array.
#include "game/ui/SpriteDrawValues.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// A 256 x 128 texture whose frame 0 is 32 x 16 at (64, 32).
SpriteSetRecord Set() {
  SpriteSetRecord set{};
  set.inUse = 1;
  set.frameCount = 1;
  set.frames[0] = {64, 32, 32, 16};
  set.textureWidth = 256;
  set.textureHeight = 128;
  return set;
}

// The anchor point moves the centre by the unscaled frame size.
TEST(SpriteDrawValuesTest, AnchorsPlaceTheCentreWhateverTheScale) {
  // The offset is half the 32 x 16 frame, so a top left anchor at the origin puts the centre at
  // (16, 8), with y growing downwards. Scaled by 3 it would be (48, 24).
  struct Case {
    int32_t anchor;
    float x, y;
    bool hasPosition;
  } cases[] = {{kAnchorCentre, 0, 0, true},
               {kAnchorTopLeft, 16, 8, true},
               {kAnchorTopRight, -16, 8, true},
               {kAnchorBottomLeft, 16, -8, true},
               {kAnchorBottomRight, -16, -8, true},
               {5, 0, 0, false},
               {-1, 0, 0, false}};
  const SpriteSetRecord set = Set();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    SpriteRecord record = MakeSpriteRecord(0, 0, c.anchor, 0.0f, 0.0f, 1.0f);
    record.scale = 3.0f;
    SpriteDrawValues values{};
    // An unknown anchor is no failure: the call still returns true, and only hasPosition says that
    // x and y were not set.
    ASSERT_TRUE(ComputeSpriteDrawValues(record, set, values));
    EXPECT_EQ(values.hasPosition, c.hasPosition);
    if (c.hasPosition) {
      EXPECT_FLOAT_EQ(values.x, c.x);
      EXPECT_FLOAT_EQ(values.y, c.y);
    }
  }
}

TEST(SpriteDrawValuesTest, PassColourRotationAndSize) {
  SpriteRecord record = MakeSpriteRecord(0, 0, kAnchorCentre, 100.0f, 50.0f, 1.0f);
  record.color[0] = 0x11, record.color[1] = 0x22, record.color[2] = 0x33, record.color[3] = 0x44;
  record.rotation = 90.0f;
  record.scale = 2.0f;
  record.scaleX = 0.5f;
  record.scaleY = 3.0f;
  SpriteDrawValues values{};
  ASSERT_TRUE(ComputeSpriteDrawValues(record, Set(), values));
  EXPECT_FLOAT_EQ(values.z, kForegroundZ);
  // Red goes into the lowest byte and alpha into the highest.
  EXPECT_EQ(values.color, 0x44332211u);
  EXPECT_FLOAT_EQ(values.radians, 90.0f * 0.017453292f);
  // The half sizes are 32 * 0.5 * 2 / 2 = 16 and 16 * 3 * 2 / 2 = 48: the axis scale and the
  // common scale multiply.
  EXPECT_FLOAT_EQ(values.halfWidth, 32.0f * 0.5f * 2.0f / 2);
  EXPECT_FLOAT_EQ(values.halfHeight, 16.0f * 3.0f * 2.0f / 2);
  record.pass = kBackgroundPass;
  ASSERT_TRUE(ComputeSpriteDrawValues(record, Set(), values));
  EXPECT_FLOAT_EQ(values.z, kBackgroundZ);
}

// Frame u 0.25..0.375, v 0.25..0.375 (downwards), shown upwards.
TEST(SpriteDrawValuesTest, CropAndMirrorChooseTheTextureCorners) {
  // Frame edges are divided by the texture size: u from 64 / 256 to 96 / 256. Cropping to the left
  // half ends u at 0.25 + 0.125 / 2 = 0.3125, and mirroring then swaps u0 and u1. Cropping away
  // the upper half starts v at 0.3125, which turned upwards is 0.6875; orientation 0 puts it in
  // v1.
  struct Case {
    float crop[4];
    uint8_t uOrientation, vOrientation;
    float u0, v0, u1, v1;
  } cases[] = {
      {{0, 0, 1, 1}, 1, 1, 0.25f, 0.75f, 0.375f, 0.625f},
      // The left half mirrored.
      {{0, 0, 0.5f, 1}, 0, 1, 0.3125f, 0.75f, 0.25f, 0.625f},
      {{0, 0.5f, 1, 1}, 1, 0, 0.25f, 0.625f, 0.375f, 0.6875f},
  };
  for (const Case& c : cases) {
    SpriteRecord record = MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, 1.0f);
    std::copy(std::begin(c.crop), std::end(c.crop), record.crop);
    record.uOrientation = c.uOrientation;
    record.vOrientation = c.vOrientation;
    SpriteDrawValues values{};
    ASSERT_TRUE(ComputeSpriteDrawValues(record, Set(), values));
    EXPECT_NEAR(values.u0, c.u0, 1e-6f);
    EXPECT_NEAR(values.u1, c.u1, 1e-6f);
    // Both v values are lowered by 0.00001, ten times the tolerance, so leaving out the shift
    // fails the test.
    EXPECT_NEAR(values.v0, c.v0 - 0.00001f, 1e-6f);
    EXPECT_NEAR(values.v1, c.v1 - 0.00001f, 1e-6f);
  }
}

// Refused are a set not in use, a frame index at or past frameCount or below 0, and a texture side
// of 0 or less, which could not serve as divisor for the corners.
TEST(SpriteDrawValuesTest, ASpriteWithoutAFrameOfALoadedSetShowsNothing) {
  SpriteDrawValues values{};
  SpriteSetRecord freeSet{};
  EXPECT_FALSE(ComputeSpriteDrawValues(MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, 1), freeSet, values));
  EXPECT_FALSE(ComputeSpriteDrawValues(MakeSpriteRecord(0, 1, kAnchorCentre, 0, 0, 1), Set(), values));
  EXPECT_FALSE(ComputeSpriteDrawValues(MakeSpriteRecord(0, -1, kAnchorCentre, 0, 0, 1), Set(), values));
  for (int16_t size : {0, -4}) {
    SpriteSetRecord set = Set();
    set.textureHeight = size;
    EXPECT_FALSE(ComputeSpriteDrawValues(MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, 1), set, values));
    // Made anew, so that the width is the only bad value this time.
    set = Set();
    set.textureWidth = size;
    EXPECT_FALSE(ComputeSpriteDrawValues(MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, 1), set, values));
  }
}

}  // namespace
}  // namespace ui
