// The catalogue scene run frame by frame on a disc without its files: the
// news once, the group menu and the leave question, the item list's columns
// and rows, and what CIRCLE does on a row by its state, the points and the
// stock; leaving asks the hub to save only after a change.
#include "game/hub/scenes/CatalogueScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CatalogueGoods.h"
#include "game/app/GamePool.h"
#include "game/app/save/SaveUnlocks.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CCatalogueScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CWindowBase.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CCatalogueScene;
using hub::GetCatalogueScene;

constexpr int32_t kNewsFlagByte = 5;
constexpr int32_t kRoomItemsGroup = 2;

class CatalogueSceneTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    LoadDataProgramTexts();
    NewGameSceneFixture::SetUp();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  static bool In(CCatalogueScene::Handler handler) {
    const CCatalogueScene* scene = GetCatalogueScene();
    return scene != nullptr && scene->handlerCount > 0 && scene->handlers[0] == handler &&
           scene->step == CCatalogueScene::kRun;
  }
  void Reach(CCatalogueScene::Handler handler, const char* name) {
    ASSERT_GE(FramesUntil([&] { return In(handler); }, 200), 0) << name;
  }
  // Entered, past the news when there is one, at the group menu.
  void ToGroups() {
    Enter(&CatalogueScene);
    ASSERT_GE(FramesUntil([] { return In(&CCatalogueScene::Intro) || In(&CCatalogueScene::GroupMenu); }, 200), 0);
    if (In(&CCatalogueScene::Intro)) {
      Frame({kPadCircle});
      Reach(&CCatalogueScene::GroupMenu, "the groups");
    }
  }
  // The item list of `group` from the group menu on its first row.
  void ToItems(int32_t group) {
    for (int32_t k = 0; k < group; ++k) Frame({kPadDown});
    Frame();
    Frame({kPadCircle});
    Reach(&CCatalogueScene::ItemList, "the item list");
  }
  // The group menu, CROSS, and the leave question answered yes.
  void Leave() {
    Frame({kPadCross});
    Reach(&CCatalogueScene::QuitConfirm, "the leave question");
    Frame({kPadCircle});
    ASSERT_GE(FramesUntil([&] { return record.function == &MyRoomScene; }, 100), 0);
    EXPECT_EQ(GetCatalogueScene(), nullptr);
  }
  static const ui::CUiListMenu* Column(int32_t column) { return ui::CUiContext::GetWindowList(0, column); }
  // The cursor of the item list's current column on `row`, as the pad
  // would leave it.
  void Select(int32_t row) {
    const_cast<ui::CUiListMenu*>(Column(ui::CUiContext::GetWindowColumn(0)))->SetSelected(row);
    Frame();
  }
};

TEST_F(CatalogueSceneTest, ASceneObjectThePoolCannotHoldSendsTheRecordBackToTheHub) {
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Enter(&CatalogueScene);
  Frame();
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(record.function, &MyRoomScene) << "not waiting for ever on a full pool";
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(GetCatalogueScene(), nullptr);
}

TEST_F(CatalogueSceneTest, TheNewsShowsOnceAndLeavingUnchangedAsksNoSave) {
  Save().SetFlagByte(kNewsFlagByte, 1);
  Enter(&CatalogueScene);
  Reach(&CCatalogueScene::Intro, "the news");
  EXPECT_EQ(LineCount(), 2);
  EXPECT_EQ(Save().GetFlagByte(kNewsFlagByte), 0) << "cleared as it shows";
  // CROSS does not close it.
  Frame({kPadCross});
  Frame();
  EXPECT_TRUE(In(&CCatalogueScene::Intro));
  Frame({kPadCircle});
  Reach(&CCatalogueScene::GroupMenu, "the groups");
  EXPECT_EQ(LineCount(), 4);
  // CROSS asks to leave; CROSS there stays and the groups come back.
  Frame({kPadCross});
  Reach(&CCatalogueScene::QuitConfirm, "the leave question");
  EXPECT_EQ(LineCount(), 1);
  Frame({kPadCross});
  Reach(&CCatalogueScene::GroupMenu, "the groups again");
  Leave();
  EXPECT_FALSE(GetGameData().GetSaveRequest());
}

