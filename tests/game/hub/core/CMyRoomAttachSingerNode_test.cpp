// The hub's singers and their extra node, the ground shadow in render layer
// 3: the flag the hub keeps decides whether showing a singer hangs it, the
// coloured background keeps it down, and a null singer means the first.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CGameData.h"
#include "game/hub/core/CMyRoom.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace MyRoom {
namespace {

class HubSingerNodeTest : public stage::testing::SingerTest {
 protected:
  void SetUp() override {
    SingerTest::SetUp();
    GetGameData().Reset();
    ASSERT_NE(LoadGenerated(first), nullptr);
    ASSERT_NE(LoadGenerated(second), nullptr);
    room = std::make_unique<CMyRoom>();
    room->singer = &first;
  }
  void TearDown() override {
    // The second singer is the test's, not the hub's to free.
    room->secondSinger = nullptr;
    room.reset();
    first.Release();
    second.Release();
    GetGameData().SetColoredBackground(false);
    SingerTest::TearDown();
  }

  stage::CKruPvChara first;
  stage::CKruPvChara second;
  std::unique_ptr<CMyRoom> room;
};

TEST_F(HubSingerNodeTest, TheFlagDecidesWhetherAShownSingerHangsItsShadow) {
  EXPECT_EQ(room->attachSingerNode, 1) << "attached from construction";
  room->ShowRoom(true, false, false, true, false, false);
  EXPECT_TRUE(first.IsShadowAttached());

  // The top menu takes it down; showing the room again keeps it down.
  room->AttachSingerNode(false);
  EXPECT_EQ(room->attachSingerNode, 0);
  EXPECT_FALSE(first.IsShadowAttached());
  room->ShowRoom(true, false, false, true, false, false);
  EXPECT_TRUE(first.IsVisible());
  EXPECT_FALSE(first.IsShadowAttached());

  // Hiding the singer takes it down whatever the flag; the module states
  // hang it again, and a later show keeps it.
  room->AttachSingerNode(true);
  EXPECT_TRUE(first.IsShadowAttached());
  room->ShowRoom(false, false, false, true, false, false);
  EXPECT_FALSE(first.IsShadowAttached());
  room->ShowRoom(true, false, false, true, false, false);
  EXPECT_TRUE(first.IsShadowAttached());
  room->AttachSingerNode(true);
  EXPECT_TRUE(first.IsShadowAttached()) << "a second attach changes nothing";
}

TEST_F(HubSingerNodeTest, TheNamedSingerAloneChangesAndTheSecondFollowsTheFlagWhenShown) {
  room->secondSinger = &second;
  room->ShowRoom(true, false, false, true, true, false);
  ASSERT_TRUE(first.IsShadowAttached());
  ASSERT_TRUE(second.IsShadowAttached());

  room->AttachSingerNode(false, &second);
  EXPECT_FALSE(second.IsShadowAttached());
  EXPECT_TRUE(first.IsShadowAttached()) << "only the named singer";
  room->ShowRoom(true, false, false, false, true, false);
  EXPECT_FALSE(second.IsShadowAttached()) << "the flag holds for either singer";
  room->AttachSingerNode(true, &second);
  EXPECT_TRUE(second.IsShadowAttached());
}

TEST_F(HubSingerNodeTest, TheColouredBackgroundKeepsTheShadowDown) {
  room->AttachSingerNode(false);
  GetGameData().SetColoredBackground(true);
  room->AttachSingerNode(true);
  EXPECT_EQ(room->attachSingerNode, 1) << "the flag is stored all the same";
  EXPECT_FALSE(first.IsShadowAttached());
  room->ShowRoom(true, false, false, true, false, false);
  EXPECT_FALSE(first.IsShadowAttached());

  GetGameData().SetColoredBackground(false);
  room->ShowRoom(true, false, false, true, false, false);
  EXPECT_TRUE(first.IsShadowAttached());
  // With the background set again the next attach takes it down.
  GetGameData().SetColoredBackground(true);
  room->AttachSingerNode(true);
  EXPECT_FALSE(first.IsShadowAttached());
}

TEST_F(HubSingerNodeTest, NoSingerOnlyStoresTheFlag) {
  room->singer = nullptr;
  room->AttachSingerNode(false);
  EXPECT_EQ(room->attachSingerNode, 0);
  room->ShowRoom(true, false, false, true, true, false);
  EXPECT_FALSE(first.IsShadowAttached());
}

}  // namespace
}  // namespace MyRoom
