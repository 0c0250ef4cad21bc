/*
 * Checks a song list through its public calls: adding, text limits, removal, swapping, shuffling,
 * and copying to and from two kinds of saved list. Most cases fill a list with distinct ids and
 * compare the ids afterwards, so the ids show both order and loss. Shuffles draw from small
 * sources defined here, which makes each run repeatable. The save tests either write one list and
 * read it into another, or set the raw record fields first and then read them. Reading adds to
 * what a list already holds and needs a named record, so those tests start from a fresh or cleared
 * list where the exact content matters.
 */
#include "game/room/activities/CVRPlayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/RandomRange.h"
#include "game/app/save/CKruSaveData.h"

namespace LumisongRoom {
namespace {

// Draws the scripted values, then zeros.
class ScriptedDraws : public ui::IRandomSource {
 public:
  explicit ScriptedDraws(std::vector<uint32_t> values) : values_(std::move(values)) {}
  // The index stops at the end of the script, so further draws stay 0. An empty script therefore
  // gives a shuffle only zeros to work with.
  uint32_t Next() override { return next_ < values_.size() ? values_[next_++] : 0; }

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};

// Repeatable source for the longer shuffles: the state wraps modulo 2^32 as unsigned arithmetic
// does, so one seed gives the same draws on every run. The first draw is already one step past the
// seed.
class Lcg : public ui::IRandomSource {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t Next() override { return state_ = state_ * 1664525u + 1013904223u; }

 private:
  uint32_t state_;
};

// Entries follow the order of the ids. The result of AddSong is not checked, so ids beyond the
// capacity would be dropped without a failure here.
std::unique_ptr<CVRPlayList> ListOfIds(const std::vector<int32_t>& ids) {
  auto list = std::make_unique<CVRPlayList>();
  for (int32_t id : ids) list->AddSong(id);
  return list;
}

// A file entry shows up as -1. Unused entries also answer -1, but the loop ends at the count, so
// they do not appear in the result.
std::vector<int32_t> Ids(const CVRPlayList& list) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetEntryId(i));
  return ids;
}

// Each kind of add has to answer 0 without touching the count, both for a null text and for a full
// list. Id 69 in the last entry shows that the refused adds overwrote nothing.
TEST(CVRPlayListTest, AddRefusesAFullListAndNullTexts) {
  auto list = std::make_unique<CVRPlayList>();
  EXPECT_EQ(list->AddSongText(3, nullptr), 0);
  EXPECT_EQ(list->AddFile(nullptr), 0);
  EXPECT_EQ(list->GetCount(), 0);
  for (int32_t i = 0; i < kPlayListCapacity; ++i) ASSERT_EQ(list->AddSong(i), 1);
  EXPECT_EQ(list->AddSong(1), 0);
  EXPECT_EQ(list->AddSongText(60, "extra"), 0);
  EXPECT_EQ(list->AddFile("MUSIC/a"), 0);
  EXPECT_EQ(list->GetCount(), kPlayListCapacity);
  EXPECT_EQ(list->GetEntryId(69), 69);
}

TEST(CVRPlayListTest, EntriesKeepWhatWasAdded) {
  auto list = std::make_unique<CVRPlayList>();
  list->AddSong(20);
  list->AddSongText(60, "extra song");
  list->AddFile("MUSIC/track");
  EXPECT_EQ(Ids(*list), (std::vector<int32_t>{20, 60, -1}));
  EXPECT_STREQ(list->GetEntryText(0), "");
  EXPECT_STREQ(list->GetEntryText(1), "extra song");
  EXPECT_STREQ(list->GetEntryText(2), "MUSIC/track");
  EXPECT_FALSE(list->IsEntryFile(1));
  EXPECT_TRUE(list->IsEntryFile(2));
  EXPECT_TRUE(list->IsEntryUsed(2));
  EXPECT_FALSE(list->IsEntryUsed(3));
  // Just below the range, just above it, and far above it: the getters must answer as for an
  // unused entry instead of reading outside the array.
  for (int32_t index : {-1, 70, INT_MAX}) {
    EXPECT_EQ(list->GetEntryId(index), -1) << index;
    EXPECT_STREQ(list->GetEntryText(index), "") << index;
    EXPECT_FALSE(list->IsEntryUsed(index)) << index;
    EXPECT_FALSE(list->IsEntryFile(index)) << index;
  }
}

