// The room's banner contexts: their message rows, and the banner they fill
// (on a disc with the banner's generated sets), also while the MP3 theater
// owns it.
#include "game/room/support/RoomBanner.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/room/core/CKruVRSequence.h"
#include "game/ui/CUiNoticeBanner.h"
#include "tests/game/ui/UiDiscFixture.h"

namespace LumisongRoom {
namespace {

// Widens the int8_t ids to int so that a row compares directly with the plain lists in the cases.
std::vector<int> Messages(int32_t context) {
  std::vector<int> out;
  for (int8_t id : GetBannerContextMessages(context)) out.push_back(id);
  return out;
}

// Contexts 0 to 15 have rows; 16 and -1 lie just outside and must give an empty row rather than
// read past the table.
TEST(RoomBannerContexts, EachContextQueuesItsRowInOrder) {
  const struct {
    int32_t context;
    std::vector<int> messages;
  } cases[] = {
      {0, {37, 24, 2, 11, 64}},
      {1, {41, 2, 11}},
      {2, {41, 88, 2, 11}},
      {3, {2, 13}},
      {4, {3}},
      {5, {54, 14, 2, 11}},
      {6, {54, 44, 14, 2, 11}},
      {7, {54, 2, 11}},
      {8, {51, 88, 2, 11}},
      {9, {52, 25, 11, 68}},
      {10, {41, 2, 11}},
      {11, {41, 2, 11}},
      {12, {41, 37, 24, 2, 11, 64}},
      {13, {41, 88, 37, 24, 2, 11, 64}},
      {14, {41, 88, 2, 11}},
      {15, {13}},
      {16, {}},
      {-1, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Messages(c.context), c.messages) << c.context;
}

class RoomBannerTest : public ui_test::UiDiscFixture {
 protected:
  void SetUp() override {
    UiDiscFixture::SetUp();
    // The disc has to exist before Init, which loads the banner from it.
    MakeDisc({25, 27});
    ASSERT_EQ(banner.Init(), 1);
  }
  // The shared banner that the context functions fill, not a copy, so its count and state show
  // what they did.
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
};

TEST_F(RoomBannerTest, AContextRefillsTheBannerAndSlidesItInWhenAsked) {
  // Context 13 has seven messages. Without the slide flag the banner is filled but stays ready.
  SetBannerContext(13, false);  // no room: no current menu
  EXPECT_EQ(banner.GetCount(), 7);
  EXPECT_EQ(banner.GetState(), ui::kBannerReady);
  ApplyBannerContext(4, true, kMenuMain);
  EXPECT_EQ(banner.GetCount(), 1);
  EXPECT_EQ(banner.GetState(), ui::kBannerSlidingIn);
  // Context 16 has no row, yet it is still applied: the one message of context 4 is cleared and
  // the count drops to 0.
  ApplyBannerContext(16, false, kMenuSleepTimer);
  EXPECT_EQ(banner.GetCount(), 0);
}

TEST_F(RoomBannerTest, UnderTheMp3TheaterTheRowStaysAndOnlyTheSlideRuns) {
  ApplyBannerContext(0, false, kMenuLayoutChange);
  ASSERT_EQ(banner.GetCount(), 5);
  // Context 4 would leave one message, so a count still at 5 shows that the theater's banner was
  // not refilled.
  ApplyBannerContext(4, false, kMenuMp3Theater);
  EXPECT_EQ(banner.GetCount(), 5);
  EXPECT_EQ(banner.GetState(), ui::kBannerReady);
  ApplyBannerContext(4, true, kMenuMp3Theater);
  EXPECT_EQ(banner.GetCount(), 5);
  EXPECT_EQ(banner.GetState(), ui::kBannerSlidingIn);
}

}  // namespace
}  // namespace LumisongRoom
