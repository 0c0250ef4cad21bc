// koru2 --headless on the generated disc, the profile cards from the hub
// and back, on a crafted system save, with the pad script and the
// utilities' scripted answers (the keyboard types the name and a memo):
// - the save: a play time, points and rates, a song record with a top
//   rank on EXTREME, and three received cards, the second protected, the
//   third with a singer outside the nine;
// - the run takes LOAD at the title and enters the profile cards: the
//   statistics; the song records and the first song's record page; the
//   singers' two sub-pages; the edit menu: the name typed, a title chosen (unlocked on entry by the
//   song record), the preview; the received cards: the first protected,
//   annotated and viewed, RIGHT to the second and its details; the third
//   deleted; the leave question, and the hub saves.
// The test reads the save afterwards.
//
// Heavy (the disc's generation and a run of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/UnlockKinds.h"
#include "game/hub/cards/ReceivedCards.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::countOf;
using koru2::testing::GoldenFrame;
using koru2::testing::kSystemSaveFile;
using koru2::testing::LoadToHub;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/hub/fixtures/koru2Profile";
// The name at the first keyboard, the memo at the second.
constexpr const char* kDialogScript =
    "1 message yes\n1 savedata first\n1 keyboard accept:TESTER 5\n1600 keyboard accept:GOOD_SINGER 5\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";
constexpr const char* kProfileReady = "koru2: the profile cards are ready at frame";

constexpr uint64_t kPlayTime = ((12ull * 60 + 34) * 60 + 56) * 1000000ull;
constexpr uint32_t kTotalPoints = 123456;
// The title the record unlocks on entry (a top rank on EXTREME) and the
// one the points do.
constexpr int32_t kRecordTitle = 102;
constexpr int32_t kPointsTitle = 63;

tagProfileCard Received(int32_t id, const char* name, int32_t singer) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(7000 + static_cast<uint64_t>(id));
  const uint8_t identity[8] = {0x02, 0x11, 0x22, 0x33, 0x44, static_cast<uint8_t>(id), 0, 0};
  card.SetConsoleIdentity(identity);
  card.SetName(name);
  card.SetSingerChoice(singer);
  card.SetFirstChoice(id % 3);
  card.SetTitleChoice(kPointsTitle);
  card.SetTitleRate(95.0f);
  card.SetComment("A comment from far away");
  card.SetSongText("A SONG TEXT");
  return card;
}

std::unique_ptr<CKruSaveData> CraftedRecord() {
  std::unique_ptr<CKruSaveData> record = NewGameRecord();
  record->SetFlagByte(3, 1);
  // Singer 7 locked; two singers' counters and ranks.
  record->SetUnlockA(UnlockKind::kSingers, 7, 0);
  record->SetSingerCounter(0, 12);
  record->SetSingerCounter(1, 1111);
  record->SetAffection(0, 50);
  record->SetAffection(1, 100);
  record->SetPlayTime(kPlayTime);
  record->SetTotalPoints(kTotalPoints);
  tagProfileCard& own = record->GetOwnCard();
  own.SetOverallRate(12.5f);
  own.SetRoomRate(40.0f);
  own.SetModuleRate(0.4f);
  // The first song of the list: a top rank on EXTREME, cleared on EASY.
  const int32_t song = SongListWith46(0) == 46 ? SongListWith46(1) : SongListWith46(0);
  for (int32_t d : {0, 3}) {
    record->SetSongDifficulty(d, song, 1);
    SaveDifficultyRecord& difficulty = *record->GetDifficulty(song, d);
    difficulty.bestScore = 765432;
    difficulty.secondBest = 4321;
    difficulty.countersA[d == 3 ? 5 : 2] = 7;
  }
  EXPECT_EQ(StoreReceivedCard(*record, Received(0, "ALPHA", 2)), 1);
  EXPECT_EQ(StoreReceivedCard(*record, Received(1, "BRAVO", 5)), 1);
  EXPECT_EQ(StoreReceivedCard(*record, Received(2, "CHARLIE", 12)), 1);
  record->GetReceivedCard(1)->SetProtected(1);
  record->GetReceivedCard(1)->SetMemo("KEEP THIS ONE");
  return record;
}

