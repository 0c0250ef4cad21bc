#include "game/app/save/tagProfileCard.h"

#include <cstring>
#include <string>

#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using ProfileCard = save_test::SaveTest;

TEST_F(ProfileCard, InitMakesTheIdentityFromClockAndMac) {
  tagProfileCard card;
  std::memset(&card, 0xEE, sizeof card);
  card.Init();
  EXPECT_EQ(card.protectedFlag, 0);
  EXPECT_EQ(card.creationTime, save_test::kStartSeconds);
  EXPECT_EQ(0, std::memcmp(card.device, save_test::kMac, 6));
  EXPECT_EQ(card.device[6], 0);
  EXPECT_EQ(card.device[7], 0);
  EXPECT_NE(card.name[0], 0);
  EXPECT_EQ(card.firstChoice, 2);
  EXPECT_EQ(card.titleChoice, 0);
  EXPECT_EQ(card.singerChoice, 0);
  EXPECT_EQ(card.playTime, 0u);
  EXPECT_EQ(card.counterTotal, 0);
  // Padding is not a field: Clear leaves it.
  EXPECT_EQ(card.padding1[0], 0xEE);
  EXPECT_EQ(card.padding282[5], 0xEE);
  // Two consoles making their cards in the same second differ by the MAC.
  const uint8_t other[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x56};
  platform::wlan::setEtherAddr(other);
  tagProfileCard second;
  second.Init();
  EXPECT_EQ(second.creationTime, card.creationTime);
  EXPECT_NE(0, std::memcmp(second.device, card.device, 8));
}

TEST_F(ProfileCard, SettersBoundWhatTheyStore) {
  tagProfileCard card;
  std::memset(&card, 0, sizeof card);
  const std::string longText(80, 'y');
  card.SetName(longText.c_str());
  card.SetSongText(longText.c_str());
  card.SetComment(longText.c_str());
  card.SetMemo(longText.c_str());
  EXPECT_EQ(std::strlen(card.name), 30u);
  EXPECT_EQ(std::strlen(card.songText), 36u);
  EXPECT_EQ(std::strlen(card.comment), 60u);
  EXPECT_EQ(std::strlen(card.memo), 60u);
  card.SetName("ab");  // shorter: zero-padded
  EXPECT_EQ(card.name[2], 0);
  EXPECT_EQ(card.name[29], 0);
  card.SetPoints(100000000);
  EXPECT_EQ(card.points, 99999999u);
  card.SetOverallRate(150.0f);
  EXPECT_FLOAT_EQ(card.overallRate, 100.0f);
  card.SetModuleRate(-3.0f);
  EXPECT_FLOAT_EQ(card.moduleRate, 0.0f);
  card.SetDifficultyRate(3, 40.0f);
  card.SetDifficultyRate(4, 40.0f);  // no fifth difficulty
  card.SetDifficultyRate(-1, 40.0f);
  EXPECT_FLOAT_EQ(card.difficultyRate[3], 40.0f);
  EXPECT_FLOAT_EQ(card.roomRate, 0.0f);
  EXPECT_FLOAT_EQ(card.AverageDifficultyRate(), 10.0f);
  CKruSaveData::ResetCardComment(card);
  CKruSaveData::ResetCardName(card);
  tagProfileCard made;
  made.Init();
  EXPECT_STREQ(card.name, made.name);
  EXPECT_STREQ(card.comment, made.comment);
  EXPECT_EQ(card.comment[59], 0);  // the long text's tail is gone
  card.SetCounterTotal(10000);
  EXPECT_EQ(card.counterTotal, 9999);
}

}  // namespace