// Texts are cut to their fields: 768 bytes for an entry, 64 for the name.
TEST(CVRPlayListTest, TextCopiesAreBounded) {
  const std::string longText(1000, 'a');
  struct Case {
    const char* name;
    size_t length;
    size_t expected;
  };
  // Exactly 768 characters come back whole, so the terminating NUL needs a place beyond the 768.
  // The 769 case is the first to lose a character.
  const Case cases[] = {{"short", 5, 5}, {"exact", 768, 768}, {"one over", 769, 768}, {"far over", 1000, 768}};
  for (const Case& c : cases) {
    const std::string text = longText.substr(0, c.length);
    auto list = std::make_unique<CVRPlayList>();
    list->AddSongText(60, text.c_str());
    list->AddFile(text.c_str());
    EXPECT_EQ(std::strlen(list->GetEntryText(0)), c.expected) << c.name;
    EXPECT_EQ(std::strlen(list->GetEntryText(1)), c.expected) << c.name;
  }
  const Case names[] = {{"short", 3, 3}, {"exact", 64, 64}, {"one over", 65, 64}, {"far over", 1000, 64}};
  for (const Case& c : names) {
    auto list = std::make_unique<CVRPlayList>();
    list->SetName(longText.substr(0, c.length).c_str());
    EXPECT_EQ(std::strlen(list->GetName()), c.expected) << c.name;
  }
  // A shorter name must leave no tail of the longer one. Null empties the name, whereas a null
  // entry text makes the add fail.
  auto list = std::make_unique<CVRPlayList>();
  list->SetName("a long first name");
  list->SetName("b");
  EXPECT_STREQ(list->GetName(), "b");
  list->SetName(nullptr);
  EXPECT_STREQ(list->GetName(), "");
}

TEST(CVRPlayListTest, RemoveMovesTheRestForward) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;
    int32_t index;
    int32_t result;
    std::vector<int32_t> expected;
  };
  // Only indexes below the count can be removed. Index 3 of three entries lies within the capacity
  // but is unused, so it answers 0 and leaves the list alone.
  const Case cases[] = {
      {"first of three", {10, 11, 12}, 0, 1, {11, 12}},
      {"middle", {10, 11, 12}, 1, 1, {10, 12}},
      {"last", {10, 11, 12}, 2, 1, {10, 11}},
      {"at the count", {10, 11, 12}, 3, 0, {10, 11, 12}},
      {"past the count", {10, 11, 12}, 69, 0, {10, 11, 12}},
      {"from an empty list", {}, 0, 0, {}},
      {"above 69", {10}, 70, 0, {10}},
      {"negative", {10}, -1, 0, {10}},
  };
  for (const Case& c : cases) {
    auto list = ListOfIds(c.ids);
    EXPECT_EQ(list->Remove(c.index), c.result) << c.name;
    EXPECT_EQ(Ids(*list), c.expected) << c.name;
    // Looks at everything behind the count, since a removal that only lowered the count would
    // leave a stale used entry there.
    for (int32_t i = list->GetCount(); i < kPlayListCapacity; ++i)
      EXPECT_FALSE(list->IsEntryUsed(i)) << c.name << " entry " << i;
  }
  // A full list: the last entry is cleared after the move.
  std::vector<int32_t> full;
  for (int32_t i = 0; i < kPlayListCapacity; ++i) full.push_back(i);
  auto list = ListOfIds(full);
  // Ids 1 to 69 move to entries 0 to 68. Entry 69 has no successor to copy from, so it has to be
  // emptied separately.
  list->Remove(0);
  EXPECT_EQ(list->GetCount(), 69);
  EXPECT_EQ(list->GetEntryId(68), 69);
  EXPECT_EQ(list->GetEntryId(69), -1);
}

TEST(CVRPlayListTest, SwapExchangesWholeEntries) {
  auto list = std::make_unique<CVRPlayList>();
  list->AddSongText(60, "extra");
  list->AddFile("MUSIC/x");
  list->Swap(0, 1);
  EXPECT_TRUE(list->IsEntryFile(0));
  EXPECT_STREQ(list->GetEntryText(0), "MUSIC/x");
  EXPECT_EQ(list->GetEntryId(1), 60);
  EXPECT_STREQ(list->GetEntryText(1), "extra");
  EXPECT_FALSE(list->IsEntryFile(1));
  // One index out of range is enough to make the call do nothing, whichever side it is on; entry 0
  // is still the file afterwards.
  list->Swap(0, 70);
  list->Swap(-1, 0);
  EXPECT_TRUE(list->IsEntryFile(0));
}