// The presses, planned on the frames the run prints: START at the title
// and CIRCLE on LOAD (the hub stands by frame 576); DOWN four times to the
// profile cards, CIRCLE, CIRCLE for yes. The scene is ready at frame 926:
// - CIRCLE on the statistics, CROSS back;
// - DOWN, CIRCLE on the song records, CIRCLE on the first song, CROSS,
//   CROSS back to the top menu;
// - DOWN twice, CIRCLE on the singers, RIGHT to their second sub-page,
//   CROSS back to the top menu;
// - DOWN, CIRCLE on the edit menu; DOWN, CIRCLE on the name
//   (the keyboard types TESTER); DOWN four times, CIRCLE on the title,
//   UP to title 102 (the list wraps), CIRCLE; UP five times, CIRCLE on the
//   preview, CROSS, CROSS back to the top menu;
// - DOWN, CIRCLE on the received cards: SQUARE and CIRCLE protect ALPHA;
//   START annotates it (the keyboard types GOOD_SINGER); CIRCLE views it,
//   RIGHT to BRAVO, CIRCLE to its details, CROSS back to the list on
//   BRAVO; DOWN to CHARLIE, TRIANGLE and CIRCLE delete it; CROSS, then
//   CROSS and CIRCLE leave. The hub stands again by frame 2702 and saves.
std::string PadScript() {
  std::string script = LoadToHub();
  for (unsigned int k = 0; k < 4; ++k) script += padPress(650 + 10 * k, "DOWN");
  script += padPress(750, "CIRCLE", 2) + padPress(850, "CIRCLE", 2);
  script += padPress(960, "CIRCLE", 2) + padPress(1030, "CROSS", 2);
  script += padPress(1070, "DOWN") + padPress(1090, "CIRCLE", 2) + padPress(1130, "CIRCLE", 2) +
            padPress(1180, "CROSS", 2) + padPress(1220, "CROSS", 2);
  script += padPress(1260, "DOWN") + padPress(1270, "DOWN") + padPress(1290, "CIRCLE", 2) + padPress(1330, "RIGHT") +
            padPress(1380, "CROSS", 2);
  // From here on the presses stand 140 frames after those of a run
  // without the singers page.
  const auto at = [](unsigned int frame) { return frame + 140; };
  script += padPress(at(1280), "DOWN") + padPress(at(1300), "CIRCLE", 2);
  script += padPress(at(1340), "DOWN") + padPress(at(1360), "CIRCLE", 2);
  for (unsigned int k = 0; k < 4; ++k) script += padPress(at(1420 + 10 * k), "DOWN");
  script += padPress(at(1470), "CIRCLE", 2) + padPress(at(1510), "UP") + padPress(at(1550), "CIRCLE", 2);
  for (unsigned int k = 0; k < 5; ++k) script += padPress(at(1600 + 10 * k), "UP");
  script += padPress(at(1660), "CIRCLE", 2) + padPress(at(1720), "CROSS", 2) + padPress(at(1760), "CROSS", 2);
  script += padPress(at(1800), "DOWN") + padPress(at(1820), "CIRCLE", 2) + padPress(at(1880), "SQUARE", 2) +
            padPress(at(1920), "CIRCLE", 2) + padPress(at(1970), "START", 2) + padPress(at(2020), "CIRCLE", 2) +
            padPress(at(2070), "RIGHT") + padPress(at(2110), "CIRCLE", 2) + padPress(at(2150), "CROSS", 2) +
            padPress(at(2190), "DOWN") + padPress(at(2230), "TRIANGLE", 2) + padPress(at(2300), "CIRCLE", 2) +
            padPress(at(2380), "CROSS", 2) + padPress(at(2420), "CROSS", 2) + padPress(at(2460), "CIRCLE", 2);
  return script;
}
constexpr const char* kFrames = "2900";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kStatisticsBlank = 2000;
constexpr unsigned int kRecordBlank = 2320;
constexpr unsigned int kSingersBlank = 2640;
constexpr unsigned int kSingersNextBlank = 2740;
constexpr unsigned int kShift = 2 * 140;
constexpr unsigned int kTitlesBlank = 3040 + kShift;
constexpr unsigned int kPreviewBlank = 3360 + kShift;
constexpr unsigned int kListBlank = 4000 + kShift;
constexpr unsigned int kAlphaBlank = 4080 + kShift;
constexpr unsigned int kBravoBlank = 4200 + kShift;
constexpr unsigned int kDetailBlank = 4260 + kShift;
constexpr unsigned int kDeleteBlank = 4560 + kShift;
constexpr unsigned int kDeletedBlank = 4680 + kShift;
const std::vector<GoldenFrame> kGoldens = {
    {kStatisticsBlank, "statistics.png"},    {kRecordBlank, "song_record.png"},     {kSingersBlank, "singers.png"},
    {kSingersNextBlank, "singers_next.png"}, {kTitlesBlank, "titles.png"},          {kPreviewBlank, "preview.png"},
    {kListBlank, "received_list.png"},       {kAlphaBlank, "card_view.png"},        {kBravoBlank, "card_view_next.png"},
    {kDetailBlank, "card_detail.png"},       {kDeleteBlank, "delete_question.png"}, {kDeletedBlank, "deleted.png"},
};

