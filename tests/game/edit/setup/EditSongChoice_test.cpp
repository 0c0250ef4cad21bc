// What the song page's decision writes into the edit: source, song, tempo
// map, length and title, by the source and by why the page runs (a new edit
// or a stored one); an extra-content song the list no longer holds is
// refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

struct Edit {
  Edit() {
    session->edit = edit.get();
    edit->ClearChart();
  }
  std::string Title() const { return std::string(edit->GetTitle(), strnlen(edit->GetTitle(), 40)); }
  CKruEditSession::SongChoice Mp3(const char* title) const {
    return {CKruEditSession::kSongUserMp3, 0, "file", title, nullptr};
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST(EditSongChoice, ANewMp3EditIs300MeasuresAt120BpmIn44WithItsTitleCutToWholeCharacters) {
  // Shift-JIS: "\x82\xa0" is one two-byte character.
  const std::string thirtyFour(34, 'a');
  const struct {
    std::string title, kept;
  } cases[] = {
      {std::string(40, 'x'), std::string(36, 'x')},
      {std::string(36, 'y'), std::string(36, 'y')},
      {"Short", "Short"},
      // Byte 35 is one byte, byte 36 would lead a two-byte character.
      {thirtyFour + "b\x82\xa0\x82\xa0", thirtyFour + "b"},
      // Byte 35 and 36 are one two-byte character.
      {thirtyFour + "\x82\xa0\x82\xa0", thirtyFour + "\x82\xa0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Edit e;
    e.edit->SetTempo(0, 90);
    e.edit->SetTempo(10, 150);
    e.edit->SetTimeSignature(0, 1);
    ASSERT_TRUE(e.session->ApplySongChoice(e.Mp3(c.title.c_str())));
    EXPECT_EQ(e.session->songSource, CKruEditSession::kSongUserMp3);
    EXPECT_EQ(e.edit->GetSong(), CKruEditData::kUserSong);
    EXPECT_EQ(e.edit->GetSongLengthMeasures(), 300);
    for (int32_t measure : {0, 10, 299}) {
      EXPECT_EQ(e.edit->TempoAt(measure), 120) << measure;
      EXPECT_EQ(e.edit->TimeSignatureAt(measure), 3) << measure;
    }
    EXPECT_EQ(e.Title(), c.kept);
    EXPECT_EQ(e.session->caption[0], '\0') << "a new MP3 edit's play song name stays empty";
  }
}

TEST(EditSongChoice, AGameSongBringsItsLengthAndNameOrKeepsAStoredEditsLength) {
  const stage::GameSongRow* row = GetGameSongEntry(0);
  ASSERT_NE(row, nullptr);
  const struct {
    int32_t purpose, lengthBefore, length;
    bool takesName;
  } cases[] = {
      {0, 600, row->measures, true},
      {1, 50, row->measures, false},
      {2, 50, 50, false},
      {3, 599, row->measures, false},  // capped by the song
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purpose);
    Edit e;
    e.session->loadPurpose = c.purpose;
    e.edit->SetSongLength(c.lengthBefore);
    e.edit->SetTitle("Stored");
    ASSERT_TRUE(e.session->ApplySongChoice({CKruEditSession::kSongGame, 0, "Song zero", nullptr, nullptr}));
    EXPECT_EQ(e.session->songSource, CKruEditSession::kSongGame);
    EXPECT_EQ(e.session->songSoundId, row->soundId);
    EXPECT_EQ(e.edit->GetSong(), 0);
    EXPECT_EQ(e.edit->GetSongLengthMeasures(), c.length);
    EXPECT_EQ(e.Title(), c.takesName ? "Song zero" : "Stored");
    EXPECT_STREQ(e.session->caption, c.takesName ? "Song zero" : "Stored");
  }
}

TEST(EditSongChoice, AnExtraSongIsTakenFromItsRecordAndRefusedWithoutOne) {
  EditExtraSong record{};
  record.itemNumber = 7;
  std::strcpy(record.name, "Extra tune");
  record.lengthMeasures = 80;
  Edit e;
  ASSERT_TRUE(e.session->ApplySongChoice({CKruEditSession::kSongExtra, 0, nullptr, nullptr, &record}));
  EXPECT_EQ(e.edit->GetSong(), CKruEditData::kExtraSong);
  EXPECT_EQ(e.edit->GetMusicFileIndex(), 7);
  EXPECT_EQ(e.edit->GetChart().extraSong.itemNumber, 7);
  EXPECT_EQ(e.edit->GetSongLengthMeasures(), 80);
  EXPECT_EQ(e.Title(), "Extra tune");
  EXPECT_EQ(e.edit->TempoAt(0), 120);

  // The entry is gone: nothing changes, the page stays on its list.
  Edit missing;
  ASSERT_TRUE(missing.session->ApplySongChoice({CKruEditSession::kSongGame, 0, "Song zero", nullptr, nullptr}));
  const int32_t length = missing.edit->GetSongLengthMeasures();
  EXPECT_FALSE(missing.session->ApplySongChoice({CKruEditSession::kSongExtra, 0, nullptr, nullptr, nullptr}));
  EXPECT_EQ(missing.edit->GetSong(), 0);
  EXPECT_EQ(missing.session->songSource, CKruEditSession::kSongGame);
  EXPECT_EQ(missing.edit->GetSongLengthMeasures(), length);
  EXPECT_EQ(missing.Title(), "Song zero");
}

}  // namespace
