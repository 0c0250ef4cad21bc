// The item information panel's lines for each flag combination and for
// pairs outside the catalogue, where they are printed, and its sprites.
#include "game/room/support/CVRInfoPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/CScreenPrint.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/support/RoomSpriteFixture.h"

namespace LumisongRoom {
namespace {

class InfoPanelTest : public room_test::RoomSpriteFixture {
 protected:
  void SetUp() override {
    RoomSpriteFixture::SetUp();
    LoadDataProgramTexts();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < CVRInfoPanel::kLineCount; ++i) out.emplace_back(panel.GetLine(i));
    return out;
  }
  CVRInfoPanel panel;
};

TEST_F(InfoPanelTest, TheFlagsChooseTheNameLinesAndTheCountLine) {
  const struct {
    int32_t category, item;
    uint8_t fixed, counted;
    int32_t count, total;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 2, 0, 1, 3, 9, {"Room item A 03", "Goes on the room's floor.", "", "OWN 3 / 9"}},
      {2, 48, 0, 1, 9, 9, {"Room item C 49", "Hangs on the room's wall.", "", "OWN 9 / 9"}},
      {1, 0, 1, 1, 3, 9, {"Room item B 01", "Goes on a shelf or a table.", "", "A present for you!"}},
      {0, 2, 0, 0, 3, 9, {"- - - - -", "- - - - -", "- - - - -", "OWN - / -"}},
      {6, 0, 0, 1, 1, 1, {"", "", "", "OWN 1 / 1"}},   // modules have no lines here
      {0, 14, 0, 1, 0, 9, {"", "", "", "OWN 0 / 9"}},  // past the category's items
      {-1, 0, 0, 1, 0, 9, {"", "", "", "OWN 0 / 9"}},
  };
  for (const auto& c : cases) {
    panel.SetTexts(c.category, c.item, c.fixed, c.counted, c.count, c.total);
    EXPECT_EQ(Lines(), c.lines) << c.category << " " << c.item << " " << int(c.fixed) << int(c.counted);
  }
}

TEST_F(InfoPanelTest, ShownLinesAreCentredOn366AndTheFixedTextAloneIsPrinted) {
  panel.SetTexts(0, 2, 0, 1, 3, 9);
  panel.Draw();
  EXPECT_EQ(ScreenPrintGetCount(), 0);  // hidden: nothing
  panel.Show(1);
  panel.Draw();
  ASSERT_EQ(ScreenPrintGetCount(), 4);
  const int32_t ys[] = {150, 168, 186, 208};
  for (int32_t i = 0; i < 4; ++i) {
    const ScreenPrintLine& line = ScreenPrintGetEntries()[i];
    EXPECT_STREQ(line.text, panel.GetLine(i)) << i;
    EXPECT_EQ(line.x, 366 - 3 * static_cast<int32_t>(std::strlen(panel.GetLine(i)))) << i;
    EXPECT_EQ(line.y, ys[i]) << i;
  }
  ScreenPrintClear();
  panel.SetTexts(0, 2, 1, 0, 0, 0);
  panel.Draw();
  ASSERT_EQ(ScreenPrintGetCount(), 1);
  EXPECT_STREQ(ScreenPrintGetEntries()[0].text, "A present for you!");
  EXPECT_EQ(ScreenPrintGetEntries()[0].y, 208);
}

}  // namespace
}  // namespace LumisongRoom
