/*
 * Drives the message dialog and the ShowMessageDialog sequence frame by frame against the
 * platform's dialog utility, and checks what reaches the utility and what comes back. A test
 * scripts the utility's answer with setMsgDialogAnswer, then PollToEnd repeats Frame, where the
 * poll is followed by the state update and the platform step that moves the dialog on. The
 * utility, the game text tables and the media error kind live outside the fixtures, so TearDown
 * resets them for the next test. Two tests occupy the utility beforehand to have a start refused.
 */
#include "game/app/system/MessageDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/GameTextConversion.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/CTovPspDialog.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"

namespace {

using system_test::Frame;
using system_test::RegisterDiscTextTables;

// Frames until `poll` answers 1 (at most 40); the answers, that 1 last.
template <typename Poll>
std::vector<int32_t> PollToEnd(Poll&& poll) {
  std::vector<int32_t> answers;
  while (answers.size() < 40) {
    // Any nonzero answer ends the loop, not only 1, so a caller that cares about the value has to
    // look at the last element.
    answers.push_back(Frame(poll));
    if (answers.back()) return answers;
  }
  ADD_FAILURE() << "never ended";
  return answers;
}

// Counts the frames polled, the ending one included: four answers of 0 and then a 1 give 5. A
// dialog that does not end records a failure and gives 40.
int RunToEnd(CTovPspDialog& dialog) {
  return static_cast<int>(PollToEnd([&] { return dialog.Run(); }).size());
}

class TovPspDialog : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDiscTextTables(); }
  // A refused-start test leaves its own dialog up and others leave a scripted answer behind;
  // without the reset both would reach the next test.
  void TearDown() override {
    platform::utility::resetMsgDialog();
    ui::SetGameTextTables(nullptr, nullptr);
  }
  // GoogleTest builds a new fixture for each test, so options, message and result start fresh
  // every time.
  CKruDialog dialog;
};

TEST_F(TovPspDialog, SettersKeepTheirRangesAndRunFillsTheRecord) {
  // All three values lie outside what the dialog keeps: 3 buttons read back as 2, mode 2 as 1, and
  // -1 as 1.
  dialog.SetButtons(3);
  dialog.SetTextMode(2);
  dialog.SetOption2(-1);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionButtons), 2);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionMode), 1);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionSecond), 1);
  EXPECT_EQ(dialog.Run(), 0);
  const SceUtilityMsgDialogParams& params = dialog.GetParams();
  EXPECT_EQ(params.base.size, 708u);
  // The four thread values all differ, so two fields filled in the wrong order would show.
  EXPECT_EQ(params.base.graphicsThread, 17);
  EXPECT_EQ(params.base.accessThread, 19);
  EXPECT_EQ(params.base.fontThread, 18);
  EXPECT_EQ(params.base.soundThread, 16);
  EXPECT_EQ(params.mode, PSP_UTILITY_MSGDIALOG_MODE_TEXT);
  EXPECT_EQ(params.options, 0x1 | 0x2 | 0x20 | 0x80) << "default no 3 leaves 0x100 clear";
  // The first run has to end before the options change, so that the next Run starts a new one and
  // fills the record again.
  RunToEnd(dialog);

  dialog.SetTextMode(0);
  dialog.SetTextOption(0);
  dialog.SetButtons(1);
  dialog.SetOption80(0);
  dialog.Run();
  EXPECT_EQ(dialog.GetParams().mode, PSP_UTILITY_MSGDIALOG_MODE_ERROR);
  // Against the first run, the four setters took away 0x1, 0x20 and 0x80 and brought 0x10; 0x2
  // stays.
  EXPECT_EQ(dialog.GetParams().options, 0x2 | 0x10);
  RunToEnd(dialog);
}

TEST_F(TovPspDialog, ConfigureTakesKindsZeroAndOne) {
  // Mode 0 is set first so that the refused kind 2 can be seen to change nothing; kind 1 then
  // moves it to 1.
  dialog.SetTextMode(0);
  dialog.Configure(2);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionMode), 0);
  EXPECT_STREQ(dialog.GetMessage(), "");
  dialog.Configure(1);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionMode), 1);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionButtons), 1);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionBit80), 1);
  EXPECT_STREQ(dialog.GetMessage(), kMessageDialogDefaultText);
  dialog.Configure(0);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionButtons), 0);
  EXPECT_EQ(dialog.GetOption(CTovPspDialog::kOptionBit80), 0);
}