// The shared shuffle's exchanges (two draws each) are applied position by
// position: values [1, 2, 0] after exchanging 0-1 and 1-2 swap 0-1, 1-2, 2-0.
TEST(CVRPlayListTest, ShuffleSwapsEachPositionWithItsShuffledValue) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;
    std::vector<uint32_t> draws;
    std::vector<int32_t> expected;
  };
  // In the first case the three swaps turn 10, 11, 12 into 11, 10, 12, then 11, 12, 10, then 10,
  // 12, 11. This differs from simply picking entries by the values 1, 2, 0, which would give 11,
  // 12, 10. In the one-entry case the draws of 5 must still be brought into range.
  const Case cases[] = {
      {"three", {10, 11, 12}, {0, 1, 1, 2}, {10, 12, 11}},
      {"no exchange", {10, 11, 12}, {}, {10, 11, 12}},
      {"one entry", {10}, {5, 5}, {10}},
      {"empty", {}, {}, {}},
  };
  for (const Case& c : cases) {
    auto list = ListOfIds(c.ids);
    ScriptedDraws rng(c.draws);
    list->Shuffle(rng);
    EXPECT_EQ(Ids(*list), c.expected) << c.name;
  }
}

TEST(CVRPlayListTest, ShuffleKeepsEveryEntry) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < kPlayListCapacity; ++i) ids.push_back(i);
  for (uint32_t seed : {1u, 7u, 12345u}) {
    auto list = ListOfIds(ids);
    Lcg rng(seed);
    list->Shuffle(rng);
    std::vector<int32_t> shuffled = Ids(*list);
    // Holds for these fixed seeds, not for every possible one: a shuffle may leave the order as it
    // was. A changed seed or draw order can make this line fail.
    EXPECT_NE(shuffled, ids) << seed;
    // The ids were added in ascending order, so sorting must give them back exactly; a lost or
    // doubled entry would show.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, ids) << seed;
  }
}

TEST(CVRPlayListTest, ShuffleKeepingFirstNeverMovesIt) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    for (int32_t count : {1, 2, 5, 70}) {
      std::vector<int32_t> ids;
      for (int32_t i = 0; i < count; ++i) ids.push_back(100 + i);
      // The index of the entry to keep: 0 for one entry, 1 for two, and 4 for five or seventy.
      // That entry must end up at position 0, so for a nonzero index it is brought to the front
      // and only the others are left to chance.
      const int32_t first = count > 4 ? 4 : count - 1;
      auto list = ListOfIds(ids);
      Lcg rng(seed);
      list->ShuffleKeepingFirst(first, rng);
      std::vector<int32_t> shuffled = Ids(*list);
      EXPECT_EQ(shuffled[0], 100 + first) << seed << " " << count;
      std::sort(shuffled.begin(), shuffled.end());
      EXPECT_EQ(shuffled, ids) << seed << " " << count;
    }
  }
  auto list = ListOfIds({10, 11, 12});
  Lcg rng(5);
  // Index 3 equals the count and names no entry, so the call leaves the order alone, as it does
  // for -1.
  list->ShuffleKeepingFirst(3, rng);
  list->ShuffleKeepingFirst(-1, rng);
  EXPECT_EQ(Ids(*list), (std::vector<int32_t>{10, 11, 12}));
}

// --- The save record's lists ----------------------------------------------

std::unique_ptr<CKruSaveData> NewSave() { return std::make_unique<CKruSaveData>(); }

