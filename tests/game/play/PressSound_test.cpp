#include "game/play/PressSound.h"

#include <gtest/gtest.h>

#include "game/app/CPadState.h"

namespace play {
namespace {

constexpr int32_t kBanks[9] = {1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541, 1542};
constexpr uint32_t Bit(int32_t button) { return 1u << button; }

struct PressCase {
  uint32_t pressed;
  bool unconsumed;
  int32_t choice;
  int32_t sound;
};

TEST(PressSoundTest, ANoteButtonOnNoNoteSoundsTheChosenSet) {
  const PressCase cases[] = {
      // Each half of the four pairs RIGHT/CIRCLE, DOWN/CROSS, UP/TRIANGLE,
      // LEFT/SQUARE, with the first set.
      {Bit(kPadRight), true, 0, 1534},
      {Bit(kPadCircle), true, 0, 1534},
      {Bit(kPadDown), true, 0, 1534},
      {Bit(kPadCross), true, 0, 1534},
      {Bit(kPadUp), true, 0, 1534},
      {Bit(kPadTriangle), true, 0, 1534},
      {Bit(kPadLeft), true, 0, 1534},
      {Bit(kPadSquare), true, 0, 1534},
      // The choice picks the bank word; 9 is "off", others are outside.
      {Bit(kPadCircle) | Bit(kPadCross), true, 8, 1542},
      {Bit(kPadCircle), true, 9, -1},
      {Bit(kPadCircle), true, -1, -1},
      // A note took the press: no sound.
      {Bit(kPadCircle), false, 0, -1},
      // Buttons that play no note, and no button.
      {Bit(kPadStart), true, 0, -1},
      {Bit(kPadSelect) | Bit(kPadL) | Bit(kPadR), true, 0, -1},
      {0, true, 0, -1},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(ChoosePressSound(c.pressed, c.unconsumed, kBanks, c.choice), c.sound)
        << "pressed " << c.pressed << " choice " << c.choice;
  }
}

TEST(PressSoundTest, AnEmptyBankWordOrNoBanksSoundNothing) {
  const int32_t banks[9] = {-1, 1535, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(ChoosePressSound(Bit(kPadCircle), true, banks, 0), -1);
  EXPECT_EQ(ChoosePressSound(Bit(kPadCircle), true, banks, 1), 1535);
  EXPECT_EQ(ChoosePressSound(Bit(kPadCircle), true, nullptr, 0), -1);
}

}  // namespace
}  // namespace play
