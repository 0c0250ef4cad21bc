/*
 * Checks how a profile card and a player's statistics become what the hub prints: frame numbers,
 * title and help texts, and formatted rows. The fixture sets up the save environment first and
 * then loads the text table built from the project's own data. Most tests run a table of cases
 * that sit on, just inside and just outside the edge of a range, and compare the results with the
 * expected frames, percents or texts.
 */
#include "game/hub/cards/ProfileCardView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "game/hub/cards/ProfileStatistics.h"
#include "game/hub/cards/ProfileTitles.h"
#include "tests/game/app/save/SaveTestSupport.h"
#include "tests/game/hub/HubTextsFixture.h"

namespace {

using save_test::SaveTest;

class ProfileCardView : public SaveTest {
 protected:
  // An ASSERT that fails inside LoadDataHubTexts ends only that helper, but gtest then skips the
  // test body because SetUp had a fatal failure.
  void SetUp() override {
    SaveTest::SetUp();
    LoadDataHubTexts();
  }
  // Expected titles are fetched by number through the hub's own lookup, so the wording in the
  // table can change without breaking the tests.
  static std::string Title(int32_t title) {
    char text[hub::kTitleTextBytes];
    hub::GetTitleText(title, text);
    return text;
  }
};

TEST_F(ProfileCardView, AReceivedCardsChoicesAreReadWithinTheirTables) {
  const struct {
    int32_t first, singer, title;
    // A portrait's frame is the singer's number plus one: singer 0 gives frame 1, singer 8 gives
    // frame 9, and 9 is already out of range.
    int32_t choiceFrame, portraitFrame;
    int32_t titleShown;
  } cases[] = {
      {0, 0, 0, hub::kFrameFirstChoice, 1, 0},
      {2, 8, 102, hub::kFrameFirstChoice + 2, 9, 102},
      // Out of range: the first greeting, no portrait, title 0.
      {3, 9, 103, hub::kFrameFirstChoice, hub::kNoPortrait, 0},
      {-1, -1, -1, hub::kFrameFirstChoice, hub::kNoPortrait, 0},
      {INT_MIN, INT_MAX, INT_MAX, hub::kFrameFirstChoice, hub::kNoPortrait, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.singer);
    tagProfileCard card;
    card.Init();
    card.SetFirstChoice(c.first);
    card.SetSingerChoice(c.singer);
    card.SetTitleChoice(c.title);
    hub::ProfileCardFace face;
    hub::DescribeProfileCard(card, face);
    EXPECT_EQ(face.choiceFrame, c.choiceFrame);
    EXPECT_EQ(face.portraitFrame, c.portraitFrame);
    EXPECT_EQ(std::string(face.title), Title(c.titleShown));
  }
  // The title checks above compare texts, so they would prove little if the lookup gave the same
  // text for every number.
  EXPECT_NE(Title(0), Title(1));
  EXPECT_NE(Title(1), Title(102));
}

TEST_F(ProfileCardView, TextsWithoutTheirTerminatorAreCutAtTheirFields) {
  // A card as bytes from a peer or a damaged save: every text byte set.
  tagProfileCard card;
  // The fill also reaches the numbers and flags: the singer choice becomes repeated 0x41 bytes,
  // far above 8, hence no portrait, and the non-zero protection byte shows the mark.
  std::memset(&card, 'A', sizeof card);
  hub::ProfileCardFace face;
  hub::DescribeProfileCard(card, face);
  EXPECT_EQ(std::strlen(face.name), 30u);
  EXPECT_EQ(std::strlen(face.songText), 36u);
  EXPECT_EQ(std::strlen(face.comment), 60u);
  EXPECT_EQ(face.portraitFrame, hub::kNoPortrait);
  EXPECT_TRUE(face.protectedMark);
}

TEST_F(ProfileCardView, TheBadgeAndTheShownPercentFollowTheirEdges) {
  // The shown percent drops the fraction, so 99.9 shows 99 and only a full rate shows 100. A rate
  // above 0 but below 1 shows 1, so that it differs from none at all. Negative rates and NAN count
  // as 0.
  const struct {
    float rate;
    int32_t badge, shown;
  } cases[] = {
      {0.0f, hub::kNoBadge, 0},
      {0.4f, hub::kNoBadge, 1},
      {1.0f, hub::kNoBadge, 1},
      {std::nextafter(30.0f, 0.0f), hub::kNoBadge, 29},
      {30.0f, hub::kFrameBadge30, 30},
      {std::nextafter(60.0f, 0.0f), hub::kFrameBadge30, 59},
      {60.0f, hub::kFrameBadge30 + 1, 60},
      {std::nextafter(90.0f, 0.0f), hub::kFrameBadge30 + 1, 89},
      {90.0f, hub::kFrameBadge30 + 2, 90},
      {99.9f, hub::kFrameBadge30 + 2, 99},
      {100.0f, hub::kFrameBadge30 + 3, 100},
      {-5.0f, hub::kNoBadge, 0},
      {NAN, hub::kNoBadge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(hub::RateBadgeFrame(c.rate), c.badge);
    EXPECT_EQ(hub::ShownPercent(c.rate), c.shown);
  }
}

TEST_F(ProfileCardView, EachConditionKindHasItsHelp) {
  const struct {
    int32_t title;
    const char* value;  // the second line
  } cases[] = {
      {1, "EASY"},       // every song cleared on a difficulty
      {8, "EXTREME"},    // every song at the top rank
      {55, "20"},        // module rate
      {69, "99999999"},  // points
      {71, "100"},       // a singer's clears
      {92, "50"},        // received cards
      {95, ""},          // the predecessor's data: no value
      {102, "EXTREME"},  // one song at the top rank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    char help[hub::kTitleHelpLines][hub::kTitleHelpBytes];
    hub::GetTitleHelp(c.title, help);
    // The first line is only checked for having some text, while the second, which carries the
    // condition's value, must match exactly.
    EXPECT_GT(std::strlen(help[0]), 5u);
    EXPECT_STREQ(help[1], c.value);
  }
  // A song title names the song of its condition; a title out of range has
  // title 0's help.
  char song[hub::kTitleHelpLines][hub::kTitleHelpBytes];
  char other[hub::kTitleHelpLines][hub::kTitleHelpBytes];
  hub::GetTitleHelp(9, song);
  hub::GetTitleHelp(10, other);
  EXPECT_GT(std::strlen(song[1]), 0u);
  EXPECT_STRNE(song[1], other[1]);
  char zero[hub::kTitleHelpLines][hub::kTitleHelpBytes];
  char outside[hub::kTitleHelpLines][hub::kTitleHelpBytes];
  hub::GetTitleHelp(0, zero);
  hub::GetTitleHelp(-7, outside);
  for (int32_t line = 0; line < hub::kTitleHelpLines; ++line) EXPECT_STREQ(zero[line], outside[line]);
}

TEST_F(ProfileCardView, TheStatisticsRowsShowTheValuesInTheirWidths) {
  hub::ProfileStatistics s{};
  // Play time is in microseconds: 3 h 4 min 5 s is 11045 s, or 11045000000, which needs the 64-bit
  // factors.
  s.playTime = ((3ull * 60 + 4) * 60 + 5) * 1000000ull;
  s.points = 1234;
  s.counterTotal = 56;
  s.overall = 0.4f;
  s.room = 99.9f;
  s.module = 100.0f;
  // Entries 0 and 3 are the EASY and EXTREME rates, printed together in row 9; 0.2 shows as 1%, as
  // in the percent test.
  s.difficulty[0] = 50.0f;
  s.difficulty[3] = 0.2f;
  char rows[hub::kStatisticsRows][hub::kStatisticsRowBytes];
  hub::FormatStatistics(s, rows);
  EXPECT_NE(std::string(rows[0]).find("003:04:05"), std::string::npos) << rows[0];
  EXPECT_NE(std::string(rows[1]).find("00001234"), std::string::npos) << rows[1];
  EXPECT_NE(std::string(rows[2]).find("0056"), std::string::npos) << rows[2];
  EXPECT_NE(std::string(rows[3]).find("  1%"), std::string::npos) << rows[3];
  EXPECT_NE(std::string(rows[4]).find(" 99%"), std::string::npos) << rows[4];
  EXPECT_NE(std::string(rows[5]).find("100%"), std::string::npos) << rows[5];
  EXPECT_NE(std::string(rows[9]).find("EASY 50%"), std::string::npos) << rows[9];
  EXPECT_NE(std::string(rows[9]).find("EXTREME 1%"), std::string::npos) << rows[9];
  // The longest play time a card holds: 999 hours and the rest.
  s.playTime = UINT64_MAX;
  // UINT64_MAX microseconds is over five billion hours, so the row must stop at its largest
  // three-digit time instead of growing wider.
  hub::FormatStatistics(s, rows);
  EXPECT_NE(std::string(rows[0]).find("999:59:59"), std::string::npos) << rows[0];
}

}  // namespace
