// The music selector's list windows: the songs column in the song order
// with the save record's marks, and the MP3 column over a memory stick of
// the test's own: folders and files, SQUARE per row, going up and down
// folders, the length limit of the song window, and the stick's removal.
#include "game/ui/CWindowMusic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/app/save/ContentTables.h"
#include "game/ui/UiWindowInput.h"
#include "tests/game/ui/MusicWindowFixture.h"

namespace Window {
namespace {

constexpr int32_t kId = CWindowMusic::kWindowId;

class MusicWindowTest : public ui_test::MusicWindowFixture {
 protected:
  static ui::CUiListMenu* List(int32_t column) { return ui::CUiContext::GetWindowList(kId, column); }
  // One frame of the window with the buttons pressed.
  static int32_t Frame(CWindowMusic& window, std::initializer_list<int32_t> buttons) {
    // The result is taken while the buttons are down; releasing them before returning keeps a
    // press from reaching the next frame.
    Press(buttons);
    const int32_t result = window.Update();
    Press({});
    return result;
  }
  // Opens the window shown, then moves to the MP3 column.
  static void OpenOnMp3Column(CWindowMusic& window) {
    // A failed ASSERT leaves only this helper, not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The stick needs a file or folder first: on an empty one the move to
    // the column gives no result and the check here fails.
    ASSERT_EQ(window.OpenDefault(0, 1), 1);
    ShowOpen(kId);
    ASSERT_EQ(Frame(window, {kPadR}), ui::kWindowNextColumn);
    ASSERT_EQ(ui::CUiContext::GetFocusedWindowColumn(), CWindowMusic::kMp3Column);
  }
  static int32_t RowOf(const char* label) {
    // Whole labels are compared, so a label that was cut is found only by its cut form. No match
    // gives -1.
    for (int32_t r = 0; r < List(1)->GetCount(); ++r) {
      if (std::strcmp(List(1)->GetItem(r)->text, label) == 0) return r;
    }
    return -1;
  }
  static std::string MessageShown() {
    const ui::CUiListMenu* list = List(1);
    // A message is recognized by three rows with decide switched off, its text in the third. A
    // listing that happens to have three entries keeps decide on and gives the empty string.
    return list->GetCount() == 3 && list->IsDecideEnabled() == 0 ? list->GetItem(2)->text : "";
  }
  static int32_t SoundOf(int32_t button) {
    return ui::DecideWindowInput(*ui::CUiContext::FindWindow(kId), static_cast<uint16_t>(1 << button)).sound;
  }
};

TEST_F(MusicWindowTest, TheSongsColumnFollowsTheSongOrderAndADecideClearsABuiltInSongsNewMark) {
  CKruSaveData& save = GetGameData().GetSaveData();
  // The song is looked up through the order table, so row 3 is selected later by position while
  // the save record is asked by song number.
  const int32_t newSong = ExtendedSongList(3);
  save.SetUnlockA(UnlockKind::kSongs, newSong, 1);
  save.SetSongNewMark(newSong, 1);
  ASSERT_TRUE(save.IsSongNew(newSong));
  CWindowMusic window;
  ASSERT_EQ(window.OpenDefault(1, 1), 1);
  ShowOpen(kId);
  const ui::CUiListMenu& songs = *List(0);
  ASSERT_EQ(songs.GetCount(), CWindowMusic::kSongCount);
  EXPECT_EQ(songs.HasLeftArrow(), 1);
  for (int32_t row = 0; row < CWindowMusic::kSongCount; ++row) {
    SCOPED_TRACE(row);
    const ui::UiListItem& item = *songs.GetItem(row);
    EXPECT_EQ(item.value, ExtendedSongList(row));
    EXPECT_EQ(item.decideAllowed, save.IsSongOwned(item.value) ? 1 : 0);
    EXPECT_STREQ(item.text, save.IsSongOwned(item.value) ? GetSongTitle(item.value) : kUnavailableLabel);
    EXPECT_EQ((item.flags & kIconMark) != 0, false) << "current 65535 marks nothing";
  }
  EXPECT_EQ((songs.GetItem(3)->flags & kIconHighlight) != 0, true);
  EXPECT_FLOAT_EQ(window.GetCompletion(), save.SongPercent());

  ui::CUiContext::GetWindowList(kId, 0)->SetSelected(3);
  EXPECT_EQ(Frame(window, {kPadCircle}), ui::kWindowDecide);
  EXPECT_FALSE(save.IsSongNew(newSong));
  // An extra song slot keeps its mark.
  const int32_t slot = 47;
  // Locking first makes the next line a real change from 0 to 1, which marks the slot new whatever
  // its state was before. Index 0 is the first extra song, slot 47.
  save.SetUnlockA(UnlockKind::kExtraSongs, slot - 47, 0);
  save.SetUnlockA(UnlockKind::kExtraSongs, slot - 47, 1);
  ASSERT_TRUE(save.IsSongNew(slot)) << "an unlock marks the slot new";
  // The rows were filled before the unlock, so without a refresh the slot's row would still carry
  // its old state and might refuse the decision.
  window.RefreshLists();
  // The slot's row is found by its value, since the column follows the song order and not slot
  // numbers.
  for (int32_t row = 0; row < CWindowMusic::kSongCount; ++row) {
    if (List(0)->GetItem(row)->value == slot) List(0)->SetSelected(row);
  }
  EXPECT_EQ(Frame(window, {kPadCircle}), ui::kWindowDecide);
  EXPECT_TRUE(save.IsSongNew(slot));
}

TEST_F(MusicWindowTest, TheMp3ColumnListsFoldersAndFilesWithTheirIconsAndLabels) {
  const std::string longName(60, 'n');
  Put("MUSIC/Folder/in.mp3", Tone());
  Put("MUSIC/song.mp3", Tone());
  Put("MUSIC/" + longName + ".mp3", Tone());
  // One byte and 25 two-byte characters: 51 bytes, cut to 49.
  std::string wide = "w";
  // On disk each character takes three bytes, in the label two, so 24 of them and the leading byte
  // make 49. A cut at the limit of 50 would keep half of the 25th character.
  for (int32_t i = 0; i < 25; ++i) wide += "\xe3\x81\x82";
  Put("MUSIC/" + wide + ".mp3", Tone());
  CWindowMusic window;
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(window));
  // Folder, song, the long name and the wide name; the file inside Folder is not counted.
  ASSERT_EQ(window.GetMp3EntryCount(), 4);
  int32_t wideRow = -1;
  for (int32_t r = 0; r < List(1)->GetCount(); ++r) {
    if (List(1)->GetItem(r)->text[0] == 'w') wideRow = r;
  }
  ASSERT_GE(wideRow, 0);
  EXPECT_EQ(std::strlen(List(1)->GetItem(wideRow)->text), 49u) << "a two-byte character is never split";
  const int32_t folder = RowOf("Folder");
  const int32_t file = RowOf("song");
  const int32_t cut = RowOf(longName.substr(0, 50).c_str());
  ASSERT_GE(folder, 0);
  ASSERT_GE(file, 0);
  ASSERT_GE(cut, 0) << "a long label is cut to 50 bytes";
  EXPECT_EQ(List(1)->GetItem(folder)->flags, static_cast<uint32_t>(kIconFolder));
  EXPECT_EQ(List(1)->GetItem(file)->flags, static_cast<uint32_t>(kIconFile));
  List(1)->SetSelected(folder);
  EXPECT_EQ(SoundOf(kPadSquare), ui::kSoundRefuse);
  List(1)->SetSelected(file);
  EXPECT_EQ(SoundOf(kPadSquare), ui::kSoundAccept);
  EXPECT_EQ(Frame(window, {kPadSquare}), ui::kWindowButton5) << "a playable file goes to the owner";

