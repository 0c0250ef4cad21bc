// The help items' description lines: their counts and their places
// centred on y 116.
#include "game/hub/selection/HelpDescription.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace MyRoom {
namespace {

TEST(HelpDescription, LinesStandCentredOnY116) {
  struct Case {
    int32_t item;
    int32_t h;
    int32_t ys[kHelpLines];  // -1: no line
  };
  const Case cases[] = {
      {0, 16, {92, 108, 124, -1}},  // three lines: 116 - 3h/2, 116 - h/2, 116 + h/2
      {1, 16, {100, 116, -1, -1}},  // two lines: 116 - h, 116
      {3, 16, {100, 116, -1, -1}}, {4, 16, {92, 108, 124, -1}},
      {5, 15, {95, 110, 125, -1}},  // an odd height halves downwards
      {6, 16, {-1, -1, -1, -1}},   {-1, 16, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " h " << c.h);
    HelpLine lines[kHelpLines];
    LayoutHelpLines(lines, c.item, c.h);
    for (int32_t j = 0; j < kHelpLines; ++j) {
      SCOPED_TRACE(j);
      if (c.ys[j] < 0) {
        EXPECT_EQ(lines[j].text, nullptr);
        continue;
      }
      ASSERT_NE(lines[j].text, nullptr);
      EXPECT_EQ(lines[j].x, 306);
      EXPECT_EQ(lines[j].y, c.ys[j]);
    }
  }
}

}  // namespace
}  // namespace MyRoom
