// The measure bar and the time display: their places, greyed arrows at the
// ends, and the printed time.
#include "game/edit/screens/EditMeasureBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

// Checks the measure bar's layout against a table, then draws the time display through a fixture
// and reads back the printed line and the clock sprite. In the table the number moves 3 to the
// left per extra digit of cursor + 1: cursor 9 gives 172, being shown as 10, and cursor 99 gives
// 169. The left arrow takes frame 20 where cursor equals floor, so cursor 0 with floor 1 keeps
// frame 19.
TEST(EditMeasureBarLayout, GreysTheArrowsAtTheFloorAndAtTheLastMeasure) {
  const struct {
    int32_t cursor, floor;
    bool compact, left, right;
    MeasureBarLayout out;
  } cases[] = {
      // number x, unit x, y; plate; arrows x; arrow frames
      {0, 0, false, false, false, {175, 190, 202, 152, 200, 137, 240, 20, 21}},
      {0, 1, false, false, false, {175, 190, 202, 152, 200, 137, 240, 19, 21}},
      {1, 1, false, false, false, {175, 190, 202, 152, 200, 137, 240, 20, 21}},
      {9, 0, false, true, false, {172, 190, 202, 152, 200, 134, 240, 19, 21}},
      {99, 0, false, false, true, {169, 190, 202, 152, 200, 137, 243, 19, 21}},
      {599, 0, false, false, false, {169, 190, 202, 152, 200, 137, 240, 19, 22}},
      {41, 1, true, false, false, {42, 60, 218, 22, 216, 137, 240, 19, 21}},
  };
  for (const auto& c : cases) {
    const MeasureBarLayout l = LayOutMeasureBar(c.cursor, c.floor, c.compact, c.left, c.right);
    EXPECT_EQ(l.numberX, c.out.numberX) << c.cursor;
    EXPECT_EQ(l.unitX, c.out.unitX) << c.cursor;
    EXPECT_EQ(l.numberY, c.out.numberY) << c.cursor;
    EXPECT_EQ(l.plateX, c.out.plateX) << c.cursor;
    EXPECT_EQ(l.plateY, c.out.plateY) << c.cursor;
    EXPECT_EQ(l.leftArrowX, c.out.leftArrowX) << c.cursor;
    EXPECT_EQ(l.rightArrowX, c.out.rightArrowX) << c.cursor;
    EXPECT_EQ(l.leftFrame, c.out.leftFrame) << c.cursor;
    EXPECT_EQ(l.rightFrame, c.out.rightFrame) << c.cursor;
  }
}

class EditTimeDisplayDrawTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    LoadFrames(CKruEditSession::kSpriteGroup, 0, 64);
    ui::GetSpriteManager().CreateSprite(CKruEditSession::kSpriteGroup, 0, 15, 0, 1, 0.0f, 0.0f, 1.0f);
    session->edit = edit.get();
  }
  // Declared before session and so destroyed after it: the raw pointer set in SetUp stays valid
  // for the session's whole life.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditTimeDisplayDrawTest, PrintsTheEditsTimeOfASlotAndPlacesTheClock) {
  // 120 BPM: a slot lasts 0.25 s; measure 30 starts at 60 s, its slot 6 at
  // 61.5 s.
  DrawTimeDisplay(session.get(), 30, 6, 1, 1, 9, 198);
  ASSERT_EQ(ScreenPrintGetCount(), 1);
  const ScreenPrintLine& line = ScreenPrintGetEntries()[0];
  EXPECT_EQ(line.x, 9);
  EXPECT_EQ(line.y, 198);
  // 61.5 s splits into 1, 01 and 500, the minutes padded with a space. The literal is broken after
  // each two-byte separator because a hex escape swallows all hex digits behind it: \x46 followed
  // directly by 01 would be one escape.
  EXPECT_EQ(std::string(line.text),
            " 1\x81\x46"
            "01\x81\x44"
            "500");
  ui::SpriteRecord clock{};
  ui::GetSpriteManager().GetSpriteRecord(CKruEditSession::kSpriteGroup, 15, clock);
  EXPECT_EQ(clock.x, -1.0f);
  EXPECT_EQ(clock.y, 196.0f);
  EXPECT_EQ(clock.visible, 1);
  EXPECT_EQ(clock.color[0], 69);

  // Without the clear, entry 0 would still be the line of the first call.
  ScreenPrintClear();
  DrawTimeDisplay(session.get(), 0, 0, 1, 0, 12, 55);
  EXPECT_EQ(std::string(ScreenPrintGetEntries()[0].text),
            " 0\x81\x46"
            "00\x81\x44"
            "000");
  ui::GetSpriteManager().GetSpriteRecord(CKruEditSession::kSpriteGroup, 15, clock);
  // The argument before the position was 0 this time: the time still prints, but the clock is
  // hidden.
  EXPECT_EQ(clock.visible, 0);
}

}  // namespace
