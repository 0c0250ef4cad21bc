// The room's message window record over the UI context: a window as wide
// as its text, replacing the record's earlier window, the notice beside
// it, showing with the dim, polling and closing.
#include "game/room/support/CVRMessageWindow.h"

#include <gtest/gtest.h>

#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace LumisongRoom {
namespace {

using MessageWindowTest = ui_test::ListWindowFixture;

// Ten double-byte characters: 20 bytes.
constexpr const char* kTwentyBytes = "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69";

// Follows a message window record through its life: opening, being replaced, failing to open,
// being shown and polled, and closing. The record keeps only the window's id and width, while the
// window itself lives in the shared UI context, so the tests look at both sides. An id of -1 means
// that the record has no window.
TEST_F(MessageWindowTest, AMessageIsAsWideAsItsTextAndNeverBelowTheTypesMinimum) {
  CVRMessageWindow window;
  EXPECT_EQ(window.GetWindowId(), -1);
  ASSERT_EQ(window.OpenMessage(0, -1.0f, -1.0f, kTwentyBytes, 1), 1);
  // Width is counted in double-byte characters: 20 bytes give 10.
  EXPECT_EQ(window.GetWidth(), 10);
  EXPECT_EQ(window.GetWindowId(), 0);
  const ui::UiWindow* made = ui::CUiContext::FindWindow(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, CVRMessageWindow::kQuestionType);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 1);
  // Copied now because Close deletes the window that made points to.
  const int32_t tenWide = made->width;
  window.Close();

  // The type's own minimum: a window of no text columns.
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(1, 1, CVRMessageWindow::kQuestionType, 0, -1.0f, -1.0f, 0.0f, 2.0f), 1);
  const int32_t minimum = ui::CUiContext::FindWindow(1)->width;
  // The measuring window is deleted so that it does not occupy one of the context's window slots
  // when the narrow message opens.
  ui::CUiContext::DeleteWindow(1);
  CVRMessageWindow narrow;
  ASSERT_EQ(narrow.OpenMessage(0, -1.0f, -1.0f, "\x82\x60", 1), 1);
  // The record reports the width of the text, 1, even though the window itself is widened to the
  // minimum of its type.
  EXPECT_EQ(narrow.GetWidth(), 1);
  EXPECT_EQ(ui::CUiContext::FindWindow(0)->width, minimum);
  EXPECT_GT(tenWide, minimum);
}

TEST_F(MessageWindowTest, OpeningAgainReplacesTheRecordsWindowButANoticeDoesNot) {
  CVRMessageWindow window;
  ASSERT_EQ(window.OpenMessage(0, -1.0f, -1.0f, kTwentyBytes, 1), 1);
  // The new window has another id, so the old one disappears only because the record closes it,
  // not because its place is reused.
  ASSERT_EQ(window.OpenPlainMessage(1, 10.0f, 20.0f, kTwentyBytes), 1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  EXPECT_TRUE(ui::CUiContext::WindowExists(1));
  EXPECT_EQ(ui::CUiContext::FindWindow(1)->type, CVRMessageWindow::kPlainType);

  ASSERT_EQ(window.OpenNotice(0, kTwentyBytes), 1);
  EXPECT_TRUE(ui::CUiContext::WindowExists(1));  // left for its owner
  // The record now follows the notice; window 1 still exists but can no longer be reached through
  // this record.
  EXPECT_EQ(window.GetWindowId(), 0);
  EXPECT_EQ(window.GetWidth(), CVRMessageWindow::kNoticeWidth);
  EXPECT_EQ(ui::CUiContext::FindWindow(0)->type, CVRMessageWindow::kNoticeType);
}

TEST_F(MessageWindowTest, AFailedWindowLeavesTheRecordEmpty) {
  CVRMessageWindow first, second, third;
  ASSERT_EQ(first.OpenMessage(0, -1.0f, -1.0f, kTwentyBytes, 1), 1);
  ASSERT_EQ(second.OpenMessage(1, -1.0f, -1.0f, kTwentyBytes, 1), 1);
  // Ids 0 and 1 are in use and this call asks for a third, so the failure comes from the context
  // being full and not from a clash of ids.
  EXPECT_EQ(third.OpenMessage(2, -1.0f, -1.0f, kTwentyBytes, 1), 0);  // both slots taken
  EXPECT_EQ(third.GetWindowId(), -1);
  // Without a window, polling answers 0 and nothing counts as animating, so a caller need not
  // check first whether the opening worked.
  EXPECT_EQ(third.Poll(), 0);
  EXPECT_FALSE(third.IsAnimating());
}

TEST_F(MessageWindowTest, ShowDimsPollAnswersAndCloseDeletes) {
  CVRMessageWindow window;
  ASSERT_EQ(window.OpenMessage(0, -1.0f, -1.0f, kTwentyBytes, 1), 1);
  // The message opened with one list entry; the added line becomes the second.
  window.AddLine(kTwentyBytes, 7);
  EXPECT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetCount(), 2);
  window.Show(1);
  EXPECT_EQ(window.IsShown(), 1);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 1);
  EXPECT_TRUE(window.IsAnimating());
  // Showing starts an animation. It is ended by hand so that the press below reaches a window that
  // is ready for input.
  ui::CUiContext::FinishWindowAnimation(0);
  EXPECT_FALSE(window.IsAnimating());
  EXPECT_EQ(window.Poll(), 0);
  Press({kPadCircle});
  EXPECT_EQ(window.Poll(), ui::kWindowDecide);
  // Hiding lifts the dim but leaves the window in place; only Close deletes it and resets the id.
  window.Show(0);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  window.Close();
  EXPECT_EQ(window.GetWindowId(), -1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
}

}  // namespace
}  // namespace LumisongRoom