TEST_F(TovPspDialog, LinesJoinWithNewlinesAndWhatDoesNotFitIsLeftOut) {
  const char* lines[] = {"A", "B", "C"};
  dialog.SetMessageLines(lines, 3);
  EXPECT_STREQ(dialog.GetMessage(), "A\nB\nC");
  // A count of 0 and a null array both leave the earlier message standing instead of clearing it.
  dialog.SetMessageLines(lines, 0);
  dialog.SetMessageLines(nullptr, 3);
  EXPECT_STREQ(dialog.GetMessage(), "A\nB\nC");

  // 505 bytes: a line of 5 still fits (505 + 1 + 5 + 1 = 512), one of 6 not.
  const std::string long1(505, 'x');
  dialog.SetMessage(long1.c_str());
  dialog.AppendLine("123456");
  EXPECT_EQ(std::string(dialog.GetMessage()), long1);
  dialog.AppendLine("12345");
  EXPECT_EQ(std::string(dialog.GetMessage()), long1 + "\n12345");

  const std::string cut(512, 'y');
  const std::string tooLong(513, 'z');
  // 513 bytes are refused whole and the old message stays, while the 512 bytes below are accepted
  // and cut to 511 plus the terminator.
  dialog.SetMessage(tooLong.c_str());
  EXPECT_EQ(std::string(dialog.GetMessage()), long1 + "\n12345");
  dialog.SetMessage(cut.c_str());
  EXPECT_EQ(std::string(dialog.GetMessage()), cut.substr(0, 511));
  dialog.ClearMessage();
  dialog.AppendLine("first");
  EXPECT_STREQ(dialog.GetMessage(), "first") << "no newline before the first line";
}

// Game text reaches the record as UTF-8, within the record's 512 bytes.
TEST_F(TovPspDialog, GameTextBecomesUtf8WithinTheMessage) {
  const std::string hiragana = "\x82\xA0";  // U+3042, three bytes of UTF-8
  const std::string hiraganaUtf8 = "\xE3\x81\x82";
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  char yen[8] = {};
  // A capacity of 7 leaves the zeroed array's last byte alone, so the text has an end when it
  // becomes a std::string.
  ui::Utf8ToGameText(yen, sizeof yen - 1, "\xC2\xA5");  // the yen sign: 5C 5C
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // one line goes through SetMessage
    std::string message;
  };
  // The leading empty line in some cases makes two lines, which sends the text through
  // SetMessageLines; being empty, it adds no newline. Each hiragana takes three bytes, so 170 make
  // 510 and fit with the terminator, while 171 make 513 and do not. After "A" and a newline, 170
  // would need 513 bytes with the terminator, but 169 need only 510.
  const Case cases[] = {
      {"a double-byte line", {"A" + hiragana + "\x8A\xBF"}, "A" + hiraganaUtf8 + "\xE6\xBC\xA2"},
      {"the yen sign typed in UTF-8", {std::string(yen) + "100"}, "\\\\100"},
      {"the full-width yen",
       {"\x81\x8F"
        "5"},
       "\xEF\xBF\xA5"
       "5"},
      {"lines join after conversion", {hiragana, "B"}, hiraganaUtf8 + "\nB"},
      {"512 bytes of game text keep the characters that fit", {repeat(hiragana, 256)}, repeat(hiraganaUtf8, 170)},
      {"a line converting to 510 bytes fits alone", {"", repeat(hiragana, 170)}, repeat(hiraganaUtf8, 170)},
      {"a line converting past the message is left out", {"", repeat(hiragana, 171)}, ""},
      {"with a line before it", {"A", repeat(hiragana, 170)}, "A"},
      {"the line one character shorter", {"A", repeat(hiragana, 169)}, "A\n" + repeat(hiraganaUtf8, 169)},
      {"a character without Unicode ends its line",
       {"A\x85\x40"
        "B",
        "C"},
       "A\nC"},
  };
  for (const Case& c : cases) {
    if (c.lines.size() == 1) {
      dialog.SetMessage(c.lines[0].c_str());
    } else {
      std::vector<const char*> lines;
      for (const std::string& line : c.lines) lines.push_back(line.c_str());
      dialog.SetMessageLines(lines.data(), static_cast<int32_t>(lines.size()));
    }
    EXPECT_EQ(std::string(dialog.GetMessage()), c.message) << c.what;
  }
  // With no lines to set, the last case's message stays, and that is what Run hands to the
  // utility.
  dialog.SetMessageLines(nullptr, 0);
  dialog.Run();
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), std::string(dialog.GetMessage()));
  RunToEnd(dialog);
}

TEST_F(TovPspDialog, TheResultAndButtonFollowTheUtility) {
  struct Case {
    int result;
    int button;
    bool ok;
    int32_t keptResult;
    int32_t keptButton;
  };
  // The button is kept only when the result is 0, and an unknown button such as 7 becomes 0.
  // Results 1 and 2 are kept as they are, while -5 is kept as 3.
  const Case cases[] = {
      {0, PSP_UTILITY_MSGDIALOG_RESULT_NO, true, 0, 2},
      {0, PSP_UTILITY_MSGDIALOG_RESULT_BACK, true, 0, 3},
      {0, 7, true, 0, 0},
      {1, PSP_UTILITY_MSGDIALOG_RESULT_YES, false, 1, 0},
      {2, PSP_UTILITY_MSGDIALOG_RESULT_NO, false, 2, 0},
      {-5, PSP_UTILITY_MSGDIALOG_RESULT_YES, false, 3, 0},
  };
  // One dialog serves all rows, so each run must also replace the result and button of the run
  // before.
  for (const Case& c : cases) {
    platform::utility::setMsgDialogAnswer(c.button, 2, c.result);
    EXPECT_GE(RunToEnd(dialog), 5) << c.result;
    EXPECT_EQ(dialog.IsOk(), c.ok) << c.result;
    EXPECT_EQ(dialog.GetResult(), c.keptResult) << c.result;
    EXPECT_EQ(dialog.GetButton(), c.keptButton) << c.result;
    EXPECT_FALSE(CTovPspDialog::IsActive());
    EXPECT_EQ(dialog.GetStep(), 0);
  }
}