// Compares the whole record, including the bytes behind each text's end and the unused entries.
// Leftover bytes there count as a difference even when the visible texts agree.
template <class Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Write, read into a fresh list, write again: the record comes back byte
// for byte.
TEST(CVRPlayListTest, RecordsRoundTrip) {
  const std::string name64(64, 'n');
  const std::string path768(768, 'p');
  auto save = NewSave();

  auto videos = std::make_unique<CVRPlayList>();
  videos->SetName(name64.c_str());
  videos->AddSongText(0, "first song");
  // 36 characters fill a video text field completely, and 46 is the last game song id of this
  // kind. The next entry's 301 is the highest extra id it accepts.
  videos->AddSongText(46, std::string(36, 'v').c_str());
  videos->AddSongText(47 + 254, "last extra");
  ASSERT_EQ(videos->WriteMusicVideoList(*save, 0), 1);
  auto readVideos = std::make_unique<CVRPlayList>();
  ASSERT_EQ(readVideos->ReadMusicVideoList(*save, 0), 1);
  ASSERT_EQ(readVideos->WriteMusicVideoList(*save, 2), 1);
  EXPECT_TRUE(SameBytes(*save->GetMusicVideoList(0), *save->GetMusicVideoList(2)));
  EXPECT_EQ(Ids(*readVideos), (std::vector<int32_t>{0, 46, 301}));

  auto mp3 = std::make_unique<CVRPlayList>();
  mp3->SetName("evening");
  // The mp3 kind has its own limits: 55 is the last game song, 56 the first extra and 310 the
  // last. Files are mixed in between because they carry no id and must keep their place by their
  // text.
  mp3->AddSong(0);
  mp3->AddSong(55);
  mp3->AddSongText(56, "extra");
  mp3->AddFile(path768.c_str());
  mp3->AddFile("MUSIC/short");
  mp3->AddSongText(56 + 254, "last extra");
  ASSERT_EQ(mp3->WriteMp3List(*save, 1), 1);
  auto readMp3 = std::make_unique<CVRPlayList>();
  ASSERT_EQ(readMp3->ReadMp3List(*save, 1), 1);
  ASSERT_EQ(readMp3->WriteMp3List(*save, 0), 1);
  EXPECT_TRUE(SameBytes(*save->GetMp3List(0), *save->GetMp3List(1)));
  EXPECT_EQ(Ids(*readMp3), (std::vector<int32_t>{0, 55, 56, -1, -1, 310}));
  EXPECT_STREQ(readMp3->GetEntryText(3), path768.c_str());
  EXPECT_TRUE(readMp3->IsEntryFile(4));
}

TEST(CVRPlayListTest, WritingKeepsWhatEachRecordHolds) {
  auto save = NewSave();
  auto list = std::make_unique<CVRPlayList>();
  list->SetName("list");
  list->AddSongText(20, "game song text");
  list->AddSongText(60, std::string(50, 'e').c_str());
  ASSERT_EQ(list->WriteMp3List(*save, 0), 1);
  ASSERT_EQ(list->WriteMusicVideoList(*save, 0), 1);

  const SaveMp3List& mp3 = *save->GetMp3List(0);
  EXPECT_EQ(mp3.ids[0], 20);
  // Id 20 lies below 56, so its text is left out of the record and comes back empty on reading. Id
  // 60 is an extra and keeps its text.
  EXPECT_EQ(mp3.texts[0][0], 0) << "a game song stores its id alone";
  EXPECT_EQ(std::strlen(mp3.texts[1]), 50u);
  auto read = std::make_unique<CVRPlayList>();
  read->ReadMp3List(*save, 0);
  EXPECT_STREQ(read->GetEntryText(0), "");

  const SaveMusicVideoList& videos = *save->GetMusicVideoList(0);
  // The same 50 characters that the mp3 record keeps whole are cut to 36 here.
  EXPECT_EQ(std::strlen(videos.texts[1]), 36u);
  EXPECT_EQ(videos.ids[2], -1);
}

TEST(CVRPlayListTest, SlotsOutsideTheRecordAnswerZero) {
  auto save = NewSave();
  auto list = ListOfIds({1});
  list->SetName("x");
  for (int32_t slot : {-1, 3, INT_MAX}) {
    EXPECT_EQ(list->WriteMusicVideoList(*save, slot), 0) << slot;
    EXPECT_EQ(list->WriteMp3List(*save, slot), 0) << slot;
    EXPECT_EQ(list->ReadMusicVideoList(*save, slot), 0) << slot;
    EXPECT_EQ(list->ReadMp3List(*save, slot), 0) << slot;
  }
  // The refused reads must not have cleared or extended the list.
  EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1}));
}

TEST(CVRPlayListTest, AnUnnamedRecordIsNoList) {
  auto save = NewSave();
  // Id 5 would be a valid song in both kinds, so only the empty name can be what makes the reads
  // answer 0.
  save->GetMusicVideoList(1)->ids[0] = 5;
  save->GetMp3List(1)->ids[0] = 5;
  auto list = ListOfIds({1});
  list->SetName("kept");
  EXPECT_EQ(list->ReadMusicVideoList(*save, 1), 0);
  EXPECT_EQ(list->ReadMp3List(*save, 1), 0);
  EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1}));
  EXPECT_STREQ(list->GetName(), "kept");
}

TEST(CVRPlayListTest, ReadingAppends) {
  auto save = NewSave();
  auto saved = ListOfIds({3, 4});
  saved->SetName("saved");
  saved->WriteMusicVideoList(*save, 0);
  saved->WriteMp3List(*save, 0);
  auto list = ListOfIds({1});
  list->ReadMusicVideoList(*save, 0);
  list->ReadMp3List(*save, 0);
  EXPECT_EQ(Ids(*list), (std::vector<int32_t>{1, 3, 4, 3, 4}));
  EXPECT_STREQ(list->GetName(), "saved");

  // Parentheses matter: this is 70 entries of id 2, while braces would make a list of two ids.
  // Reading into the full list still answers 1 though nothing is added.
  std::vector<int32_t> full(kPlayListCapacity, 2);
  auto fullList = ListOfIds(full);
  EXPECT_EQ(fullList->ReadMp3List(*save, 0), 1);
  EXPECT_EQ(fullList->GetCount(), kPlayListCapacity);
}

