// The modal message windows of the edit screens, driven a frame at a time:
// their size, what they answer and when, and the side list's placement.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/UiDiscFixture.h"

namespace {

// Thirty of these make one second, which is why the loops below give up after 30 frames.
constexpr float kFrame = 1.0f / 30.0f;

class EditSessionWindowsTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    session = std::make_unique<CKruEditSession>();
  }
  void TearDown() override {
    // The session goes before the base fixture takes down the UI that it uses.
    session.reset();
    ListWindowFixture::TearDown();
  }
  // One frame: the presses, the window, then the UI's animation.
  template <typename Ask>
  int32_t Frame(Ask ask, std::initializer_list<int32_t> presses = {}) {
    // The press is set before the window is asked and released right after, so it lasts exactly
    // one frame. The animation steps last, so a window sees its progress on the next call.
    Press(presses);
    const int32_t answer = ask();
    Press({});
    ui::CUiContext::Step(kFrame, kFrame);
    return answer;
  }
  // Frames until the window takes input (at most a second).
  template <typename Ask>
  void RunUntilInput(Ask ask) {
    // Until the window takes input each call must answer 0. A failed ASSERT leaves only this
    // helper, not the test that called it.
    for (int32_t frame = 0; frame < 30 && session->messageStep != 2; ++frame) ASSERT_EQ(Frame(ask), 0);
    ASSERT_EQ(session->messageStep, 2);
  }

  std::unique_ptr<CKruEditSession> session;
};

TEST_F(EditSessionWindowsTest, AMessageWindowIsSizedByItsLongestLine) {
  // The shorter line comes first, so sizing by the first line alone would give the wrong width.
  const std::string ten(10, 'a');
  const std::string seventeen(17, 'b');
  // The answer 0 means the window is up and nothing has been chosen yet.
  ASSERT_EQ(session->ShowMessage({ten.c_str(), seventeen.c_str()}), 0);
  const ui::UiWindow* window = ui::CUiContext::FindWindow(0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->type, 4);
  // The same window made directly: 17 / 2 + 1 = 9 columns, two rows.
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(1, 1, 4, 0, -1.0f, -1.0f, 9.0f, 2.0f), 1);
  // The reference window sits in slot 1, so the two exist side by side. Comparing with it avoids
  // fixing pixel sizes here.
  const ui::UiWindow* expected = ui::CUiContext::FindWindow(1);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(window->width, expected->width);
  EXPECT_EQ(window->height, expected->height);
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetSelected(), 0);
}

TEST_F(EditSessionWindowsTest, LinesAreCutToSixtyFourBytesAndSevenLines) {
  const std::string wide(100, 'w');
  const char* lines[9];
  // All nine entries point at the same 100-byte string, so both limits are exceeded in one call.
  for (const char*& line : lines) line = wide.c_str();
  ASSERT_EQ(
      session->ShowMessage({lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6], lines[7], lines[8]}),
      0);
  // Every stored line has to be filled. strnlen stops at the end of the buffer, so a line without
  // a terminating zero is still measured correctly.
  for (const auto& line : session->messageLines) EXPECT_EQ(strnlen(line, sizeof line), 64u);
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 7);
}

TEST_F(EditSessionWindowsTest, QuestionsAnswerOnlyAfterTheWindowHasClosed) {
  struct Case {
    int32_t press;
    int32_t answer;
  } cases[] = {{kPadCircle, 1}, {kPadCross, -1}};
  for (const Case& c : cases) {
    // The same call opens the window on its first frame and drives it on later ones, so it is
    // repeated each frame until it answers something other than 0.
    auto ask = [this] { return session->AskYesNo(3, {"Keep it?"}); };
    RunUntilInput(ask);
    EXPECT_EQ(session->inputArmed, 0) << "the window-input handler waits";
    EXPECT_EQ(Frame(ask, {kPadSquare}), 0) << "another button is not an answer";
    EXPECT_EQ(Frame(ask, {c.press}), 0) << "not in the frame of the press";
    // The choice is stored at the press, but the call goes on returning 0 until the window is
    // gone.
    EXPECT_EQ(session->messageResult, c.answer);
    int32_t frames = 0;
    int32_t answer = 0;
    while (frames < 30 && (answer = Frame(ask)) == 0) ++frames;
    EXPECT_EQ(answer, c.answer);
    // At least one more frame must answer 0 after the press; an answer on the very next call would
    // leave the count at 0 and fail.
    EXPECT_GT(frames, 0) << "the closing animation runs first";
    EXPECT_FALSE(ui::CUiContext::WindowExists(0));
    // Back at step 0 the same session can ask again, which the second case relies on.
    EXPECT_EQ(session->messageStep, 0);
  }
}

