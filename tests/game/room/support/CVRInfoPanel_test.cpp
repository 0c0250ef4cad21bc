// The item information panel's lines for each flag combination and for
// pairs outside the catalogue, where they are printed, and its sprites.
#include "game/room/support/CVRInfoPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/room/support/CVRStatusIcons.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/support/RoomSpriteFixture.h"
#include "tests/game/ui/UiDiscFixture.h"

namespace LumisongRoom {
namespace {

// Tests the information panel in two settings: its text lines without a disc, and its sprites and
// pictures on a generated disc. SetTexts fills four lines from the item and its flags, and Draw
// prints them only after Show. On the disc, Load is called repeatedly until its picture sets are
// in and its sprites exist, and only then can SetPicture point the picture sprite at one of those
// sets.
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
  // Items count from 0, so item 2 is named 03. The fixed flag replaces only the count line and
  // wins over the counts. Without the counted flag every line turns to dashes. A pair outside the
  // catalogue empties the name lines but still prints its counts.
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
  // One panel goes through all cases, so the empty lines near the end also prove that the texts of
  // the case before are overwritten.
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
  // The third line is empty for this item but is still printed as an entry, which is why four are
  // expected.
  ASSERT_EQ(ScreenPrintGetCount(), 4);
  const int32_t ys[] = {150, 168, 186, 208};
  for (int32_t i = 0; i < 4; ++i) {
    const ScreenPrintLine& line = ScreenPrintGetEntries()[i];
    EXPECT_STREQ(line.text, panel.GetLine(i)) << i;
    // Half a character is 3 wide: OWN 3 / 9 has 9 characters, so it starts at 366 - 27 = 339.
    EXPECT_EQ(line.x, 366 - 3 * static_cast<int32_t>(std::strlen(panel.GetLine(i)))) << i;
    EXPECT_EQ(line.y, ys[i]) << i;
  }
  // Printed lines pile up until they are cleared; without this the next count would include the
  // four from above.
  ScreenPrintClear();
  panel.SetTexts(0, 2, 1, 0, 0, 0);
  panel.Draw();
  // With the fixed flag set and the counted flag not, the three dashed lines are left out and only
  // the last line is printed, at its usual height.
  ASSERT_EQ(ScreenPrintGetCount(), 1);
  EXPECT_STREQ(ScreenPrintGetEntries()[0].text, "A present for you!");
  EXPECT_EQ(ScreenPrintGetEntries()[0].y, 208);
}

// The panel on a disc with the generated picture and plate sets.
class InfoPanelDiscTest : public ui_test::UiDiscFixture {
 protected:
  void SetUp() override {
    UiDiscFixture::SetUp();
    MakeDisc({704, 706, 708, 2287, 2289, 2291, 2293});
  }
  // Load until done; the calls it took.
  int32_t LoadAll() {
    // Load does part of its work per call and answers false until it is done, so the file system
    // and the loader are pumped in between. The limit turns a load that never ends into -1, which
    // the callers' assertions catch.
    for (int32_t calls = 1; calls <= 400; ++calls) {
      if (panel.Load()) return calls;
      PumpFileSystem();
      loader->Pump();
    }
    return -1;
  }
  static ui::SpriteRecord Sprite(int32_t id) {
    // A missing sprite is reported as a failure and answered with an empty record, so the manager
    // is never asked for a negative index.
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(kRoomSpriteGroup, id);
    EXPECT_GE(index, 0) << "sprite " << id;
    return index < 0 ? ui::SpriteRecord{} : ui::GetSpriteManager().GetRecord(index);
  }
  CVRInfoPanel panel;
};

TEST_F(InfoPanelDiscTest, LoadsItsSetsOneByOneAndMakesItsSpritesHidden) {
  ASSERT_GT(LoadAll(), 7);  // one set a call at least
  EXPECT_EQ(panel.GetStep(), 0);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Slots 2 to 8 are seven, one for each set put on the disc.
  for (int32_t slot = 2; slot <= 8; ++slot) EXPECT_NE(sprites.GetSetSlot(kRoomSpriteGroup, slot), ui::kFreeSetSlot);
  const struct {
    int32_t id, frame, anchor;
    float x, y, depth;
  } made[] = {{28, 0, 0, 366.0f, 79.0f, 3.0f}, {29, 1, 1, 274.0f, 17.0f, 4.0f}, {30, 2, 1, 233.0f, 23.0f, 5.0f}};
  for (const auto& m : made) {
    const ui::SpriteRecord s = Sprite(m.id);
    EXPECT_EQ(s.frame, m.frame) << m.id;
    EXPECT_EQ(s.anchor, m.anchor) << m.id;
    EXPECT_FLOAT_EQ(s.x, m.x) << m.id;
    EXPECT_FLOAT_EQ(s.y, m.y) << m.id;
    EXPECT_FLOAT_EQ(s.depth, m.depth) << m.id;
    EXPECT_EQ(s.visible, 0) << m.id;
  }
  panel.Show(1);
  for (const auto& m : made) EXPECT_EQ(Sprite(m.id).visible, 1) << m.id;
  // Unloading has to remove the sprites as well as free the sets they draw from, so that the group
  // can be filled again.
  panel.Unload();
  for (const auto& m : made) EXPECT_LT(sprites.GetSpriteIndex(kRoomSpriteGroup, m.id), 0) << m.id;
  for (int32_t slot = 2; slot <= 8; ++slot) EXPECT_EQ(sprites.GetSetSlot(kRoomSpriteGroup, slot), ui::kFreeSetSlot);
}

TEST_F(InfoPanelDiscTest, APictureComesFromItsCatalogueSetAndGrowsInFromSevenTenths) {
  ASSERT_GT(LoadAll(), 0);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Catalogue picture slot -> the room group's set slot holding that set.
  const struct {
    app::CataloguePicture picture;
    int32_t setSlot;
  } cases[] = {
      {{2, 58}, 4},  // the last room item C, in the third picture set
      {{4, 33}, 7},  // a theme, in set 706 after its modules
      {{3, 5}, 6},   // a module, set 704
      {{5, 1}, 8},   // set 708
      {{6, 1}, 5},   // the plate set
  };
  // The two numberings run differently: catalogue slots 3, 4 and 5 lie in set slots 6, 7 and 8,
  // but catalogue slot 6 lies in set slot 5.
  for (const auto& c : cases) {
    panel.SetPicture(c.picture);
    const ui::SpriteRecord s = Sprite(CVRInfoPanel::kPictureSprite);
    EXPECT_EQ(s.frame, c.picture.frame) << int(c.picture.slot);
    // The sprite's record holds the manager's own set index, so the group's slot has to be
    // translated through GetSetSlot before comparing.
    EXPECT_EQ(s.set, sprites.GetSetSlot(kRoomSpriteGroup, c.setSlot)) << int(c.picture.slot);
    // Each new picture restarts the growth: the scale is set to 0.7 at once and the tween then
    // takes it to 1 in 0.2 seconds.
    EXPECT_FLOAT_EQ(s.scale, 0.7f);
    EXPECT_EQ(s.scaleTween.active, 1);
    EXPECT_FLOAT_EQ(s.scaleTween.from, 0.7f);
    EXPECT_FLOAT_EQ(s.scaleTween.to, 1.0f);
    EXPECT_FLOAT_EQ(s.scaleTween.duration, 0.2f);
  }
  // The last case left frame 1 and this call asks for frame 0, so an accepted request would show.
  panel.SetPicture({7, 0});
  EXPECT_EQ(Sprite(CVRInfoPanel::kPictureSprite).frame, 1) << "a slot past the catalogue's changes nothing";
}

}  // namespace
}  // namespace LumisongRoom
