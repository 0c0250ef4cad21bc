// The reference bone of the generated singer, placed in the room.
#include <gtest/gtest.h>

#include "game/room/support/VRSingerQueries.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace LumisongRoom {
namespace {

class VRReferenceBone : public stage::testing::SingerTest {
 protected:
  void TearDown() override {
    // The singer is a member and would outlive the fixture's TearDown, so it is released first,
    // while what the fixture set up still stands.
    singer.Release();
    SingerTest::TearDown();
  }
  stage::CKruPvChara singer;
};

TEST_F(VRReferenceBone, TheHipFollowsTheCharactersPlaceAndNoCharacterGivesNothing) {
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  singer.SetPosition(8.0f, 0.0f, -4.0f);
  const Gap::Math::igVec3f eye(0.0f, 4.0f, 20.0f), aim(0.0f, 4.0f, 0.0f);
  Frame(singer, eye, aim, 0);
  Frame(singer, eye, aim, stage::testing::kSingerSecond / 30);
  Gap::Math::igVec3f hip(0.0f, 0.0f, 0.0f);
  ASSERT_TRUE(GetReferenceBonePosition(&singer, hip));
  // A hip that ignored the character's place would sit near the origin, about 8 off in x; the
  // tolerance of 1 leaves room for the pose.
  EXPECT_NEAR(hip.x, 8.0f, 1.0f);
  EXPECT_NEAR(hip.z, -4.0f, 1.0f);
  EXPECT_GT(hip.y, 2.0f) << "a hip about half a singer's height up";
  // The 7s are a marker: without a character the query returns false and must not write its
  // output.
  Gap::Math::igVec3f untouched(7.0f, 7.0f, 7.0f);
  EXPECT_FALSE(GetReferenceBonePosition(nullptr, untouched));
  EXPECT_EQ(untouched.x, 7.0f);
}

}  // namespace
}  // namespace LumisongRoom