TEST_F(EditSessionWindowsTest, AMessageIgnoresCrossAndAnswersOneToCircle) {
  auto show = [this] { return session->ShowMessage({"Saved."}); };
  RunUntilInput(show);
  // Cross neither closes the window nor stores an answer: the step stays at 2, still waiting for
  // input.
  EXPECT_EQ(Frame(show, {kPadCross}), 0);
  EXPECT_EQ(session->messageStep, 2);
  EXPECT_EQ(Frame(show, {kPadCircle}), 0);
  int32_t answer = 0;
  // The loop runs through the closing animation and ends at the first answer that is not 0, or
  // after 30 frames.
  for (int32_t frame = 0; frame < 30 && answer == 0; ++frame) answer = Frame(show);
  EXPECT_EQ(answer, 1);
}

TEST_F(EditSessionWindowsTest, TheSideListSitsLowerWithATitle) {
  // Both lists are open at once in different slots. They share x = 7, and the title moves the list
  // down by 25, from 61 to 86.
  session->OpenSideList(0, "Title");
  session->OpenSideList(1, nullptr);
  const ui::UiWindow* titled = ui::CUiContext::FindWindow(0);
  const ui::UiWindow* plain = ui::CUiContext::FindWindow(1);
  ASSERT_NE(titled, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(titled->x, 7);
  EXPECT_EQ(titled->y, 86);
  EXPECT_EQ(plain->x, 7);
  EXPECT_EQ(plain->y, 61);
  EXPECT_STREQ(ui::CUiContext::GetWindowList(0, 0)->GetTitle(), "Title");
}

}  // namespace

namespace {

TEST_F(EditSessionWindowsTest, WindowInputWaitsAFrameThenKeepsEachSlotsSelection) {
  session->OpenSideList(0, nullptr);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  for (int32_t i = 0; i < 4; ++i) list->AddItem("item", i);
  ShowOpen(0);
  // A selection other than the first row, so a stored 2 cannot be mistaken for a default.
  list->Select(2);
  session->inputArmed = 0;
  // No row of a four-item list has this index, so any write to the slot shows.
  session->windowSelection[0] = -7;
  session->HandleWindowInput();
  EXPECT_EQ(session->inputArmed, 1);
  EXPECT_EQ(session->windowSelection[0], -7) << "the window takes no input in the frame it appears";
  // The first call only armed the input; this second one handles the window and stores its
  // selected row under the window's slot.
  session->HandleWindowInput();
  EXPECT_EQ(session->windowSelection[0], 2);
}

// The texts of this frame's print queue.
std::vector<std::string> PrintedLines() {
  // The texts are copied into strings, so the result outlives a later clearing of the queue.
  std::vector<std::string> lines;
  const ScreenPrintLine* entries = ScreenPrintGetEntries();
  for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) lines.emplace_back(entries[i].text);
  return lines;
}

TEST_F(EditSessionWindowsTest, TheFooterShowsThePathAndTheFreeEventWords) {
  // The texts must be loaded before the label is read, or the check for an empty label would stop
  // the test.
  LoadDataProgramTexts();
  const std::string label = edit::GetEditText(edit::kEditTextFooterEvents);
  ASSERT_FALSE(label.empty());
  auto edit = std::make_unique<CKruEditData>();
  session->edit = edit.get();
  session->helpCounterMode = CKruEditSession::kCounterEvents;
  // Full labels have no terminating zero.
  std::memset(session->helpLines[0], 'A', sizeof session->helpLines[0]);
  std::memset(session->helpLines[1], 'B', sizeof session->helpLines[1]);
  char words[16];
  // The number is right-aligned in five columns, and the padding is part of the expected text.
  std::snprintf(words, sizeof words, "%5d", static_cast<int>(edit->GetFreeEventWords()));
  struct Case {
    // A freed cost of 40 is appended as "(40)"; -1 means there is none and drops the brackets
    // altogether.
    int32_t freed;
    std::string counter;
  } cases[] = {{40, label + ":" + words + "(40)"}, {-1, label + ":" + words}};
  for (const Case& c : cases) {
    // The queue gathers lines across draws, so it is emptied first to keep the count of three for
    // each case.
    ScreenPrintClear();
    session->SetPendingCostFreed(c.freed);
    session->SetPendingCostUsed(0);
    session->DrawFooter();
    // The last label first, at full brightness, on its tab after label
    // 0's (narrowed by 20: 40 x 6 - 20); label 0 on its left end.
    const std::vector<std::string> lines = PrintedLines();
    ASSERT_EQ(lines.size(), 3u);
    const ScreenPrintLine* entries = ScreenPrintGetEntries();
    EXPECT_EQ(lines[0], std::string(40, 'B'));
    // Adds up to 276, of which 220 is the narrowed width of label 0.
    EXPECT_EQ(entries[0].x, -4 + 20 + 220 + 14 + 26);
    EXPECT_EQ(lines[1], std::string(40, 'A'));
    EXPECT_EQ(entries[1].x, -4 + 26 - 16);
    EXPECT_EQ(entries[0].y, 3);
    EXPECT_EQ(entries[0].colour[3], 1.0f);
    EXPECT_EQ(entries[1].colour[3], 0.5f) << "an earlier label is faint";
    EXPECT_EQ(lines[2], c.counter);
  }
  ScreenPrintClear();
  // Emptying the first label is enough to hide everything: label 1 still holds its text, yet
  // neither it nor the counter is drawn.
  session->helpLines[0][0] = '\0';
  session->DrawFooter();
  EXPECT_EQ(ScreenPrintGetCount(), 0) << "no path, no counter";
  // The edit is local and dies at the end of this test, before TearDown frees the session, so the
  // pointer is cleared.
  session->edit = nullptr;
}

