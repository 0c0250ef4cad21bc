// The GE command shadow: start-up words and dirty bitmap, masked argument
// changes, and the 24-bit float.
#include "engine/gfx/psp/GeCommandShadow.h"

#include <gtest/gtest.h>

#include <set>

namespace Gap::Gfx {
namespace {

// Checks the table of 256 GE command words and the bitmap that marks which of them are dirty. A
// word carries its command number in the top byte and a 24-bit argument below it; setters change
// the argument and set the command's dirty bit. Both arrays are global, so the tests that use them
// initialize them first.
TEST(GeCommandShadowTest, InitializeSetsEveryWordAndTheStartUpBitmap) {
  // Spoils one word and one bitmap word beforehand, so the checks fail if initialization merely
  // leaves old values in place.
  GeCommandShadow[0x42] = 0xDEADBEEF;
  GeDirtyCommands[0] = 0;
  initializeCommandShadow();
  std::set<unsigned> clean = {0x00, 0x11, 0x14, 0x29, 0x2B, 0x34, 0x35, 0x39, 0x3B, 0x3D, 0x3F, 0x41,
                              0x4E, 0x4F, 0x52, 0x59, 0x5A, 0xB6, 0xB7, 0xD1, 0xD3, 0xEA, 0xED, 0xEF};
  for (unsigned c = 0x03; c <= 0x0F; ++c) clean.insert(c);
  for (unsigned c = 0xFA; c <= 0xFF; ++c) clean.insert(c);
  for (unsigned c = 0; c < 256; ++c) {
    EXPECT_EQ(GeCommandShadow[c], c << 24) << "command " << c;
    EXPECT_EQ(isCommandDirty(c), clean.count(c) == 0) << "command " << c;
  }
}

TEST(GeCommandShadowTest, SettersChangeOnlyTheirBitsAndMarkTheCommand) {
  initializeCommandShadow();
  // Start-up leaves many commands dirty. Clearing the bitmap lets the later checks see just the
  // bits the setters add.
  for (uint32_t& word : GeDirtyCommands) word = 0;
  setCommandBits(0xDC, 0x00FF00, 0x1234);  // the byte beyond the field is dropped
  EXPECT_EQ(GeCommandShadow[0xDC], 0xDC001200u);
  setCommandBits(0xDC, 0x7, 0xF);
  EXPECT_EQ(GeCommandShadow[0xDC], 0xDC001207u);
  setCommandBits(0xDC, 0xFF000000u, 0xFF000000u);  // the command byte is never an argument bit
  EXPECT_EQ(GeCommandShadow[0xDC], 0xDC001207u);
  setCommandArgument(0xCF, 0xAB123456u);
  EXPECT_EQ(GeCommandShadow[0xCF], 0xCF123456u);
  EXPECT_EQ(commandArgument(0xCF), 0x123456u);
  EXPECT_TRUE(isCommandDirty(0xDC));
  EXPECT_TRUE(isCommandDirty(0xCF));
  // Each bitmap word covers 32 commands, so 0xDC and 0xCF both fall in word 6, which starts at
  // 0xC0, as bits 28 and 15.
  EXPECT_EQ(GeDirtyCommands[6], (1u << (0xDC - 0xC0)) | (1u << (0xCF - 0xC0)));
  markCommandDirty(0x00);
  EXPECT_EQ(GeDirtyCommands[0], 1u);
  clearCommandDirty(0xDC);
  EXPECT_FALSE(isCommandDirty(0xDC));
  EXPECT_EQ(GeDirtyCommands[6], 1u << (0xCF - 0xC0)) << "the other bits stay";
}

TEST(GeCommandShadowTest, Float24KeepsTheTopTwentyFourBitsOfTheSingle) {
  const struct {
    float value;
    uint32_t bits;
  } cases[] = {{0.0f, 0x000000},    {1.0f, 0x3F8000},    {-1.0f, 0xBF8000},    {240.0f, 0x437000},
               {-136.0f, 0xC30800}, {2048.0f, 0x450000}, {32767.0f, 0x46FFFE}, {-32767.5f, 0xC6FFFF}};
  // The result is the single's bit pattern without its low eight bits: 240.0 is 0x43700000 and
  // gives 0x437000. Those dropped bits are zero in all these cases, so no rounding is involved.
  for (const auto& c : cases) EXPECT_EQ(geFloat24(c.value), c.bits) << c.value;
}

}  // namespace
}  // namespace Gap::Gfx