  CWindowMp3Theater theater;
  // Both windows use the same id, and the UI context refuses an id in use, so the first must close
  // before the theater window opens.
  window.Close();
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(theater));
  for (int32_t row : {RowOf("Folder"), RowOf("song")}) {
    List(1)->SetSelected(row);
    EXPECT_EQ(SoundOf(kPadSquare), ui::kSoundNone) << "SQUARE does nothing in the theater window";
  }
}

TEST_F(MusicWindowTest, CrossInASubfolderGoesUpAndAtTheTopReachesTheOwner) {
  Put("MUSIC/Folder/Inner/deep.mp3", Tone());
  Put("MUSIC/top.mp3", Tone());
  CWindowMusic window;
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(window));
  List(1)->SetSelected(RowOf("Folder"));
  EXPECT_EQ(Frame(window, {kPadCircle}), ui::kWindowNoResult) << "entering a folder is consumed";
  ASSERT_GE(RowOf("Inner"), 0);
  List(1)->SetSelected(RowOf("Inner"));
  EXPECT_EQ(Frame(window, {kPadCircle}), ui::kWindowNoResult);
  ASSERT_GE(RowOf("deep"), 0);
  // From the innermost folder two presses go up one level each and are consumed; the third, at the
  // top, is returned as a cancel.
  EXPECT_EQ(Frame(window, {kPadCross}), ui::kWindowNoResult);
  EXPECT_GE(RowOf("Inner"), 0);
  EXPECT_EQ(Frame(window, {kPadCross}), ui::kWindowNoResult);
  EXPECT_GE(RowOf("top"), 0);
  EXPECT_EQ(Frame(window, {kPadCross}), ui::kWindowCancel) << "at the top CROSS is the owner's";

  // Without the owner's cancel, CROSS works only below the top.
  window.Close();
  ASSERT_EQ(window.OpenDefault(0, 0), 1);
  ShowOpen(kId);
  ASSERT_EQ(Frame(window, {kPadR}), ui::kWindowNextColumn);
  EXPECT_EQ(List(1)->IsCancelEnabled(), 0);
  List(1)->SetSelected(RowOf("Folder"));
  Frame(window, {kPadCircle});
  // Entering the folder turns cancel on, because CROSS now has a level to go back to.
  EXPECT_EQ(List(1)->IsCancelEnabled(), 1);
}