// The print's white; the portraits of singers 0, 2 and 5; the protected
// mark; the 90-percent badge; the record marks (cleared, top rank).
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kSingerA[3] = {208, 64, 96};
constexpr uint8_t kSingerC[3] = {64, 176, 96};
constexpr uint8_t kSingerF[3] = {48, 176, 176};
constexpr uint8_t kProtected[3] = {208, 48, 48};
constexpr uint8_t kBadge90[3] = {192, 192, 64};
constexpr uint8_t kClearedMark[3] = {64, 176, 64};
constexpr uint8_t kTopMark[3] = {224, 192, 32};
// The singers' rank frames 1 and 2.
constexpr uint8_t kRank1[3] = {96, 160, 96};
constexpr uint8_t kRank2[3] = {208, 160, 48};
// The card's portrait and the list's.
constexpr int kPortraitBox[4] = {52, 89, 148, 185};
constexpr int kListPortraitBox[4] = {350, 90, 446, 186};

// No row of the box holds a light run wider than a glyph cell: no text is
// printed over other text there.
void ExpectNoTextOverText(const Picture& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) EXPECT_LE(picture.LongestLightRun(y, x0, x1, 200), 12) << "row " << y;
}
int Count(const Picture& picture, const int (&box)[4], const uint8_t (&colour)[3], int tolerance = 8) {
  return picture.Count(box[0], box[1], box[2], box[3], colour, tolerance);
}

class Koru2ProfileTest : public koru2::testing::WholeProgramTest {};

