/*
 * Checks the blank timing as pure arithmetic on given elapsed times, with no clock and no
 * sleeping.
 */
#include "platform/display/vblank_schedule.h"

#include <gtest/gtest.h>

namespace {

using platform::display::nextVblank;
using platform::display::vblankDue;
using std::chrono::nanoseconds;

// Sixty times the rounded first blank would be 1001000040 ns, so the exact 1001000000 shows that
// rounding does not add up.
TEST(VblankSchedule, BlanksAreDueOnAnAbsoluteGridOf1001Over60Milliseconds) {
  EXPECT_EQ(vblankDue(1), nanoseconds(16683334));  // 16.683333... ms, rounded up
  EXPECT_EQ(vblankDue(60), nanoseconds(1001000000));
  EXPECT_EQ(vblankDue(60000), nanoseconds(int64_t{1000000000} * 1001));
}

// After blank 1, a time just short of vblankDue(3) still gives 2; only vblankDue(3) itself skips
// to 3.
TEST(VblankSchedule, TheNextBlankFollowsTheLastOrSkipsToTheLatestDue) {
  const struct {
    uint64_t last;
    nanoseconds elapsed;
    uint64_t next;
  } cases[] = {
      {0, nanoseconds(0), 1},
      {0, vblankDue(1) - nanoseconds(1), 1},  // on time
      {0, vblankDue(1), 1},                   // blank 1 due now
      {1, vblankDue(1), 2},
      {1, vblankDue(2) + nanoseconds(5), 2},  // a little late: no skip
      {1, vblankDue(3) - nanoseconds(1), 2},
      {1, vblankDue(3), 3},  // blank 2 missed
      {5, vblankDue(100) + nanoseconds(9), 100},
      {7, nanoseconds(-3), 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nextVblank(c.last, c.elapsed), c.next) << c.last << " at " << c.elapsed.count() << " ns";
}

}  // namespace
