// The present scene in the room on the generated disc, driven by the pad:
// an obtained item with none in stock cannot be given; a favourite gift
// adds 20 affinity, one present, leaves the stock and goes on show in the
// present place of its kind, and a second favourite of the same kind takes
// that place; a plain gift adds 15 and shows nothing; the leave question
// returns to the main menu; a gift the loader found missing is not given
// and its notice is cleared once told; an extra-content item on the memory
// stick is chosen through the extra-item window, a favourite asked by its
// name, and given up when its package holds no model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/save/SaveUnlocks.h"
#include "game/room/activities/CKruVRPresent.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/layout/PresentPlaces.h"
#include "game/ui/CUiContext.h"
#include "tests/game/room/core/RoomBaseFixture.h"
#include "tools/discgen/KruDlcPackage.h"

namespace {

using namespace LumisongRoom;

constexpr int32_t kWallKind = 3;

class PresentScene : public room_test::RoomBaseFixture {
 protected:
  void SetUp() override {
    RoomBaseFixture::SetUp();
    CKruSaveData& save = GetGameData().GetSaveData();
    // Singer 0's favourites 13 and 34 and a plain wall item 20 in stock;
    // its second-list item 2 obtained but all given away.
    for (int32_t index : {2, 13, 20, 34}) UnlockSecondRoomItem(save, index, 1);
    for (int32_t index : {13, 20, 34}) save.AddOwnedCount(UnlockKind::kSecondRoomItems, index, 1);
  }
  CKruVRPresent& Present() { return *static_cast<CKruVRPresent*>(Room()->rootTask->menuTasks[kMenuPresent]); }
  // The present scene faded in with its item list open.
  void EnterPresents() {
    EnterRoom();
    RequestMenu(kMenuPresent);
    ASSERT_TRUE(RunUntil([&] { return GetCurrentMenu() == kMenuPresent && IsRoomIdle(); }));
    Settle();
  }
  // No window animates and no state waits to open.
  bool Settled() {
    CKruVRPresent& present = Present();
    const int32_t focused = ui::CUiContext::GetFocusedWindowState();
    const int32_t window = present.itemList.GetCurrentWindow();
    return present.IsInitialized() && present.nextState == CKruVRPresent::kStateNone && present.stateClosing == 0 &&
           focused != ui::kWindowOpening && focused != ui::kWindowClosing && !present.itemList.IsClosing() &&
           (window == kLayoutNoWindow || !ui::CUiContext::IsWindowAnimating(window)) && !present.message.IsAnimating();
  }
  // Frames until the scene is settled, and one more in which it runs so.
  void Settle() {
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    Frame();
  }
  // `button` pressed once (the list moves on the pad's repeats, which a
  // press starts with), then the scene settled.
  void Press(int32_t button) {
    GetPadState()->repeat = static_cast<int16_t>(1 << button);
    Frame(button);
    GetPadState()->repeat = 0;
    Settle();
  }
  void PressTimes(int32_t button, int32_t times) {
    for (int32_t i = 0; i < times; ++i) Press(button);
  }
  // From the type choice into the built-in items (its first row).
  void OpenItems() {
    ASSERT_EQ(Present().itemList.GetCurrentWindow(), kLayoutTypeSelect);
    Press(kPadCircle);
    ASSERT_EQ(Present().itemList.GetCurrentWindow(), kLayoutItemWindow);
  }
  // The list's cursor onto wall item `row` (into the items, R twice from
  // the first column, then DOWN).
  void MoveToWallItem(int32_t row) {
    if (Present().itemList.GetCurrentWindow() == kLayoutTypeSelect) OpenItems();
    if (Present().itemKind != kWallKind) PressTimes(kPadR, 2);
    ASSERT_EQ(Present().itemKind, kWallKind);
    PressTimes(kPadDown, row - Present().itemIndex);
    ASSERT_EQ(Present().itemIndex, row);
  }
  // Wall item `row` chosen and confirmed.
  void GiveWallItem(int32_t row) {
    MoveToWallItem(row);
    Press(kPadCircle);
    ASSERT_EQ(Present().state, CKruVRPresent::kStateConfirm);
    Press(kPadCircle);
    // The give state waits for a favourite's model.
    ASSERT_TRUE(RunUntil([&] { return Present().state != CKruVRPresent::kStateGive; }));
    Settle();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  static int32_t Stock(int32_t index) { return Save().GetOwnedCount(UnlockKind::kSecondRoomItems, index); }
};

TEST_F(PresentScene, FavouritesGoOnShowInTheirPlaceOneAfterTheOtherAndTheSaveKeepsEachGift) {
  EnterPresents();
  CKruVRPresent& present = Present();
  ASSERT_EQ(present.state, CKruVRPresent::kStateChoose);
  const int32_t affinity = Save().GetAffection(0);
  // Item 2 was obtained, but none is left: CIRCLE gives nothing.
  MoveToWallItem(2);
  Press(kPadCircle);
  EXPECT_EQ(present.state, CKruVRPresent::kStateChoose);

  GiveWallItem(13);
  ASSERT_EQ(present.state, CKruVRPresent::kStateReaction);
  EXPECT_EQ(present.reaction, kReactionFavourite);
  EXPECT_EQ(Save().GetAffection(0), affinity + 20);
  EXPECT_EQ(Save().GetSingerCounter(0), 1);
  EXPECT_EQ(Stock(13), 0);
  Press(kPadCircle);
  ASSERT_EQ(present.state, CKruVRPresent::kStateShown);
  tagDerivedItemInfo& shown = Base().GetRoomStageBlock().items[kPresentSlotBase + kWallKind];
  EXPECT_EQ(shown.itemId, 13);
  EXPECT_EQ(shown.kindWord, 4);
  EXPECT_TRUE(shown.model.GetNode());
  EXPECT_EQ(shown.visible, 1);
  const PresentPlace& place = GetPresentPlace(kWallKind);
  EXPECT_FLOAT_EQ(shown.model.GetPosition().x, place.position.x);
  EXPECT_FLOAT_EQ(shown.model.GetPosition().z, place.position.z);
  const SaveRoomSlot* slot = Save().GetRoomSlot(0, kPresentSlotBase + kWallKind);
  EXPECT_EQ(slot->first, kWallKind);
  EXPECT_EQ(slot->second, 13);
  // The pleased singer's head effect goes with the shown gift.
  const int32_t effect = present.effectHandle;
  ASSERT_NE(effect, -1);
  EXPECT_TRUE(GetObjectPool().IsShown(CKruVRPresent::kJoyEffectGroup, effect & 0xFFFF));
  Press(kPadCircle);
  EXPECT_EQ(present.effectHandle, -1);
  EXPECT_FALSE(GetObjectPool().IsShown(CKruVRPresent::kJoyEffectGroup, effect & 0xFFFF));
  ASSERT_EQ(present.state, CKruVRPresent::kStateChoose);
  // The list opens again from its start: the type choice, then the first
  // item of the first kind.
  OpenItems();
  EXPECT_EQ(present.itemKind, 1);
  EXPECT_EQ(present.itemIndex, 0);

  // A plain gift: 15, and nothing changes on show.
  GiveWallItem(20);
  EXPECT_EQ(present.reaction, kReactionPlain);
  EXPECT_EQ(Save().GetAffection(0), affinity + 35);
  Press(kPadCircle);
  ASSERT_EQ(present.state, CKruVRPresent::kStateChoose);
  EXPECT_EQ(shown.itemId, 13);

  // The second favourite of the kind takes the place.
  GiveWallItem(34);
  EXPECT_EQ(Save().GetAffection(0), std::min(affinity + 55, 100));
  EXPECT_EQ(Save().GetSingerCounter(0), 3);
  Press(kPadCircle);
  ASSERT_EQ(present.state, CKruVRPresent::kStateShown);
  EXPECT_EQ(shown.itemId, 34);
  EXPECT_TRUE(shown.model.GetNode());
  EXPECT_EQ(Save().GetRoomSlot(0, kPresentSlotBase + kWallKind)->second, 34);
  Press(kPadCircle);

  // CROSS, then yes: back to the main menu.
  Press(kPadCross);
  ASSERT_EQ(present.state, CKruVRPresent::kStateLeave);
  Frame(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return GetCurrentMenu() == kMenuMain; }));
}

