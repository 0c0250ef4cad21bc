// The hub's operations on the singers the module states dress: either
// singer's files from a module (the selection block, the room's module of
// the first singer's character, an extra module's body and head from its
// package and its motions from the disc), and both singers placed for and
// moved between the two layouts of the room view.
#include <gtest/gtest.h>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveRecords.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/hub/core/HubRoomFixture.h"

namespace MyRoom::test {
namespace {

constexpr int32_t kQeli = 0;
constexpr int32_t kYex = 1;

class HubModuleSingersOpsTest : public HubRoomTest {
 protected:
  void SetUp() override {
    HubRoomTest::SetUp();
    room->save = &GetGameData().GetSaveData();
    room->singer = &first;
    room->secondSinger = new stage::CKruPvChara();  // the hub's to delete
  }
  void TearDown() override {
    room->singer = nullptr;
    HubRoomTest::TearDown();
  }
  CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  static Gap::Math::igMatrix44f At(float x) {
    Gap::Math::igMatrix44f m;
    Gap::Math::igMatrix44f::makeIdentity(m);
    Gap::Math::igMatrix44f::setTranslation(m, Gap::Math::igVec3f(x, 0.0f, 0.0f));
    return m;
  }

  stage::CKruPvChara first;
};

TEST_F(HubModuleSingersOpsTest, EitherSingersFilesComeFromItsModuleAndOnlyTheFirstIsTheRooms) {
  SingerFiles files{};
  const int32_t qeliRoom = Save().GetRoomModule(kQeli);
  const int32_t yexRoom = Save().GetRoomModule(kYex);

  room->SetSingerFiles(46, true, nullptr);
  ASSERT_TRUE(GetBuiltInSingerFiles(46, files));
  EXPECT_EQ(Save().GetFirstSelectionId(), 46);
  EXPECT_EQ(first.GetBodyActorId(), files.body);
  EXPECT_EQ(first.GetHeadActorId(), files.head);
  EXPECT_EQ(Save().GetRoomModule(kQeli), 46) << "the first singer's character keeps it";

  room->SetSingerFiles(61, false, nullptr);
  ASSERT_TRUE(GetBuiltInSingerFiles(61, files));
  EXPECT_EQ(Save().GetSecondSelectionId(), 61);
  EXPECT_EQ(room->secondSinger->GetBodyActorId(), files.body);
  EXPECT_EQ(Save().GetFirstSelectionId(), 46);
  EXPECT_EQ(Save().GetRoomModule(kYex), yexRoom) << "the second singer's modules are not the room's";
  EXPECT_NE(qeliRoom, 46);

  // An extra module: its entry goes with it; the body and head come from
  // the package, the hub's motions of its character from the disc.
  SaveEntry entry;
  entry.Reset();
  entry.contentId = 5;
  room->SetSingerFiles(111, false, &entry);
  EXPECT_EQ(Save().GetSecondSelectionId(), 111);
  EXPECT_EQ(Save().GetSecondSelectionEntry().contentId, 5);
  EXPECT_TRUE(room->secondSinger->IsActorFromExtra());
  EXPECT_TRUE(room->secondSinger->GetHead().IsActorFromExtra());
  EXPECT_FALSE(room->secondSinger->IsMotionsFromExtra());
  EXPECT_FALSE(room->secondSinger->GetHead().IsMotionsFromExtra());
  EXPECT_FALSE(first.IsActorFromExtra());

  // A built-in module again: back to the disc, the extra entry kept.
  room->SetSingerFiles(75, false, nullptr);
  EXPECT_EQ(Save().GetSecondSelectionId(), 75);
  EXPECT_FALSE(room->secondSinger->IsActorFromExtra());
  EXPECT_EQ(Save().GetSecondSelectionEntry().contentId, 5);
}

TEST_F(HubModuleSingersOpsTest, TheSingersStandAndMoveBetweenTheTwoLayouts) {
  room->view.base = At(0.0f);
  room->view.main = At(-3.0f);
  room->view.sub = At(3.0f);
  // Layout 1 (the first singer dressed): the first at base, the second at
  // sub; layout 0: the first at main, the second at base.
  room->SetSingerPositions(1);
  EXPECT_FLOAT_EQ(first.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(room->secondSinger->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(room->view.GetBase()(3, 0), 0.0f);

  SingerMove move{};
  room->StartSingerMove(move, 0);
  ModeRecord frame{};
  frame.frameTime = 0.1f;
  EXPECT_FALSE(room->UpdateSingerMove(move, frame));
  EXPECT_NEAR(first.GetPosition().x, -1.5f, 1e-5f) << "half way after 0.1 s of 0.2 s";
  EXPECT_NEAR(room->secondSinger->GetPosition().x, 1.5f, 1e-5f);
  EXPECT_TRUE(room->UpdateSingerMove(move, frame));
  EXPECT_FLOAT_EQ(first.GetPosition().x, -3.0f);
  EXPECT_FLOAT_EQ(room->secondSinger->GetPosition().x, 0.0f);

  // And back: both where they started.
  room->StartSingerMove(move, 1);
  frame.frameTime = 1.0f;
  EXPECT_TRUE(room->UpdateSingerMove(move, frame));
  EXPECT_FLOAT_EQ(first.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(room->secondSinger->GetPosition().x, 3.0f);
}

}  // namespace
}  // namespace MyRoom::test