TEST_F(Koru2ProfileTest, TheCardsAreShownEditedProtectedAnnotatedAndDeletedAndTheHubSaves) {
  const std::string runFolder = folder + "/profile";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ASSERT_TRUE(WriteCraftedSave(runFolder, *CraftedRecord()));
  const auto crafted = std::filesystem::last_write_time(runFolder + kSystemSaveFile);
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"profile", std::move(args)}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);
  const std::string out = printed("profile");
  EXPECT_EQ(countOf(out, kHubReady), 2u) << out;
  EXPECT_EQ(countOf(out, kProfileReady), 1u) << out;
  {
    SCOPED_TRACE("the statistics");
    const Picture picture = Captured(runFolder, kStatisticsBlank);
    // Ten rows of values from (100, 74), none over another.
    for (int row = 0; row < 9; ++row) EXPECT_GT(picture.Count(100, 74 + 14 * row, 260, 86 + 14 * row, kWhite, 40), 40);
    EXPECT_GT(picture.Count(100, 202, 330, 214, kWhite, 40), 100);
    ExpectNoTextOverText(picture, 95, 70, 340, 216);
  }
  {
    SCOPED_TRACE("the song record");
    const Picture picture = Captured(runFolder, kRecordBlank);
    // EASY cleared, EXTREME at the top rank, the rows' numbers printed.
    EXPECT_GT(picture.Count(340, 116, 390, 136, kClearedMark), 300);
    EXPECT_GT(picture.Count(340, 191, 390, 211, kTopMark), 300);
    EXPECT_GT(picture.Count(56, 120, 330, 132, kWhite, 40), 150);
    EXPECT_GT(picture.Count(56, 195, 330, 207, kWhite, 40), 150);
    // The labels and the title (digit runs join their glyphs).
    ExpectNoTextOverText(picture, 50, 66, 116, 210);
  }
  {
    SCOPED_TRACE("the singers");
    const Picture picture = Captured(runFolder, kSingersBlank);
    // Six lit cells, each with its name and counter; singer 1 at rank 2
    // (the gold frame), singer 0 at rank 1 (green).
    for (int cell = 0; cell < 6; ++cell) {
      const int x = 20 + 221 * (cell % 2);
      const int y = 64 + 69 * (cell / 2);
      EXPECT_GT(picture.Count(x + 12, y + 10, x + 120, y + 42, kWhite, 40), 60) << cell;
    }
    EXPECT_GT(picture.Count(373, 100, 433, 118, kRank2), 400);
    EXPECT_GT(picture.Count(152, 100, 212, 118, kRank1), 400);
    // The cells' texts, left of the rank frames' borders.
    ExpectNoTextOverText(picture, 30, 64, 150, 260);
    ExpectNoTextOverText(picture, 251, 64, 371, 260);
  }
  {
    SCOPED_TRACE("the singers' second sub-page");
    const Picture picture = Captured(runFolder, kSingersNextBlank);
    // Singers 6 to 8: singer 7's cell locked, without a rank; no fourth
    // cell.
    EXPECT_GT(picture.Count(152, 100, 212, 118, kRank1), 400);
    EXPECT_EQ(picture.Count(373, 100, 433, 118, kRank1), 0);
    EXPECT_EQ(picture.Count(373, 169, 433, 187, kRank1), 0);
    EXPECT_GT(picture.Count(253, 74, 360, 86, kWhite, 40), 40) << "the locked placeholder";
    EXPECT_EQ(picture.Count(253, 94, 360, 106, kWhite, 40), 0) << "no counter";
  }
  {
    SCOPED_TRACE("the titles");
    const Picture picture = Captured(runFolder, kTitlesBlank);
    // The list on the left, the cursor's three help lines right of it.
    EXPECT_GT(picture.Count(30, 80, 180, 220, kWhite, 40), 300);
    EXPECT_GT(picture.Count(230, 118, 470, 162, kWhite, 40), 200);
    ExpectNoTextOverText(picture, 225, 110, 480, 150);
  }
  {
    SCOPED_TRACE("the preview");
    const Picture picture = Captured(runFolder, kPreviewBlank);
    // Singer 0's portrait, the typed name, the title and the comment.
    EXPECT_GT(Count(picture, kPortraitBox, kSingerA), 3000);
    EXPECT_GT(picture.Count(212, 96, 260, 108, kWhite, 40), 40);
    EXPECT_GT(picture.Count(212, 130, 330, 142, kWhite, 40), 60);
    EXPECT_GT(picture.Count(58, 198, 200, 210, kWhite, 40), 60);
    ExpectNoTextOverText(picture, 150, 90, 405, 215);
  }
  {
    SCOPED_TRACE("the received cards");
    const Picture picture = Captured(runFolder, kListBlank);
    // ALPHA under the cursor: its portrait, the counter and its new memo.
    EXPECT_GT(Count(picture, kListPortraitBox, kSingerC), 3000);
    EXPECT_GT(picture.Count(348, 204, 400, 216, kWhite, 40), 30);
    EXPECT_GT(picture.Count(20, 231, 120, 246, kWhite, 40), 40);
    ExpectNoTextOverText(picture, 30, 80, 300, 200);
  }
  {
    SCOPED_TRACE("the card view");
    const Picture picture = Captured(runFolder, kAlphaBlank);
    // ALPHA now protected: the mark, the portrait, the badge, the texts.
    EXPECT_GT(picture.Count(56, 75, 140, 89, kProtected), 400);
    EXPECT_GT(Count(picture, kPortraitBox, kSingerC), 3000);
    EXPECT_GT(picture.Count(430, 180, 470, 220, kBadge90), 500);
    for (int y : {96, 130, 164, 198}) EXPECT_GT(picture.Count(58, y, 330, y + 12, kWhite, 40), 30) << y;
    EXPECT_GT(picture.Count(20, 231, 120, 246, kWhite, 40), 40);
    ExpectNoTextOverText(picture, 150, 90, 405, 215);
  }
  {
    SCOPED_TRACE("RIGHT to the next card");
    const Picture picture = Captured(runFolder, kBravoBlank);
    EXPECT_GT(Count(picture, kPortraitBox, kSingerF), 3000);
    EXPECT_EQ(Count(picture, kPortraitBox, kSingerC), 0);
    EXPECT_GT(picture.Count(56, 75, 140, 89, kProtected), 400);
  }
  {
    SCOPED_TRACE("the detail page");
    const Picture picture = Captured(runFolder, kDetailBlank);
    // BRAVO's own statistics in the statistics' rows, its protected mark
    // right of them and its slot counter; no portrait.
    for (int row = 0; row < 9; ++row) EXPECT_GT(picture.Count(100, 74 + 14 * row, 260, 86 + 14 * row, kWhite, 40), 40);
    EXPECT_GT(picture.Count(360, 74, 444, 88, kProtected), 400);
    EXPECT_GT(picture.Count(360, 56, 400, 68, kWhite, 40), 30);
    EXPECT_EQ(Count(picture, kPortraitBox, kSingerF), 0);
    ExpectNoTextOverText(picture, 95, 70, 340, 216);
  }
  {
    SCOPED_TRACE("the delete question");
    const Picture picture = Captured(runFolder, kDeleteBlank);
    EXPECT_GT(picture.Count(150, 100, 330, 140, kWhite, 40), 150);
    ExpectNoTextOverText(picture, 150, 100, 330, 140);
  }
  {
    SCOPED_TRACE("deleted");
    const Picture picture = Captured(runFolder, kDeletedBlank);
    // The cursor past the two cards left: no portrait, "---/02".
    EXPECT_EQ(Count(picture, kListPortraitBox, kSingerC), 0);
    EXPECT_GT(picture.Count(348, 204, 400, 216, kWhite, 40), 20);
  }

  // The hub saved what the scene changed.
  EXPECT_GT(std::filesystem::last_write_time(runFolder + kSystemSaveFile), crafted);
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(runFolder);
  ASSERT_NE(after, nullptr);
  const tagProfileCard& own = after->GetOwnCard();
  EXPECT_EQ(own.GetName(), "TESTER");
  EXPECT_EQ(own.titleChoice, kRecordTitle);
  EXPECT_NE(after->TestUnlockA(UnlockKind::kTitles, kRecordTitle), 0);
  EXPECT_EQ(after->IsNewA(UnlockKind::kTitles, kRecordTitle), 0) << "chosen: no longer new";
  EXPECT_NE(after->TestUnlockA(UnlockKind::kTitles, kPointsTitle), 0);
  EXPECT_NE(after->IsNewA(UnlockKind::kTitles, kPointsTitle), 0);
  EXPECT_EQ(CountReceivedCards(*after), 2);
  EXPECT_EQ(after->GetReceivedCard(0)->GetName(), "ALPHA");
  EXPECT_TRUE(after->GetReceivedCard(0)->IsProtected());
  EXPECT_EQ(after->GetReceivedCard(0)->GetMemo(), "GOOD_SINGER");
  EXPECT_EQ(after->GetReceivedCard(1)->GetName(), "BRAVO");
  EXPECT_TRUE(after->GetReceivedCard(1)->IsProtected());
  EXPECT_EQ(after->GetReceivedCard(1)->GetMemo(), "KEEP THIS ONE");
  EXPECT_TRUE(after->GetReceivedCard(2)->IsEmpty());
}

}  // namespace
