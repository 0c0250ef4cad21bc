// koru2 --headless on the generated disc, the catalogue from the hub and
// back, with the pad script and the utilities' scripted answers:
// - the first run makes a new game (its system save) and stands in the hub;
// - the test gives that save points and offers a second floor item, whose
//   offer carries the new mark and the catalogue's news;
// - the second run takes LOAD at the title and enters the catalogue: its
//   news, CIRCLE closes it; the room items' group, DOWN to the new item,
//   CIRCLE asks whether to buy it, CIRCLE buys it; CROSS to the groups,
//   CROSS and yes to leave, and the hub saves.
// The test reads the save afterwards: the points less the price, one in
// stock, the new mark and the news gone.
//
// Heavy (the disc's generation and two runs of the whole program, one after
// the other): it runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/CatalogueGoods.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveUnlocks.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadToHub;
using koru2::testing::NewGameToHub;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteSystemSave;

constexpr const char* kGoldenFolder = "tests/game/hub/fixtures/koru2Catalogue";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";

// The good bought: the second floor item (category 0, candidate 1), the
// second row of the room items' first column.
constexpr int32_t kCategory = 0;
constexpr int32_t kCandidate = 1;
constexpr uint32_t kPoints = 2000;
constexpr int32_t kNewsFlagByte = 5;

// The first run: a new game; the hub stands by frame 1030.
constexpr const char* kNewGameFrames = "1100";

// The second run: START at the title, CIRCLE on LOAD; the hub stands by
// frame 600. DOWN three times to the catalogue, CIRCLE, CIRCLE for yes; the
// news stands by frame 1050: CIRCLE. The groups: DOWN twice to the room
// items, CIRCLE; the list stands by frame 1200: DOWN to the new item,
// CIRCLE; the question: CIRCLE buys. CROSS to the groups, CROSS, CIRCLE for
// yes; the hub stands again by frame 1600.
std::string ShopPadScript() {
  std::string script = LoadToHub();
  for (unsigned int k = 0; k < 3; ++k) script += padPress(650 + 10 * k, "DOWN");
  return script + padPress(750, "CIRCLE", 2) + padPress(850, "CIRCLE", 2) + padPress(1080, "CIRCLE", 2) +
         padPress(1150, "DOWN") + padPress(1160, "DOWN") + padPress(1180, "CIRCLE", 2) + padPress(1260, "DOWN") +
         padPress(1300, "CIRCLE", 2) + padPress(1360, "CIRCLE", 2) + padPress(1420, "CROSS", 2) +
         padPress(1480, "CROSS", 2) + padPress(1540, "CIRCLE", 2);
}
constexpr const char* kShopFrames = "1700";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kListBlank = 2580;
constexpr unsigned int kConfirmBlank = 2680;
constexpr unsigned int kBoughtBlank = 2800;
const std::vector<GoldenFrame> kShopGoldens = {
    {kListBlank, "item_list.png"},
    {kConfirmBlank, "confirmation.png"},
    {kBoughtBlank, "bought.png"},
};

// The print's white; the new mark's orange; the good's picture, frame 1 of
// picture set 0 (its index's colour).
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kNewMark[3] = {208, 128, 32};
constexpr uint8_t kPicture[3] = {47, 127, 208};
// The second row's mark, left of the list; the picture above the panel;
// the panel's owned line.
constexpr int kMarkBox[4] = {8, 104, 24, 120};
constexpr int kPictureBox[4] = {340, 53, 392, 105};
constexpr int kOwnedBox[4] = {300, 200, 440, 218};

class Koru2CatalogueTest : public koru2::testing::WholeProgramTest {
 protected:
  ProgramRun Scripted(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                      const std::string& pad) {
    return scriptedRun(name, frames, goldens, pad, kDialogScript);
  }
};

// No row of the box holds a light run wider than a glyph cell: no text is
// printed over other text there.
void ExpectNoTextOverText(const Picture& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) EXPECT_LE(picture.LongestLightRun(y, x0, x1, 200), 12) << "row " << y;
}

