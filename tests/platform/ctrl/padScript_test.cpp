// The scripted controller: what a script says, where it is wrong, and the
// buttons it holds frame by frame.
#include "platform/ctrl/padScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ctrl/ctrl.h"

namespace {

using platform::ctrl::PadChange;
using platform::ctrl::PadScript;

// Seven lines give five changes: the comment line and the empty one yield none. The fourth line
// also covers leading blanks, a tab between the words, a trailing comment and a carriage return.
TEST(PadScriptTest, ReadsChangesCommentsAndBlankLines) {
  const std::string text =
      "# a press of circle\n"
      "120 +CIRCLE\n"
      "\n"
      "  122\t-CIRCLE   # let go\r\n"
      "122 +L\n"
      "130 +HOLD\n"
      "130 -L";  // no final line feed
  PadScript script;
  std::string error;
  ASSERT_TRUE(platform::ctrl::parsePadScript(text, script, error)) << error;
  // The loop below indexes expected by the script's size, so a longer script must stop the test
  // here, before it reads past the five entries.
  ASSERT_EQ(script.size(), 5u);
  const PadChange expected[] = {{120, PSP_CTRL_CIRCLE, true},
                                {122, PSP_CTRL_CIRCLE, false},
                                {122, PSP_CTRL_LTRIGGER, true},
                                {130, PSP_CTRL_HOLD, true},
                                {130, PSP_CTRL_LTRIGGER, false}};
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(script[i].frame, expected[i].frame) << i;
    EXPECT_EQ(script[i].button, expected[i].button) << i;
    EXPECT_EQ(script[i].down, expected[i].down) << i;
  }
}

// The names are not simply the constants' endings: L and R stand for the trigger bits and HOME for
// PSP_CTRL_INTERCEPTED.
TEST(PadScriptTest, EveryButtonNameHasItsBit) {
  const struct {
    const char* name;
    uint32_t bit;
  } cases[] = {{"START", PSP_CTRL_START},       {"SELECT", PSP_CTRL_SELECT}, {"UP", PSP_CTRL_UP},
               {"RIGHT", PSP_CTRL_RIGHT},       {"DOWN", PSP_CTRL_DOWN},     {"LEFT", PSP_CTRL_LEFT},
               {"TRIANGLE", PSP_CTRL_TRIANGLE}, {"CIRCLE", PSP_CTRL_CIRCLE}, {"CROSS", PSP_CTRL_CROSS},
               {"SQUARE", PSP_CTRL_SQUARE},     {"L", PSP_CTRL_LTRIGGER},    {"R", PSP_CTRL_RTRIGGER},
               {"HOME", PSP_CTRL_INTERCEPTED},  {"HOLD", PSP_CTRL_HOLD}};
  for (const auto& entry : cases) {
    PadScript script;
    std::string error;
    ASSERT_TRUE(platform::ctrl::parsePadScript(std::string("0 +") + entry.name, script, error)) << entry.name;
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].button, entry.bit) << entry.name;
  }
}

TEST(PadScriptTest, BadLinesAreNamedAndLeaveNoScript) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"+CIRCLE", "line 1: expected a frame number"},
      {"# ok\n12 +circle", "line 2: unknown button \"circle\""},
      {"12 CIRCLE", "line 1: expected +BUTTON or -BUTTON"},
      {"12+CIRCLE", "line 1: expected a frame number"},
      {"12 +", "line 1: unknown button \"\""},
      {"12 +CIRCLE -CROSS", "line 1: expected one +BUTTON or -BUTTON"},
      {"-1 +UP", "line 1: expected a frame number"},
      {"100000001 +UP", "line 1: frame number above 100000000"},
      {"99999999999999999999 +UP", "line 1: frame number above 100000000"},
      {"5 +UP\n\n4 -UP", "line 3: frame 4 comes before frame 5"},
      {"12", "line 1: expected words after the frame number"},
  };
  for (const auto& entry : cases) {
    // Holds one change beforehand, so an empty script afterwards shows that a failed parse clears
    // what the caller passed in.
    PadScript script = {{1, PSP_CTRL_UP, true}};
    std::string error;
    EXPECT_FALSE(platform::ctrl::parsePadScript(entry.text, script, error)) << entry.text;
    // rfind from position 0 can match only at the start, so the message may go on after the
    // expected words.
    EXPECT_EQ(error.rfind(entry.error, 0), 0u) << entry.text << " -> " << error;
    EXPECT_TRUE(script.empty()) << entry.text;
  }
}

TEST(PadScriptTest, LoadingNamesTheFileAndItsLine) {
  PadScript script;
  std::string error;
  EXPECT_FALSE(platform::ctrl::loadPadScript("/nonexistent/pad.txt", script, error));
  EXPECT_NE(error.find("/nonexistent/pad.txt"), std::string::npos);

  const std::string path = ::testing::TempDir() + "padScript_test.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("3 +CROSS\n4 +NOTHING\n", file);
  // Closing flushes the buffered text, which loadPadScript must find in the file.
  std::fclose(file);
  EXPECT_FALSE(platform::ctrl::loadPadScript(path, script, error));
  EXPECT_EQ(error, path + ": line 2: unknown button \"NOTHING\"");
  std::remove(path.c_str());
}

TEST(PadScriptTest, ThePlayerHoldsEachButtonFromItsFrame) {
  platform::ctrl::reset();
  PadScript script;
  std::string error;
  ASSERT_TRUE(platform::ctrl::parsePadScript("2 +CIRCLE\n2 +UP\n4 -CIRCLE\n7 -UP\n7 +CROSS", script, error));
  platform::ctrl::PadScriptPlayer player(script);
  // Indexed by frame. Both presses of frame 2 land together, frame 4 takes circle out and leaves
  // up, and frame 7 swaps up for cross within the one frame.
  const uint32_t held[] = {0,
                           0,
                           PSP_CTRL_CIRCLE | PSP_CTRL_UP,
                           PSP_CTRL_CIRCLE | PSP_CTRL_UP,
                           PSP_CTRL_UP,
                           PSP_CTRL_UP,
                           PSP_CTRL_UP,
                           PSP_CTRL_CROSS,
                           PSP_CTRL_CROSS};
  for (uint32_t frame = 0; frame < std::size(held); ++frame) {
    EXPECT_EQ(player.playFrame(frame), held[frame]) << frame;
    SceCtrlData sample{};
    ASSERT_EQ(sceCtrlPeekBufferPositive(&sample, 1), 1);
    EXPECT_EQ(sample.Buttons, held[frame]) << frame;
  }
  // Frames skipped over still apply their changes.
  platform::ctrl::PadScriptPlayer skipping(script);
  // A new player begins at the script's start: frame 5 takes in both presses of frame 2 and the
  // release of frame 4, which leaves up, while the changes of frame 7 wait.
  EXPECT_EQ(skipping.playFrame(5), PSP_CTRL_UP);
  platform::ctrl::reset();
}

}  // namespace