TEST_F(CatalogueSceneTest, EachCategoryOfTheGroupIsAColumnOfItsListedGoods) {
  const int32_t id = app::GetCatalogueSaveId(1, 3);
  OfferRoomItem(Save(), id, 1);
  ToGroups();
  ToItems(kRoomItemsGroup);
  ASSERT_EQ(ui::CUiContext::GetWindowColumnCount(0), 3);
  const int32_t rows[] = {14, 51, 49};
  for (int32_t column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    const ui::CUiListMenu* list = Column(column);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), rows[column]);
    EXPECT_NE(list->GetTitle(), nullptr);
    for (int32_t row = 0; row < list->GetCount(); ++row) {
      const ui::UiListItem& item = *list->GetItem(row);
      const bool offered = app::IsCatalogueOffered(Save(), column, item.value);
      const std::string text = item.text;
      // An offered good's name and price; another's placeholder, refused.
      EXPECT_EQ(text.find(std::to_string(app::GetCataloguePrice(column, item.value))) != std::string::npos, offered)
          << row << " " << text;
      EXPECT_EQ(item.decideAllowed, offered ? 1 : 0) << row;
      EXPECT_EQ(item.decideReacts, 0) << "the scene answers CIRCLE itself";
      EXPECT_EQ((item.flags & Window::kIconHighlight) != 0, app::IsCatalogueNew(Save(), column, item.value)) << row;
    }
  }
  EXPECT_NE(Column(1)->GetItem(3)->flags & Window::kIconHighlight, 0u) << "the offer's new mark";
  Frame({kPadCross});
  Reach(&CCatalogueScene::GroupMenu, "the groups");
  Leave();
}

TEST_F(CatalogueSceneTest, AModuleColumnStaysEmptyWhileItsSingerIsLocked) {
  for (int32_t singer = 0; singer < 9; ++singer) Save().SetUnlockA(UnlockKind::kSingers, singer, singer == 2 ? 1 : 0);
  ToGroups();
  ToItems(0);
  ASSERT_EQ(ui::CUiContext::GetWindowColumnCount(0), 9);
  for (int32_t column = 0; column < 9; ++column) {
    const int32_t category = 6 + column;
    int32_t listed = 0;
    for (int32_t n = 0; n < app::GetCatalogueCandidateCount(category); ++n) {
      listed += app::GetCataloguePrice(category, n) > 0 ? 1 : 0;
    }
    // Singer 0's column always; singer 2's (category 8) by its bit.
    EXPECT_EQ(Column(column)->GetCount(), column == 0 || column == 2 ? listed : 0) << column;
  }
  Frame({kPadCross});
  Reach(&CCatalogueScene::GroupMenu, "the groups");
  Leave();
}

TEST_F(CatalogueSceneTest, ThePanelShowsTheOwnedCountInTheAlertColourOnceSoldOut) {
  // Floor item 1 offered, 3 known only, 5 neither.
  OfferLayoutType(Save(), 1, 1);
  Save().SetUnlockC(UnlockKind::kLayoutTypes, 3, 1);
  ToGroups();
  ToItems(kRoomItemsGroup);
  CCatalogueScene& scene = *GetCatalogueScene();
  const std::string noCount = hub::GetHubText(hub::kTextCatalogueNoCount);
  const std::string unknown = hub::GetHubText(hub::kTextCatalogueUnknown);
  const struct {
    int32_t row, owned;
    std::string firstLine, ownedLine;
    bool alert;
  } cases[] = {
      {1, 0, "Room item A 02", "Owned 0 / 9", false},
      {1, 8, "Room item A 02", "Owned 8 / 9", false},
      {1, 9, "Room item A 02", "Owned 9 / 9", true},
      {3, 0, "Room item A 04", noCount, false},
      {5, 0, unknown, noCount, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ownedLine);
    Save().AddOwnedCount(UnlockKind::kLayoutTypes, c.row,
                         c.owned - Save().GetOwnedCount(UnlockKind::kLayoutTypes, c.row));
    ScreenPrintClear();
    hub::BuildCatalogueItem(0, c.row, scene.item);
    scene.DrawInfo(0, c.row);
    // The lines by their rows; an empty description line is not printed.
    const ScreenPrintLine* first = nullptr;
    const ScreenPrintLine* owned = nullptr;
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) {
      const ScreenPrintLine& line = ScreenPrintGetEntries()[i];
      if (line.y == 150) first = &line;
      if (line.y == 208) owned = &line;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(first->text, c.firstLine);
    EXPECT_EQ(owned->text, c.ownedLine);
    // Centred on the panel: six pixels a byte.
    EXPECT_EQ(owned->x, 366 - 3 * static_cast<int32_t>(c.ownedLine.size()));
    EXPECT_FLOAT_EQ(owned->colour[1], c.alert ? hub::kCatalogueAlertColour[1] : 1.0f);
  }
  ScreenPrintClear();
  Frame({kPadCross});
  Reach(&CCatalogueScene::GroupMenu, "the groups");
  Leave();
}

