/*
 * Checks the profile card, a fixed-layout record that is also received from other consoles. Init
 * builds the owner's card from the clock and the MAC address, setters bound what they store, and
 * CopyProfileCard bounds a received card field by field. Choices are the exception: they are
 * stored as they come, and the readers map bad ones to a fallback. Many tests fill the card with a
 * known byte first, so that a byte left unwritten, such as padding, can be told from one set to
 * zero.
 */
#include "game/app/save/tagProfileCard.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/app/save/DefaultCardTexts.h"
#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using ProfileCard = save_test::SaveTest;

TEST_F(ProfileCard, InitMakesTheIdentityFromClockAndMac) {
  tagProfileCard card;
  // The fill makes every zero below the work of Init, since no byte starts as zero.
  std::memset(&card, 0xEE, sizeof card);
  card.Init();
  EXPECT_EQ(card.protectedFlag, 0);
  EXPECT_EQ(card.creationTime, save_test::kStartSeconds);
  EXPECT_EQ(0, std::memcmp(card.consoleIdentity, save_test::kMac, 6));
  // The MAC address gives six of the eight identity bytes; the last two are zeroed.
  EXPECT_EQ(card.consoleIdentity[6], 0);
  EXPECT_EQ(card.consoleIdentity[7], 0);
  EXPECT_NE(card.name[0], 0);
  EXPECT_EQ(card.firstChoice, 2);
  EXPECT_EQ(card.titleChoice, 0);
  EXPECT_EQ(card.singerChoice, 0);
  EXPECT_EQ(card.playTime, 0u);
  EXPECT_EQ(card.counterTotal, 0);
  EXPECT_EQ(card.GetName(), kDefaultCardName);
  EXPECT_EQ(card.GetSongText(), kDefaultCardSongText);
  EXPECT_EQ(card.GetComment(), kDefaultCardComment);
  EXPECT_EQ(card.GetMemo(), kDefaultCardMemo);
  // Padding is not a field: Clear leaves it.
  EXPECT_EQ(card.padding1[0], 0xEE);
  EXPECT_EQ(card.padding282[5], 0xEE);
  // Two consoles making their cards in the same second differ by the MAC.
  const uint8_t other[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x56};
  // Only the last byte of the address differs, and the fixture's clock stands still, so the
  // creation times are equal and the address alone separates the cards.
  platform::wlan::setEtherAddr(other);
  tagProfileCard second;
  second.Init();
  EXPECT_EQ(second.creationTime, card.creationTime);
  EXPECT_NE(0, std::memcmp(second.consoleIdentity, card.consoleIdentity, 8));
}

TEST_F(ProfileCard, SettersBoundWhatTheyStore) {
  tagProfileCard card;
  // Starting from zero matters for the rates further down: those never set count as 0.
  std::memset(&card, 0, sizeof card);
  const std::string longText(80, 'y');
  card.SetName(longText.c_str());
  card.SetSongText(longText.c_str());
  card.SetComment(longText.c_str());
  card.SetMemo(longText.c_str());
  // Each 80-character text is cut to its own field's length: 30, 36, 60 and 60.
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
  // Neither refused index may spill into another rate.
  EXPECT_FLOAT_EQ(card.roomRate, 0.0f);
  // The average runs over all four difficulties, including those at 0: (0 + 0 + 0 + 40) / 4 = 10.
  EXPECT_FLOAT_EQ(card.AverageDifficultyRate(), 10.0f);
  CKruSaveData::ResetCardComment(card);
  CKruSaveData::ResetCardName(card);
  tagProfileCard made;
  made.Init();
  // A reset must give the same text as a newly made card, so Init serves as the reference.
  EXPECT_STREQ(card.name, made.name);
  EXPECT_STREQ(card.comment, made.comment);
  EXPECT_EQ(card.comment[59], 0);  // the long text's tail is gone
  card.SetCounterTotal(10000);
  EXPECT_EQ(card.counterTotal, 9999);
}