TEST_F(Koru2CatalogueTest, APurchaseTakesThePointsStocksTheGoodClearsItsMarkAndTheHubSaves) {
  const std::string first = folder + "/new_game";
  runSideBySide(KORU2_PROGRAM, {Scripted("new_game", kNewGameFrames, {}, NewGameToHub())});
  ASSERT_NE(printed("new_game").find(kHubReady), std::string::npos) << printed("new_game");

  // The stick as the second run finds it.
  std::unique_ptr<CKruSaveData> before = ReadSystemSave(first);
  ASSERT_NE(before, nullptr);
  before->SetPoints(kPoints);
  const int32_t id = app::GetCatalogueSaveId(kCategory, kCandidate);
  ASSERT_FALSE(app::IsCatalogueOffered(*before, kCategory, kCandidate));
  OfferLayoutType(*before, id, 1);
  ASSERT_TRUE(app::IsCatalogueNew(*before, kCategory, kCandidate));
  ASSERT_NE(before->GetNewsFlag(), 0);
  ASSERT_EQ(app::GetCatalogueOwnedCount(*before, kCategory, kCandidate), 0);
  ASSERT_TRUE(WriteSystemSave(first, *before));
  const std::string shop = folder + "/shop";
  std::filesystem::create_directories(shop);
  std::filesystem::copy(first + "/ms", shop + "/ms", std::filesystem::copy_options::recursive);
  const auto saved = std::filesystem::last_write_time(shop + koru2::testing::kSystemSaveFile);

  runSideBySide(KORU2_PROGRAM, {Scripted("shop", kShopFrames, kShopGoldens, ShopPadScript())});
  expectGoldenFrames(shop, kGoldenFolder, kShopGoldens);
  const int32_t price = app::GetCataloguePrice(kCategory, kCandidate);
  ASSERT_GT(price, 0);
  ASSERT_LE(static_cast<uint32_t>(price), kPoints);
  {
    SCOPED_TRACE("the item list");
    const Picture picture = Captured(shop, kListBlank);
    // The new good's picture above the panel, its row's new mark; the
    // list's rows and the panel's lines are printed, none over another.
    EXPECT_GT(picture.Count(kPictureBox[0], kPictureBox[1], kPictureBox[2], kPictureBox[3], kPicture), 2000);
    EXPECT_GT(picture.Count(kMarkBox[0], kMarkBox[1], kMarkBox[2], kMarkBox[3], kNewMark), 50);
    EXPECT_GT(picture.Count(kOwnedBox[0], kOwnedBox[1], kOwnedBox[2], kOwnedBox[3], kWhite, 40), 40);
    EXPECT_GT(picture.Count(20, 80, 230, 130, kWhite, 40), 200);
    EXPECT_GT(picture.Count(280, 140, 460, 220, kWhite, 40), 150);
    ExpectNoTextOverText(picture, 20, 80, 230, 230);
    ExpectNoTextOverText(picture, 240, 140, 480, 230);
  }
  {
    SCOPED_TRACE("the confirmation");
    const Picture picture = Captured(shop, kConfirmBlank);
    // CIRCLE took the new mark off; the name and the question stand where
    // the panel's lines stood, and no owned line under them.
    EXPECT_EQ(picture.Count(kMarkBox[0], kMarkBox[1], kMarkBox[2], kMarkBox[3], kNewMark), 0);
    EXPECT_LT(picture.Count(kOwnedBox[0], kOwnedBox[1], kOwnedBox[2], kOwnedBox[3], kWhite, 40), 10);
    EXPECT_GT(picture.Count(280, 140, 460, 200, kWhite, 40), 150);
    ExpectNoTextOverText(picture, 240, 140, 480, 230);
  }
  {
    SCOPED_TRACE("bought");
    const Picture picture = Captured(shop, kBoughtBlank);
    // Browsing again: the picture, the panel's lines and the owned line.
    EXPECT_GT(picture.Count(kPictureBox[0], kPictureBox[1], kPictureBox[2], kPictureBox[3], kPicture), 2000);
    EXPECT_GT(picture.Count(kOwnedBox[0], kOwnedBox[1], kOwnedBox[2], kOwnedBox[3], kWhite, 40), 40);
    ExpectNoTextOverText(picture, 240, 140, 480, 230);
  }

  // Back in the hub, which saved: the points less the price, one in stock,
  // the good owned, its new mark and the news gone.
  const std::string out = printed("shop");
  const size_t hub = out.find(kHubReady);
  EXPECT_TRUE(hub != std::string::npos && out.find(kHubReady, hub + 1) != std::string::npos) << out;
  EXPECT_GT(std::filesystem::last_write_time(shop + koru2::testing::kSystemSaveFile), saved);
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(shop);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetPoints(), kPoints - static_cast<uint32_t>(price));
  EXPECT_EQ(app::GetCatalogueOwnedCount(*after, kCategory, kCandidate), 1);
  EXPECT_TRUE(app::IsCatalogueOwned(*after, kCategory, kCandidate));
  EXPECT_TRUE(app::IsCatalogueOffered(*after, kCategory, kCandidate));
  EXPECT_FALSE(app::IsCatalogueNew(*after, kCategory, kCandidate));
  EXPECT_EQ(after->GetFlagByte(kNewsFlagByte), 0);
  // Nothing else was bought.
  EXPECT_EQ(app::GetCatalogueOwnedCount(*after, kCategory, 0), app::GetCatalogueOwnedCount(*before, kCategory, 0));
}

}  // namespace