TEST_F(CatalogueSceneTest, CircleOnARowRefusesBuysOrAsksByTheStockAndThePoints) {
  // Floor items 1 to 4 offered with their new marks, 4 sold out; 5 not
  // offered.
  for (int32_t candidate = 1; candidate <= 4; ++candidate) OfferLayoutType(Save(), candidate, 1);
  Save().AddOwnedCount(UnlockKind::kLayoutTypes, 4, app::kCatalogueStockLimit);
  ASSERT_FALSE(app::IsCatalogueOffered(Save(), 0, 5));
  ToGroups();
  ToItems(kRoomItemsGroup);
  CCatalogueScene& scene = *GetCatalogueScene();
  const struct {
    int32_t row;
    int64_t points;  // relative to the row's price
    int32_t mode;    // after CIRCLE
    bool markCleared;
  } cases[] = {
      {5, 0, hub::kCatalogueBrowsing, false},       // not offered: refused at once
      {1, -1, hub::kCatalogueShortOfPoints, true},  // short by one: refused, mark gone
      {4, 0, hub::kCatalogueSoldOut, true},         // nine owned
      {3, 0, hub::kCatalogueConfirm, true},         // exactly the price: asked
      {2, 1, hub::kCatalogueConfirm, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Save().SetPoints(static_cast<uint32_t>(app::GetCataloguePrice(0, c.row) + c.points));
    Select(c.row);
    const uint32_t points = Save().GetPoints();
    const int32_t owned = app::GetCatalogueOwnedCount(Save(), 0, c.row);
    Frame({kPadCircle});
    EXPECT_EQ(scene.purchaseMode, c.mode);
    EXPECT_EQ(app::IsCatalogueNew(Save(), 0, c.row), !c.markCleared && c.row != 5);
    EXPECT_EQ((Column(0)->GetItem(c.row)->flags & Window::kIconHighlight) == 0, c.markCleared || c.row == 5);
    // The refused row changed nothing; every mark cleared since is a change.
    EXPECT_EQ(scene.changed, c.markCleared ? 1 : 0);
    if (c.mode == hub::kCatalogueConfirm) {
      Frame({kPadCross});
      EXPECT_EQ(scene.purchaseMode, hub::kCatalogueBrowsing);
    } else if (c.mode != hub::kCatalogueBrowsing) {
      // The message stays a second, then browsing again.
      const int32_t frames = FramesUntil([&] { return scene.purchaseMode == hub::kCatalogueBrowsing; }, 40);
      EXPECT_GE(frames, 29);
      EXPECT_LE(frames, 31);
    }
    EXPECT_EQ(Save().GetPoints(), points);
    EXPECT_EQ(app::GetCatalogueOwnedCount(Save(), 0, c.row), owned);
  }
  // Row 2's question: CIRCLE buys with exactly the price.
  Save().SetPoints(static_cast<uint32_t>(app::GetCataloguePrice(0, 2)));
  Select(2);
  Frame({kPadCircle});
  ASSERT_EQ(scene.purchaseMode, hub::kCatalogueConfirm);
  Frame({kPadCircle});
  EXPECT_EQ(scene.purchaseMode, hub::kCatalogueBrowsing);
  EXPECT_EQ(Save().GetPoints(), 0u);
  EXPECT_EQ(app::GetCatalogueOwnedCount(Save(), 0, 2), 1);
  Frame({kPadCross});
  Reach(&CCatalogueScene::GroupMenu, "the groups");
  Leave();
  EXPECT_TRUE(GetGameData().GetSaveRequest());
}

}  // namespace