// Ids from the memory stick: the second of three saved entries. One that
// names neither a game song nor an extra-content item below 255 ends the
// list.
TEST(CVRPlayListTest, SavedIdsThatNameNoSongEndTheList) {
  struct Case {
    int32_t id;
    bool mp3Song;
    bool videoSong;
  };
  // The limit is counted from each kind's first extra id. For 302 the mp3 offset is 302 - 56 = 246
  // and passes, while the video offset is 302 - 47 = 255 and ends the list.
  const Case cases[] = {
      {0, true, true},          {46, true, true},       {47, true, true},        {55, true, true},
      {56, true, true},         {47 + 254, true, true}, {47 + 255, true, false}, {56 + 254, true, false},
      {56 + 255, false, false}, {-2, false, false},     {INT_MAX, false, false}, {INT_MIN, false, false},
  };
  for (const Case& c : cases) {
    auto save = NewSave();
    for (int32_t kind = 0; kind < 2; ++kind) {
      const bool mp3 = kind == 0;
      int32_t* ids = mp3 ? save->GetMp3List(0)->ids : save->GetMusicVideoList(0)->ids;
      // An unnamed record would be refused before its ids were looked at.
      std::strcpy(mp3 ? save->GetMp3List(0)->name : save->GetMusicVideoList(0)->name, "list");
      ids[0] = 5;
      ids[1] = c.id;
      // A valid song behind the tested id shows whether reading stopped there or merely skipped
      // the entry. The read answers 1 in both cases.
      ids[2] = 6;
      auto list = std::make_unique<CVRPlayList>();
      ASSERT_EQ(mp3 ? list->ReadMp3List(*save, 0) : list->ReadMusicVideoList(*save, 0), 1);
      const bool song = mp3 ? c.mp3Song : c.videoSong;
      EXPECT_EQ(Ids(*list), song ? (std::vector<int32_t>{5, c.id, 6}) : (std::vector<int32_t>{5}))
          << (mp3 ? "mp3 " : "video ") << c.id;
    }
  }
}

// Saved names and texts may fill their fields without a NUL.
TEST(CVRPlayListTest, UnterminatedFieldsAreReadWithinTheField) {
  auto save = NewSave();
  SaveMusicVideoList& videos = *save->GetMusicVideoList(0);
  std::memset(videos.name, 'n', sizeof videos.name);
  // Filled with another letter so that a name read past its 64 bytes into the padding would show.
  std::memset(videos.padding, 'x', sizeof videos.padding);
  videos.ids[0] = 47;
  std::memset(videos.texts, 't', sizeof videos.texts);
  SaveMp3List& mp3 = *save->GetMp3List(0);
  std::memset(mp3.name, 'm', sizeof mp3.name);
  // Entry 0 keeps its untouched id and gets only a text, which is what makes it read back as a
  // file; entry 1 is a song by its id 60.
  std::memset(mp3.texts[0], 'p', sizeof mp3.texts[0]);
  std::memset(mp3.texts[1], 'p', sizeof mp3.texts[1]);
  mp3.ids[1] = 60;
  std::memset(mp3.padding2, 'x', sizeof mp3.padding2);

  auto list = std::make_unique<CVRPlayList>();
  ASSERT_EQ(list->ReadMusicVideoList(*save, 0), 1);
  EXPECT_EQ(std::string(list->GetName()), std::string(64, 'n'));
  EXPECT_EQ(std::string(list->GetEntryText(0)), std::string(36, 't'));
  // Needed because reading appends: without it the mp3 entries would follow the video ones, and
  // the count and indexes below would be off.
  list->Clear();
  ASSERT_EQ(list->ReadMp3List(*save, 0), 1);
  EXPECT_EQ(std::string(list->GetName()), std::string(64, 'm'));
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_TRUE(list->IsEntryFile(0));
  EXPECT_EQ(std::string(list->GetEntryText(0)), std::string(768, 'p'));
  EXPECT_EQ(std::string(list->GetEntryText(1)), std::string(768, 'p'));
}

}  // namespace
}  // namespace LumisongRoom
