// What the MP3 theater shows for a list entry: a file's name cut from its
// path, a game song's name, an extra-content song's stored name.
#include "game/room/activities/CKruVRMp3Theater.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/GameSongTable.h"
#include "game/app/GameTextTables.h"
#include "tests/game/ui/DiscTextTables.h"

namespace LumisongRoom {
namespace {

class Mp3TheaterEntries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    ui_test::RegisterDiscTextTables();
    theater.reset(new CKruVRMp3Theater());
    ASSERT_NE(theater, nullptr);
  }
  void TearDown() override {
    theater.reset();
    ui::SetGameTextTables(nullptr, nullptr);
  }

  std::unique_ptr<CKruVRMp3Theater> theater;
  CVRPlayList& list() { return theater->lists[1]; }
};

TEST_F(Mp3TheaterEntries, AFileShowsItsNameAfterTheLastFolderCutTo50BytesOnACharacter) {
  const std::string longName(60, 'a');
  // 26 hiragana "a" (E3 81 82 in UTF-8), two bytes each in game text.
  std::string wide;
  for (int i = 0; i < 26; ++i) wide += "\xE3\x81\x82";
  struct Case {
    std::string path;
    size_t bytes;
  };
  const Case cases[] = {
      {"/MUSIC/Sunrise", 7},  {"/PSP/MUSIC/dir/sub/Evening", 7}, {"Plain", 5}, {"/MUSIC/" + longName, 50},
      {"/MUSIC/" + wide, 50},  // 25 whole characters of 26
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    list().Clear();
    list().AddFile(c.path.c_str());
    theater->MakeDisplayNames(list(), 1);
    const char* shown = theater->GetEntryText(list(), 1, 0);
    EXPECT_EQ(std::strlen(shown), c.bytes);
    // The display names of list 1 are its own slots.
    EXPECT_EQ(shown, theater->displayNames[1 * kPlayListCapacity + 0]);
  }
  list().Clear();
  list().AddFile("/MUSIC/Sunrise");
  theater->MakeDisplayNames(list(), 1);
  EXPECT_STREQ(theater->GetEntryText(list(), 1, 0), "Sunrise");
}

TEST_F(Mp3TheaterEntries, SongsShowTheSongTablesNameOrTheStoredName) {
  list().Clear();
  list().AddSong(3);
  list().AddSongText(60, "Extra song");
  list().AddSong(-5);
  EXPECT_STREQ(theater->GetEntryText(list(), 1, 0), GetGameSongEntry(3)->name);
  EXPECT_STREQ(theater->GetEntryText(list(), 1, 1), "Extra song");
  EXPECT_STREQ(theater->GetEntryText(list(), 1, 2), "");
  EXPECT_STREQ(theater->GetEntryText(list(), 1, kPlayListCapacity), "");
}

}  // namespace
}  // namespace LumisongRoom