TEST_F(TovPspDialog, ARefusedStartEndsTheRunWithThePreviousResult) {
  // This other dialog takes the utility first, so the start inside Run is refused and Run answers
  // 1 on its first call.
  SceUtilityMsgDialogParams other{};
  other.base.size = sizeof other;
  ASSERT_EQ(sceUtilityMsgDialogInitStart(&other), 0);
  EXPECT_EQ(dialog.Run(), 1);
  EXPECT_TRUE(dialog.IsOk()) << "a new dialog's result is 0";
  EXPECT_FALSE(CTovPspDialog::IsActive());
  EXPECT_EQ(dialog.GetStep(), 0);
}

class MessageSequence : public ::testing::Test {
 protected:
  // The engine core is started once for the whole suite, before its first test; the text tables
  // are registered for each test.
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override { RegisterDiscTextTables(); }
  void TearDown() override {
    platform::utility::resetMsgDialog();
    // The kind chooses the message text, so one left set would change what a later test shows.
    SetMediaErrorKind(0);
    ui::SetGameTextTables(nullptr, nullptr);
  }
  static std::vector<int32_t> Show(int32_t type) {
    return PollToEnd([&] { return ShowMessageDialog(type); });
  }
};

TEST_F(MessageSequence, AnswersZeroAtLeastFourTimesThenOneOnceThenStartsAnew) {
  // The second round shows that the sequence begins again after its 1, with no reset between.
  for (int round = 0; round < 2; ++round) {
    const std::vector<int32_t> answers = Show(kMessageEditUnavailable);
    EXPECT_GE(answers.size(), 5u) << round;
    // PollToEnd stops at any nonzero answer, so a count of one means the sequence ended on exactly
    // 1.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 1), 1) << round;
    EXPECT_FALSE(CTovPspDialog::IsActive());
    EXPECT_EQ(CSysDialogState::Get(), kSysDialogNone);
  }
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "Cannot edit now\nReturn to the\nmenu and wait.\nTry later");
}

TEST_F(MessageSequence, TheTextFollowsTheTypeAndTheMediaErrorKind) {
  struct Case {
    int32_t type;
    int32_t kind;
    const char* message;
  };
  // Kinds 1 and 2 choose the middle line, and a stopped stream adds "Returning" to what
  // unavailable sound shows. Other kinds, and types without a text such as 3 and -1, fall back to
  // "An error."
  const Case cases[] = {
      {kMessageStreamStopped, 1, "Music stopped\nCannot read music.\nReturning"},
      {kMessageStreamStopped, 2, "Music stopped\nInsert the MS\nReturning"},
      {kMessageStreamStopped, 0, "An error."},
      {kMessageSoundUnavailable, 1, "Music stopped\nCannot read music."},
      {kMessageSoundUnavailable, 2, "Music stopped\nInsert the MS"},
      {kMessageSoundUnavailable, 3, "An error."},
      {3, 1, "An error."},
      {-1, 2, "An error."},
  };
  for (const Case& c : cases) {
    SetMediaErrorKind(c.kind);
    Show(c.type);
    EXPECT_EQ(platform::utility::lastMsgDialogMessage(), c.message) << c.type << " " << c.kind;
  }
}

TEST_F(MessageSequence, ARunEndingOtherwiseShowsTheMessageAgain) {
  // A result of 1 is not an ordinary end, so the sequence keeps answering 0 for all 30 frames;
  // once the scripted result is 0 it can finish.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 1, 1);
  for (int frame = 0; frame < 30; ++frame) ASSERT_EQ(Frame([] { return ShowMessageDialog(0); }), 0) << frame;
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 1, 0);
  EXPECT_EQ(Show(0).back(), 1);
}

TEST_F(MessageSequence, ARefusedStartEndsTheSequence) {
  SceUtilityMsgDialogParams other{};
  other.base.size = sizeof other;
  ASSERT_EQ(sceUtilityMsgDialogInitStart(&other), 0);
  std::vector<int32_t> answers;
  // The calls bypass Frame, so no platform step runs and the other dialog keeps the utility. The
  // sequence still ends on the fifth call instead of trying again.
  for (int call = 0; call < 5; ++call) answers.push_back(ShowMessageDialog(kMessageStreamStopped));
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 0, 0, 1}));
}

}  // namespace