TEST_F(PresentScene, NoAnswersTheConfirmQuestionBackToTheListWithNothingGiven) {
  EnterPresents();
  CKruVRPresent& present = Present();
  const int32_t affinity = Save().GetAffection(0);
  MoveToWallItem(13);
  Press(kPadCircle);
  ASSERT_EQ(present.state, CKruVRPresent::kStateConfirm);
  Press(kPadCross);
  EXPECT_EQ(present.state, CKruVRPresent::kStateChoose);
  EXPECT_EQ(present.reaction, kReactionNone);
  EXPECT_EQ(Save().GetAffection(0), affinity);
  EXPECT_EQ(Stock(13), 1);
  EXPECT_TRUE(Base().GetRoomStageBlock().items[kPresentSlotBase + kWallKind].IsEmpty());
  // The leave question answered no stays in the scene.
  Press(kPadCross);
  ASSERT_EQ(present.state, CKruVRPresent::kStateLeave);
  Press(kPadCross);
  EXPECT_EQ(present.state, CKruVRPresent::kStateChoose);
  EXPECT_EQ(GetCurrentMenu(), kMenuPresent);
}

TEST_F(PresentScene, AGiftTheLoaderFoundMissingTellsThePlayerAndGivesNothing) {
  EnterPresents();
  CKruVRPresent& present = Present();
  const int32_t affinity = Save().GetAffection(0);
  // An extra-content favourite whose file the loader did not find.
  present.ClosePresentState(true);
  present.itemKind = kWallKind;
  present.itemIndex = 0;
  present.extra = 1;
  present.reaction = kReactionFavourite;
  SetRoomNotice2(true);
  present.SetPresentState(CKruVRPresent::kStateGive);
  Settle();
  ASSERT_EQ(present.state, CKruVRPresent::kStateMissing);
  EXPECT_EQ(Save().GetAffection(0), affinity);
  EXPECT_EQ(Save().GetSingerCounter(0), 0);
  EXPECT_TRUE(GetRoomNotice2());
  Press(kPadCircle);
  EXPECT_EQ(present.state, CKruVRPresent::kStateChoose);
  EXPECT_FALSE(GetRoomNotice2());
}