// The help line's text follows the path the footer draws and ends before
// the counter's plate while the counter shows.
TEST_F(EditSessionWindowsTest, TheFooterPlacesTheHelpTextAfterThePath) {
  struct Case {
    const char* labels[3];
    int32_t counter;
    // The right edge is 338 only when the counter is really drawn. Without a path it stays at 480
    // even in a counter mode. The left edge stays at 90 for the short path "EDIT" and moves to 196
    // for the three-label one.
    int32_t x, right;
  } cases[] = {
      {{nullptr, nullptr, nullptr}, CKruEditSession::kCounterEvents, 90, 480},
      {{"EDIT", nullptr, nullptr}, CKruEditSession::kCounterEvents, 90, 338},
      {{"EDIT", nullptr, nullptr}, CKruEditSession::kCounterNone, 90, 480},
      {{"NOTES", "MENU", "BONUS SECTION"}, CKruEditSession::kCounterBudget, 196, 338},
  };
  for (const Case& c : cases) {
    session->SetHelpText(c.labels[0], c.labels[1], c.labels[2]);
    session->helpCounterMode = c.counter;
    ScreenPrintClear();
    session->DrawFooter();
    EXPECT_EQ(ui::GetHelpLine().textX, c.x) << (c.labels[0] != nullptr ? c.labels[0] : "no path");
    EXPECT_EQ(ui::GetHelpLine().textRight, c.right) << (c.labels[0] != nullptr ? c.labels[0] : "no path");
  }
  // The help line is shared by the whole UI, so its text must not leak into later tests.
  ui::GetHelpLine().Clear();
  session->helpCounterMode = CKruEditSession::kCounterNone;
}

}  // namespace

namespace {

class EditSessionBannerTest : public ui_test::UiDiscFixture {
 protected:
  void SetUp() override {
    UiDiscFixture::SetUp();
    // The disc has to exist before Init, which must report 1 for the banner to be usable.
    MakeDisc({25, 27});
    ASSERT_EQ(ui::GetNoticeBanner().Init(), 1);
  }
};

TEST_F(EditSessionBannerTest, TheBannerQueuesEveryIdButMinusOne) {
  struct Case {
    // Entries of -1 are skipped: {-1, 5} queues one notice and {-1, -1} none, though the banner
    // still slides in.
    std::initializer_list<int32_t> ids;
    int32_t count;
  } cases[] = {{{-1, 5}, 1}, {{3, 11}, 2}, {{-1, -1}, 0}, {{41, 89, 20, 29, 8, 11}, 6}};
  // One session serves all rows, and the counts 1, 2, 0 and 6 show that each call replaces the
  // queue instead of adding to it.
  CKruEditSession session;
  for (const Case& c : cases) {
    session.ShowNoticeBanner(c.ids);
    EXPECT_EQ(ui::GetNoticeBanner().GetCount(), c.count);
    EXPECT_EQ(ui::GetNoticeBanner().GetState(), ui::kBannerSlidingIn);
  }
  // Hiding only starts the slide out, so the state checked is the movement and not its end.
  session.HideNoticeBanner();
  EXPECT_EQ(ui::GetNoticeBanner().GetState(), ui::kBannerSlidingOut);
}

}  // namespace