// The padding bytes of the record, as (offset, count).
struct Padding {
  // The run covers the bytes from offset up to, but not including, offset + count; {282, 6} is
  // bytes 282 to 287.
  int32_t offset, count;
};
// These offsets are written by hand, so a change to the card's layout has to be carried over here,
// along with the total of 19 that the Clear test expects.
constexpr Padding kPaddings[] = {{1, 7}, {55, 1}, {162, 2}, {229, 3}, {282, 6}};

TEST_F(ProfileCard, ClearZeroesEveryFieldAndKeepsThePadding) {
  tagProfileCard card;
  std::memset(&card, 0xA5, sizeof card);
  card.Clear();
  const auto* bytes = reinterpret_cast<const uint8_t*>(&card);
  int32_t padding = 0;
  // Every byte is checked, so a field that Clear misses fails with its offset, even if no other
  // test reads it.
  for (int32_t offset = 0; offset < static_cast<int32_t>(sizeof card); ++offset) {
    bool inPadding = false;
    for (const Padding& p : kPaddings) inPadding |= offset >= p.offset && offset < p.offset + p.count;
    padding += inPadding ? 1 : 0;
    EXPECT_EQ(bytes[offset], inPadding ? 0xA5 : 0) << "byte " << offset;
  }
  // 7 + 1 + 2 + 3 + 6 = 19; a smaller total would mean that a listed run lies outside the card or
  // overlaps another.
  EXPECT_EQ(padding, 19);
  EXPECT_TRUE(card.IsEmpty());
  EXPECT_FALSE(card.IsProtected());
}

// A card from a peer: every byte chosen by the sender, no text terminated.
tagProfileCard HostileCard() {
  // The fill leaves the four texts without a terminator and the identity as plain 'z' bytes. The
  // assignments then put numbers outside their ranges, mixed with a few valid ones such as 33.5
  // that must come through unchanged.
  tagProfileCard card;
  std::memset(&card, 'z', sizeof card);
  card.protectedFlag = 7;
  card.creationTime = 0x0102030405060708ull;
  card.firstChoice = -5;
  card.titleChoice = 500;
  card.singerChoice = 9;
  card.playTime = 42;
  card.points = 100000000;
  card.overallRate = 150.0f;
  card.difficultyRate[0] = -1.0f;
  // NaN compares false with everything, so a clamp made only of "below 0" and "above 100" tests
  // would let it through; it has to end as 0.
  card.difficultyRate[1] = NAN;
  card.difficultyRate[2] = INFINITY;
  card.difficultyRate[3] = 33.5f;
  card.roomRate = -INFINITY;
  card.moduleRate = 100.5f;
  card.collectionRate = 0.25f;
  card.titleRate = -NAN;
  card.counterTotal = 10000;
  return card;
}