TEST_F(PresentScene, AnExtraContentItemIsChosenFromTheExtraItemWindowByItsNameAndAMissingModelGivesNothing) {
  // One extra wall item on the memory stick (category 7, the third page).
  constexpr int32_t kExtraWallCategory = 7;
  std::vector<discgen::DlcEntry> entries{
      {"check", std::string(1, CDlcCatalogue::GetLetter(kExtraWallCategory)) + "\n4"}, {"name", "stick lamp"}};
  for (int32_t entry = 2; entry < CDlcCatalogue::GetEntryCount(kExtraWallCategory); ++entry)
    entries.push_back({"value" + std::to_string(entry), std::to_string(entry) + ".5"});
  std::string message;
  ASSERT_TRUE(discgen::writeDlcPackage(devices->host("ms0"), kExtraWallCategory, 4, entries, message)) << message;

  EnterPresents();
  CKruVRPresent& present = Present();
  const int32_t affinity = Save().GetAffection(0);
  ASSERT_EQ(present.itemList.GetCurrentWindow(), kLayoutTypeSelect);
  // The type choice's second row: the wait for the list, then the items.
  Press(kPadDown);
  Frame(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return present.itemList.GetCurrentWindow() == kLayoutExItemWindow && Settled(); }));
  Frame();
  EXPECT_EQ(present.extra, 1);
  EXPECT_EQ(present.itemKind, kWallKind);
  EXPECT_EQ(present.itemIndex, 0);
  Press(kPadCircle);
  ASSERT_EQ(present.state, CKruVRPresent::kStateConfirm);
  EXPECT_EQ(present.reaction, kReactionFavourite);
  EXPECT_STREQ(present.itemName, "stick lamp");
  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return Present().state != CKruVRPresent::kStateGive; }));
  Settle();
  // The package names no model the loader can read: the player is told
  // and nothing is given.
  ASSERT_EQ(present.state, CKruVRPresent::kStateMissing);
  EXPECT_EQ(Save().GetAffection(0), affinity);
  EXPECT_EQ(Save().GetSingerCounter(0), 0);
  EXPECT_FALSE(Base().GetRoomStageBlock().items[kPresentSlotBase + kWallKind].model.GetNode());
  Press(kPadCircle);
  EXPECT_EQ(present.state, CKruVRPresent::kStateChoose);
  EXPECT_FALSE(GetRoomNotice2());
}

}  // namespace
