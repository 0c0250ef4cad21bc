// The time-entry digit display: the digits of both pairs, which pair is
// lit, the separator, remaking over an earlier display, and the real-time
// clock's hour and minute on the platform's manual clock.
#include "game/room/support/VRDigitDisplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tests/game/room/support/RoomSpriteFixture.h"

namespace LumisongRoom {
namespace {

// The frame is 21 + 2 * digit, plus 1 when lit: 7 unlit is 21 + 14 = 35, and 9 lit is 21 + 18 + 1
// = 40.
TEST(DigitFrames, UnlitDigitsAreOddFramesFrom21AndLitOnesTheNext) {
  const struct {
    int32_t digit;
    bool lit;
    int32_t frame;
  } cases[] = {{0, false, 21}, {0, true, 22}, {7, false, 35}, {9, false, 39}, {9, true, 40}};
  for (const auto& c : cases) EXPECT_EQ(DigitFrame(c.digit, c.lit), c.frame) << c.digit << " " << c.lit;
}

class DigitDisplayTest : public room_test::RoomSpriteFixture {
 protected:
  std::vector<int> Frames() const {
    std::vector<int> out;
    // Reads the four digits from left to right; the separator has its own id, 24, and is not
    // included.
    for (int32_t id = kFirstDigitSprite; id < kFirstDigitSprite + 4; ++id) out.push_back(Sprite(id).frame);
    return out;
  }
};

TEST_F(DigitDisplayTest, ShowsTensAndOnesOfBothPairsWithTheChosenPairLit) {
  const struct {
    // A highlight of 1 lights the left pair and 0 the right; other values, here 2 and -1, light
    // neither.
    int32_t left, right, highlight;
    std::vector<int> frames;
  } cases[] = {
      {7, 30, 2, {21, 35, 27, 21}},    // 0 7 : 3 0, neither lit
      {7, 30, 1, {22, 36, 27, 21}},    // the left pair lit
      {7, 30, 0, {21, 35, 28, 22}},    // the right pair lit
      {23, 59, -1, {25, 27, 31, 39}},  // 2 3 : 5 9
      {0, 0, 0, {21, 21, 22, 22}},
  };
  for (const auto& c : cases) {
    // No DeleteDigits between cases, so each call must replace the sprites of the one before under
    // the same ids.
    ShowDigits(c.left, c.right, c.highlight);
    EXPECT_EQ(Frames(), c.frames) << c.left << ":" << c.right << " lit " << c.highlight;
  }
}

TEST_F(DigitDisplayTest, DigitsAndSeparatorStandInARowAndAreShown) {
  ShowDigits(12, 34, 1);
  const struct {
    int32_t id;
    float x;
    int32_t frame;
  } places[] = {{16, 210.0f, 24}, {17, 222.0f, 26}, {18, 242.0f, 27}, {19, 254.0f, 29}, {24, 232.0f, 41}};
  // Digits of a pair stand 12 apart and the separator 10 from its neighbours: 222, 232, 242. Its
  // frame 41 follows the last digit frame, 40.
  for (const auto& p : places) {
    const ui::SpriteRecord s = Sprite(p.id);
    EXPECT_FLOAT_EQ(s.x, p.x) << p.id;
    EXPECT_FLOAT_EQ(s.y, 84.0f) << p.id;
    EXPECT_FLOAT_EQ(s.depth, 0.5f) << p.id;
    EXPECT_EQ(s.frame, p.frame) << p.id;
    EXPECT_EQ(s.visible, 1) << p.id;
  }
  DeleteDigits();
  for (int32_t id = 16; id <= 24; ++id) EXPECT_FALSE(Exists(id)) << id;
}

TEST_F(DigitDisplayTest, TheRealTimeClockShowsItsLocalHourAndMinute) {
  platform::kernel::setManualClock(1000000);
  platform::rtc::fixStartTime(946684800 + 7 * 3600 + 30 * 60);  // 2000-01-01 07:30:00
  ShowClockDigits(1);
  EXPECT_EQ(Frames(), (std::vector<int>{22, 36, 27, 21}));
  // The clock counts microseconds. 16 hours are 57,600,000,000 of them, too many for 32 bits,
  // hence the int64_t; 07:30 plus 16:29 gives 23:59.
  platform::kernel::advanceManualClock(int64_t{16} * 3600 * 1000000 + 29 * 60 * 1000000);  // 23:59
  ShowClockDigits(3);
  EXPECT_EQ(Frames(), (std::vector<int>{25, 27, 31, 39}));
}

}  // namespace
}  // namespace LumisongRoom