TEST_F(ProfileCard, CopyBoundsWhatAPeerSends) {
  const tagProfileCard source = HostileCard();
  tagProfileCard copy;
  // This fill survives Clear in the padding only, which lets the last loop see whether the copy
  // writes there.
  std::memset(&copy, 0xA5, sizeof copy);
  copy.Clear();  // a cleared slot: the texts' last bytes are zero from here on
  CopyProfileCard(copy, source);
  EXPECT_EQ(copy.protectedFlag, 7);  // the list, not the copy, decides protection
  EXPECT_EQ(copy.creationTime, source.creationTime);
  EXPECT_EQ(0, std::memcmp(copy.consoleIdentity, source.consoleIdentity, 8));
  // Texts cut at 30, 36, 60 and 60 bytes; the last byte of each stays zero.
  EXPECT_EQ(std::strlen(copy.name), 30u);
  EXPECT_EQ(std::strlen(copy.songText), 36u);
  EXPECT_EQ(std::strlen(copy.comment), 60u);
  EXPECT_EQ(std::strlen(copy.memo), 60u);
  // Choices pass unchecked; their readers guard the tables.
  EXPECT_EQ(copy.firstChoice, -5);
  EXPECT_EQ(copy.titleChoice, 500);
  EXPECT_EQ(copy.singerChoice, 9);
  EXPECT_EQ(copy.playTime, 42u);
  EXPECT_EQ(copy.points, 99999999u);
  EXPECT_EQ(copy.counterTotal, 9999);
  const float rates[] = {copy.overallRate,       copy.difficultyRate[0], copy.difficultyRate[1],
                         copy.difficultyRate[2], copy.difficultyRate[3], copy.roomRate,
                         copy.moduleRate,        copy.collectionRate,    copy.titleRate};
  // Listed in the order of the rates above: finite and infinite values go to the nearer bound, so
  // 150 and INFINITY give 100 while -1 and -INFINITY give 0, and NaN of either sign gives 0.
  const float expected[] = {100.0f, 0.0f, 0.0f, 100.0f, 33.5f, 0.0f, 100.0f, 0.25f, 0.0f};
  for (size_t n = 0; n < std::size(rates); ++n) EXPECT_EQ(rates[n], expected[n]) << "rate " << n;
  // The padding is not written.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&copy);
  for (const Padding& p : kPaddings) {
    for (int32_t n = 0; n < p.count; ++n) EXPECT_EQ(bytes[p.offset + n], 0xA5) << "byte " << p.offset + n;
  }
}

TEST_F(ProfileCard, ReadersStayWithinTheFieldsAndTables) {
  // The card is read directly, without CopyProfileCard, so the readers have to hold their limits
  // on their own.
  tagProfileCard card = HostileCard();
  // Unterminated texts read as their whole text length, never beyond.
  EXPECT_EQ(card.GetName(), std::string(30, 'z'));
  EXPECT_EQ(card.GetSongText(), std::string(36, 'z'));
  EXPECT_EQ(card.GetComment(), std::string(60, 'z'));
  EXPECT_EQ(card.GetMemo(), std::string(60, 'z'));
  struct Choice {
    int32_t value;
    int32_t first, title, portrait;
  };
  // The valid ranges are 0 to 2 for the first choice, 0 to 102 for the title and 0 to 8 for the
  // portrait. Outside them the first two fall back to entry 0, while the portrait answers -1, as 0
  // is a real portrait. The value 9 thus gives 0, 9 and -1.
  const Choice choices[] = {
      {-1, 0, 0, -1}, {0, 0, 0, 0},  {1, 1, 1, 1},      {2, 2, 2, 2},    {3, 0, 3, 3},
      {8, 0, 8, 8},   {9, 0, 9, -1}, {102, 0, 102, -1}, {103, 0, 0, -1}, {INT32_MIN, 0, 0, -1},
  };
  for (const Choice& c : choices) {
    card.SetFirstChoice(c.value);
    card.SetTitleChoice(c.value);
    card.SetSingerChoice(c.value);
    EXPECT_EQ(card.GetFirstChoiceEntry(), c.first) << c.value;
    EXPECT_EQ(card.GetTitleEntry(), c.title) << c.value;
    EXPECT_EQ(card.GetSingerPortrait(), c.portrait) << c.value;
  }
}

TEST_F(ProfileCard, IdentityIsTimeAndAllEightBytes) {
  tagProfileCard a;
  a.Init();
  tagProfileCard b = a;
  b.SetName("another text");
  b.SetProtected(1);
  // Text and protection are not part of the identity, so an edited card still counts as the same
  // one.
  EXPECT_TRUE(a.HasSameIdentity(b));
  b.consoleIdentity[7] = 1;  // the two bytes after the MAC count too
  EXPECT_FALSE(a.HasSameIdentity(b));
  // Restoring b first leaves the creation time as the only difference.
  b = a;
  b.SetCreationTime(a.creationTime + 1);
  EXPECT_FALSE(a.HasSameIdentity(b));
}

}  // namespace
