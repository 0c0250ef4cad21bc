// Window rules without sprites: type table, durations, sizing from text,
// showing and hiding, the animation step with its skip, the scroll clamp
// and the focus after a deletion.
#include "game/ui/UiWindowStates.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/CPadState.h"

namespace ui {
namespace {

// Makes windows by hand, in a chosen type, size and state, and runs the window rules on them
// without drawing anything. BeginShowWindow or BeginHideWindow starts an animation, StepWindowAnim
// moves it on by one frame, and FinishWindowAnim or a press jumps to its end; progress is kept in
// the window's own `state`, `animStep` and `animTime`. A Begin call must therefore be accepted
// before stepping has any effect. The layout is taken from the type table so that it agrees with
// the type. The other tests check plain calculations: durations, sizes, visible rows, list
// scrolling and focus.
UiWindow MakeWindow(int32_t type, int32_t width, int32_t height, int32_t state) {
  UiWindow window;
  window.used = 1;
  window.id = 7;
  window.type = type;
  window.layout = WindowTypeOf(type).layout;
  window.width = width;
  window.height = height;
  window.state = state;
  return window;
}

// Showing is accepted from created and hidden, hiding from open alone. A refused call must leave
// the window as it was, so both calls are tried on each state.
TEST(UiWindowStates, ShowAndHideFollowTheStateTable) {
  struct Case {
    int32_t state;
    bool showAccepted;
    bool hideAccepted;
  };
  const Case cases[] = {
      {kWindowFree, false, false}, {kWindowCreated, true, false},  {kWindowOpening, false, false},
      {kWindowOpen, false, true},  {kWindowClosing, false, false}, {kWindowHidden, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    UiWindow shown = MakeWindow(kWindowList, 200, 170, c.state);
    // Idle and 0.5 differ from what an accepted show writes (started and 0), so the checks below
    // can tell a reset from an untouched window.
    shown.animStep = kAnimIdle;
    shown.animTime = 0.5f;
    EXPECT_EQ(BeginShowWindow(shown), c.showAccepted);
    EXPECT_EQ(shown.state, c.showAccepted ? kWindowOpening : c.state);
    EXPECT_EQ(shown.animStep, c.showAccepted ? kAnimStarted : kAnimIdle);
    EXPECT_EQ(shown.animTime, c.showAccepted ? 0.0f : 0.5f);
    EXPECT_EQ(shown.active, c.showAccepted ? 1 : 0);

    UiWindow hidden = MakeWindow(kWindowList, 200, 170, c.state);
    EXPECT_EQ(BeginHideWindow(hidden), c.hideAccepted);
    EXPECT_EQ(hidden.state, c.hideAccepted ? kWindowClosing : c.state);
    EXPECT_EQ(hidden.active, c.hideAccepted ? 1 : 0);
  }
}

// The panel times fit 0.2 s for each 300 pixels of width plus 0.2 s for each 180 of height: 600 x
// 180 takes 0.4 + 0.2 = 0.6 s. The list's 0.2 s does not follow its size, and the scroll list is
// the one type here that closes faster than it opens.
TEST(UiWindowStates, AnimationDurationsFollowTheType) {
  struct Case {
    int32_t type;
    int32_t width, height;
    float opening, closing;
  };
  const Case cases[] = {
      {kWindowList, 120, 90, 0.2f, 0.2f},        {kWindowPlain, 300, 180, 0.0f, 0.0f},
      {kWindowBarList, 300, 180, 0.0f, 0.0f},    {kWindowPanel, 300, 180, 0.4f, 0.4f},
      {kWindowPanelHints, 600, 180, 0.6f, 0.6f}, {kWindowPanelCursor, 300, 360, 0.6f, 0.6f},
      {kWindowScrollList, 0, 144, 0.33f, 0.16f}, {kWindowPanelSpinner, 150, 90, 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const UiWindow window = MakeWindow(c.type, c.width, c.height, kWindowCreated);
    EXPECT_FLOAT_EQ(WindowAnimDuration(window, true), c.opening);
    EXPECT_FLOAT_EQ(WindowAnimDuration(window, false), c.closing);
  }
  // The two phases are width, then height: 600 pixels give 0.4 s and 90 pixels give 0.1 s.
  const GrowPhases phases = GrowPhasesOf(600, 90, 0.4f);
  EXPECT_FLOAT_EQ(phases.t1, 0.4f);
  EXPECT_FLOAT_EQ(phases.t2, 0.1f);
}

TEST(UiWindowStates, TypeTableGivesLayoutsAndUnknownTypesHaveNone) {
  // Indexed by type number, so a new window type needs an entry here or the loop would read past
  // the end.
  const int32_t layouts[] = {2, 0, 0, 3, 5, 6, 7, 4};
  for (int32_t type = 0; type < kWindowTypeCount; ++type) EXPECT_EQ(WindowTypeOf(type).layout, layouts[type]);
  // -1 and 8 lie just outside the table's two ends and must get the fallback entry instead of an
  // out-of-range read.
  EXPECT_EQ(WindowTypeOf(-1).anim, WindowAnim::kNone);
  EXPECT_EQ(WindowTypeOf(8).layout, kLayoutNone);
}

// For these glyphs a row takes 20 pixels. Panels add 32 to the text width and 49 to the height: 10
// x 3 gives 120 + 32 = 152 by 60 + 49 = 109. Lists add 62 and 30. The hints and spinner panels
// have room for one more row, so 2 rows also give 109. The hints panel is at least 158 wide, which
// is why 5 columns do not give 92. Types not sized from text return 0 x 0.
TEST(UiWindowStates, SizedWindowsTakeTheirSizeFromTextMetrics) {
  struct Case {
    int32_t type;
    float columns, rows;
    int32_t width, height;
  };
  // Glyphs of 12 x 16 pixels.
  const Case cases[] = {
      {kWindowList, 10.0f, 3.0f, 182, 90},        {kWindowPanel, 10.0f, 3.0f, 152, 109},
      {kWindowPanelCursor, 2.5f, 1.0f, 62, 69},   {kWindowPanelHints, 5.0f, 2.0f, 158, 109},
      {kWindowPanelHints, 20.0f, 2.0f, 272, 109}, {kWindowPanelSpinner, 5.0f, 2.0f, 92, 109},
      {kWindowBarList, 10.0f, 3.0f, 0, 0},        {kWindowScrollList, 10.0f, 3.0f, 0, 0},
      {kWindowPlain, 10.0f, 3.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const WindowExtent extent = SizedWindowExtent(c.type, 12, 16, c.columns, c.rows);
    EXPECT_EQ(extent.width, c.width);
    EXPECT_EQ(extent.height, c.height);
  }
}

// This is the sizing turned round: a list of height 170 has (170 - 30) / 20 = 7 rows, 100 rounds
// down to 3, and 400 stops at 7. Panels of 109 show 3 rows, or 2 where one is kept for the hints
// or spinner. The scroll list sets `rowsB` and leaves `rowsA` alone.
TEST(UiWindowStates, VisibleRowsFollowTheTypeAndHeight) {
  struct Case {
    int32_t type;
    int32_t height;
    int32_t rowsA, rowsB;
  };
  // Glyph height 16; rowsA and rowsB start at 4 and 5.
  const Case cases[] = {
      {kWindowList, 170, 7, 5},         {kWindowList, 100, 3, 5},        {kWindowList, 400, 7, 5},
      {kWindowPanel, 109, 3, 5},        {kWindowPanelCursor, 109, 3, 5}, {kWindowPanelHints, 109, 2, 5},
      {kWindowPanelSpinner, 109, 2, 5}, {kWindowScrollList, 144, 4, 6},  {kWindowScrollList, 480, 4, 10},
      {kWindowBarList, 144, 4, 5},      {kWindowPlain, 144, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.height);
    UiWindow window = MakeWindow(c.type, 200, c.height, kWindowCreated);
    // Starting values make it visible which of the two counts a type leaves untouched.
    window.rowsA = 4;
    window.rowsB = 5;
    SetWindowVisibleRows(window, 16);
    EXPECT_EQ(window.rowsA, c.rowsA);
    EXPECT_EQ(window.rowsB, c.rowsB);
  }
}

// One frame of the step: what the frame code is asked to draw and the
// window's state afterwards.
struct Frame {
  bool draw;
  // The time to draw at: it counts up while opening, and down to 0 while closing.
  float t;
  bool finished;
  int32_t state;
  int32_t animStep;
};

// Steps without any press. The window is changed in place, so a second run would carry on where
// the first stopped.
std::vector<Frame> RunFrames(UiWindow& window, float frameTime, int32_t frames) {
  std::vector<Frame> out;
  for (int32_t i = 0; i < frames; ++i) {
    const WindowAnimFrame f = StepWindowAnim(window, frameTime, false);
    out.push_back({f.draw, f.t, f.finished, window.state, window.animStep});
  }
  return out;
}

// The sizes are asserted first because the loop indexes both vectors. ASSERT leaves just this
// function; the calling test goes on.
void ExpectFrames(const std::vector<Frame>& got, const std::vector<Frame>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].draw, want[i].draw);
    EXPECT_FLOAT_EQ(got[i].t, want[i].t);
    EXPECT_EQ(got[i].finished, want[i].finished);
    EXPECT_EQ(got[i].state, want[i].state);
    EXPECT_EQ(got[i].animStep, want[i].animStep);
  }
}

TEST(UiWindowStates, OpeningRunsToItsDurationThenSettlesOpen) {
  UiWindow window = MakeWindow(kWindowList, 200, 170, kWindowCreated);
  ASSERT_TRUE(BeginShowWindow(window));
  // 0.2 s of fade at 0.125 s a frame: the second frame is clamped to the
  // end, the third settles.
  ExpectFrames(RunFrames(window, 0.125f, 4), {{true, 0.125f, false, kWindowOpening, kAnimRunning},
                                              {true, 0.2f, false, kWindowOpening, kAnimFinishing},
                                              {true, 0.2f, true, kWindowOpen, kAnimIdle},
                                              {false, 0.0f, false, kWindowOpen, kAnimIdle}});
  EXPECT_EQ(window.animTime, 0.0f);
}

// The panel takes 0.4 s, so after 0.25 s the frame is drawn at 0.4 - 0.25 = 0.15. The second frame
// would reach 0.5, is clamped to 0.4 and draws at 0; hiding is settled one frame later.
TEST(UiWindowStates, ClosingDrawsTheRemainingTimeAndSettlesHidden) {
  UiWindow window = MakeWindow(kWindowPanel, 300, 180, kWindowOpen);
  ASSERT_TRUE(BeginHideWindow(window));
  ExpectFrames(RunFrames(window, 0.25f, 3), {{true, 0.15f, false, kWindowClosing, kAnimRunning},
                                             {true, 0.0f, false, kWindowClosing, kAnimFinishing},
                                             {true, 0.0f, true, kWindowHidden, kAnimIdle}});
}

// A zero step would otherwise never reach the end. It counts as the whole duration, so the window
// is finishing after the first frame and open after the second.
TEST(UiWindowStates, AZeroFrameTimeTakesTheFullDuration) {
  UiWindow window = MakeWindow(kWindowScrollList, 0, 144, kWindowCreated);
  ASSERT_TRUE(BeginShowWindow(window));
  ExpectFrames(RunFrames(window, 0.0f, 2),
               {{true, 0.33f, false, kWindowOpening, kAnimFinishing}, {true, 0.33f, true, kWindowOpen, kAnimIdle}});
}

// Showing is accepted, but with no animation neither stepping nor finishing takes the window out
// of the opening state.
TEST(UiWindowStates, TypesWithoutAnimationStayOpeningOrClosing) {
  for (int32_t type : {kWindowPlain, kWindowBarList}) {
    SCOPED_TRACE(type);
    UiWindow window = MakeWindow(type, 0, 144, kWindowCreated);
    ASSERT_TRUE(BeginShowWindow(window));
    ExpectFrames(RunFrames(window, 0.5f, 2), {{false, 0.0f, false, kWindowOpening, kAnimStarted},
                                              {false, 0.0f, false, kWindowOpening, kAnimStarted}});
    EXPECT_FALSE(FinishWindowAnim(window).finished);
    EXPECT_EQ(window.state, kWindowOpening);
    // A press is reported as skipped although the state stays the same, so `skipped` by itself
    // does not mean that the window has settled; `finished` tells that.
    EXPECT_TRUE(StepWindowAnim(window, 0.1f, true).skipped);
    EXPECT_EQ(window.state, kWindowOpening);
  }
}

TEST(UiWindowStates, APressSkipsOnlyAfterAFrameOfAnimation) {
  struct Case {
    bool opening;
    int32_t endState;
    float endT;
  };
  for (const Case& c : {Case{true, kWindowOpen, 0.4f}, Case{false, kWindowHidden, 0.0f}}) {
    SCOPED_TRACE(c.opening);
    // The start state is the one from which the Begin call below is accepted: created for showing,
    // open for hiding.
    UiWindow window = MakeWindow(kWindowPanelSpinner, 300, 180, c.opening ? kWindowCreated : kWindowOpen);
    ASSERT_TRUE(c.opening ? BeginShowWindow(window) : BeginHideWindow(window));
    // The first frame's press does not skip: no animation ran before it.
    const WindowAnimFrame first = StepWindowAnim(window, 0.05f, true);
    EXPECT_FALSE(first.skipped);
    EXPECT_EQ(window.animStep, kAnimRunning);
    // Two steps of 0.05 s make 0.1 s of a 0.4 s animation, so the end state reached here comes
    // from the press and not from the time running out.
    const WindowAnimFrame second = StepWindowAnim(window, 0.05f, true);
    EXPECT_TRUE(second.skipped);
    EXPECT_TRUE(second.finished);
    EXPECT_FLOAT_EQ(second.t, c.endT);
    EXPECT_EQ(window.state, c.endState);
    EXPECT_EQ(window.animStep, kAnimIdle);
    EXPECT_EQ(window.animTime, 0.0f);
  }
}

// Finishing needs an animation under way: on a created window it draws nothing and changes
// nothing. After BeginShowWindow it goes straight to open without a single step, and returns the
// full 0.2 s so that the last picture can be drawn.
TEST(UiWindowStates, FinishingJumpsToTheEndStateAndIgnoresSettledWindows) {
  UiWindow window = MakeWindow(kWindowList, 200, 170, kWindowCreated);
  EXPECT_FALSE(FinishWindowAnim(window).draw);
  EXPECT_EQ(window.state, kWindowCreated);
  ASSERT_TRUE(BeginShowWindow(window));
  const WindowAnimFrame frame = FinishWindowAnim(window);
  EXPECT_TRUE(frame.finished);
  EXPECT_FLOAT_EQ(frame.t, 0.2f);
  EXPECT_EQ(window.state, kWindowOpen);
  // Once open, a press is no longer a skip and is left for the window's normal input.
  EXPECT_FALSE(StepWindowAnim(window, 0.1f, true).skipped);
}

TEST(UiWindowStates, SkipButtonsAreTheDirectionsFaceButtonsAndShoulders) {
  const uint16_t mask = WindowSkipButtonsMask();
  // Tests each button bit, so a button added to the pad must skip too unless it is excluded here.
  for (int32_t bit = 0; bit < kPadButtonCount; ++bit) {
    const bool skips = bit != kPadStart && bit != kPadSelect && bit != kPadHold;
    EXPECT_EQ(((mask >> bit) & 1) != 0, skips) << bit;
  }
}

// A selection above the view becomes the top row. One below it moves the top to the smaller of
// count - rows and the selection, then to at least 0: for selection 7 of 10 with 7 rows that is 3,
// showing rows 3 to 9, not the least possible scroll of 1.
TEST(UiWindowStates, ScrollClampKeepsTheSelectionVisible) {
  struct Case {
    int32_t top, selected, count, rows;
    int32_t want;
  };
  const Case cases[] = {
      {3, 1, 10, 7, 1},  // above: becomes the first row
      {0, 6, 10, 7, 0},  // last visible row: unchanged
      {0, 7, 10, 7, 3},  // just below: count - rows lies before it
      {0, 2, 3, 1, 2},   // count - rows (2) is not before the selection
      {0, 9, 5, 7, 0},   // a selection past a short list never scrolls above 0
      {2, -1, 5, 7, 0},  // nor a negative selection
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampListTop(c.top, c.selected, c.count, c.rows), c.want)
        << c.top << " " << c.selected << " " << c.count << " " << c.rows;
  }
}

// The function reads `used` to find a window to take over, so the deleted slot must be marked free
// before the call. -1 stands for no focus, and it stays -1 even when both windows exist.
TEST(UiWindowStates, DeletingTheFocusedWindowMovesTheFocus) {
  struct Case {
    bool used0, used1;
    int32_t focused, deleted;
    int32_t want;
  };
  // `used` is the state after the deletion.
  const Case cases[] = {
      {true, false, 1, 1, 0},                             // to the other window
      {false, true, 0, 0, 1},  {false, false, 1, 1, -1},  // none left
      {true, false, 0, 1, 0},                             // another window was focused: unchanged
      {true, true, -1, 0, -1},
  };
  for (const Case& c : cases) {
    // A new array for each case, so no slot keeps a flag from the case before.
    UiWindow windows[kWindowSlotCount];
    windows[0].used = c.used0;
    windows[1].used = c.used1;
    EXPECT_EQ(FocusAfterDelete(windows, c.focused, c.deleted), c.want) << c.focused << " " << c.deleted;
  }
}

}  // namespace
}  // namespace ui