TEST_F(MusicWindowTest, ATrackOf1500SecondsIsRefusedByTheSongWindowAndTakenByTheTheaterWindow) {
  // The same track is used for both windows: the song window answers with a message, the theater
  // window passes the decision on, so the length limit belongs to the song window alone.
  Put("MUSIC/long.mp3", mp3gen::SilentMp3(1500.0));
  Put("MUSIC/junk.mp3", std::vector<uint8_t>(64, 0x11));
  CWindowMusic songs;
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(songs));
  List(1)->SetSelected(RowOf("long"));
  EXPECT_EQ(Frame(songs, {kPadCircle}), ui::kWindowNoResult);
  EXPECT_EQ(MessageShown(), "The file is empty or too long.");
  EXPECT_EQ(List(1)->IsColumnSwitchEnabled(), 0);
  EXPECT_TRUE(songs.GetHandler() == &CWindowMusic::HandlePlayError);
  EXPECT_EQ(Frame(songs, {kPadCircle}), ui::kWindowNoResult) << "decide is off meanwhile";
  EXPECT_EQ(Frame(songs, {kPadCross}), ui::kWindowNoResult);
  EXPECT_GE(RowOf("long"), 0) << "CROSS returns to the listing";
  List(1)->SetSelected(RowOf("junk"));
  EXPECT_EQ(Frame(songs, {kPadCircle}), ui::kWindowNoResult);
  // Sixty-four equal bytes hold no playable audio, and that gives another message than a track
  // over the limit.
  EXPECT_EQ(MessageShown(), "Cannot play a file");
  songs.Close();

  CWindowMp3Theater theater;
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(theater));
  List(1)->SetSelected(RowOf("long"));
  EXPECT_EQ(Frame(theater, {kPadCircle}), ui::kWindowDecide);
}

TEST_F(MusicWindowTest, WithoutAStickTheColumnShowsItsMessageAndComesBackWithTheStick) {
  Put("MUSIC/song.mp3", Tone());
  CWindowMusic window;
  ASSERT_NO_FATAL_FAILURE(OpenOnMp3Column(window));
  ASSERT_GE(RowOf("song"), 0);
  platform::io::pullMemoryStick();
  // An idle frame with no button is enough for the window to notice the missing stick, and
  // likewise its return below.
  EXPECT_EQ(Frame(window, {}), ui::kWindowNoResult);
  EXPECT_EQ(MessageShown(), "No MemoryStick");
  EXPECT_TRUE(window.GetHandler() == &CWindowMusic::HandleNoMemoryStick);
  platform::io::insertMemoryStick();
  EXPECT_EQ(Frame(window, {}), ui::kWindowNoResult);
  EXPECT_TRUE(window.GetHandler() == &CWindowMusic::HandleListing);
  EXPECT_GE(RowOf("song"), 0);
}

// The message stands in the middle of the window's six rows; its handler
// takes every press but CROSS, the column switch that showed it included.
TEST_F(MusicWindowTest, AnEmptyStickShowsTheEmptyMessage) {
  CWindowMusic window;
  ASSERT_EQ(window.OpenDefault(0, 1), 1);
  ShowOpen(kId);
  // With something to list, R returns the next-column result. Here the message's handler is
  // already in place and consumes the press, although the focus has moved, so OpenOnMp3Column
  // cannot be used.
  EXPECT_EQ(Frame(window, {kPadR}), ui::kWindowNoResult);
  ASSERT_EQ(ui::CUiContext::GetFocusedWindowColumn(), CWindowMusic::kMp3Column);
  EXPECT_EQ(MessageShown(), "Empty folder");
  EXPECT_EQ(List(1)->GetItem(0)->text[0], '\0');
  EXPECT_TRUE(window.GetHandler() == &CWindowMusic::HandleEmptyFolder);
  EXPECT_EQ(Frame(window, {kPadCircle}), ui::kWindowNoResult);
  EXPECT_EQ(Frame(window, {kPadCross}), ui::kWindowCancel) << "at the top CROSS is the owner's";
}

}  // namespace
}  // namespace Window
