// The music selector run frame by frame with pad input over a memory stick
// of extra-content tracks and MP3 files: L to the search and the track
// list, R back, the preview started and stopped with SQUARE, CROSS in the
// MP3 folders, the length limit by mode, a stream error's dialog, and no
// track at all.
#include "game/ui/CMusicSelector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/ui/CSpriteManager.h"
#include "platform/kit/cri_adx.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/MusicWindowFixture.h"
#include "tests/platform/kit/kit_audio_setup.h"
#include "tests/platform/kit/kit_fixture.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraContent.h"

namespace {

// Runs the selector against a sandboxed memory stick and a small disc, with files, sound and
// dialogs advancing as in the application. SetUp builds the disc and starts the sound; a test then
// writes its tracks or MP3 files before it opens the selector. Frame is the single step under
// everything else: RunToScreen repeats it until a screen is running, OpenList uses that to reach
// the list, and OpenTracks goes on from there to the track list. The checks read the selector's
// state and the list of window 0, whose contents change with the screen.
constexpr int32_t kTracks = 3;
const std::string kTone = kit_test::readFixture("tone.ogg");

class MusicSelectorTest : public ui_test::MusicWindowFixture {
 protected:
  // Seven sound entries, ids 2 to 8, share the same tone, so the sound manager finds data for each
  // of them. The file system is initialised before the sound manager.
  void SetUp() override {
    MusicWindowFixture::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone, so without this
    // check the code below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    discgen::KruArchiveWriter data;
    for (int32_t id = 2; id <= 8; ++id) data.add(static_cast<uint16_t>(id), "se" + std::to_string(id), kTone);
    files_test::putDiscArchives(*sandbox, data.bytes(), kit_test::kTinyArchive, kit_test::kTinyArchive);
    kit_test::startKitAudio();
    ASSERT_EQ(GetKruFile().Init(), 1);
    // Success is 0 here, while the file system's Init above answers 1.
    ASSERT_EQ(GetSoundManager().Init(), 0);
  }
  // Track `number` of category 3 named `name`, as the generator writes it;
  // a damaged one's music is no Vorbis stream.
  void PutTrack(int32_t number, const std::string& name, bool damaged = false) {
    discgen::ExtraTrack track;
    track.number = number;
    track.name = name;
    track.value2 = "132";
    track.music = "tune 132 C5:1 E5:1 G5:2";
    std::vector<discgen::DlcEntry> entries;
    std::string message;
    ASSERT_TRUE(discgen::makeExtraTrackEntries(track, entries, message)) << message;
    // The music is the last entry. It is replaced before the package is written, so the package
    // itself stays well formed and the fault shows only when the stream is played.
    if (damaged) entries.back().bytes = std::string(200, 'x');
    ASSERT_TRUE(discgen::writeDlcPackage(sandbox->host("ms0"), kTrackCategory, number, entries, message)) << message;
  }
  // One application frame with the buttons pressed: the selector's answer.
  int32_t Frame(std::initializer_list<int32_t> buttons = {}) {
    // The press is set before the selector's update and released right after it, so it lasts for
    // exactly one update. The answer is taken before the UI, file, stream and sound steps run, and
    // therefore belongs to the frame of the press.
    Press(buttons);
    const int32_t result = selector.Update();
    Press({});
    ui::CUiContext::Step(1.0f / 30.0f, 1.0f / 30.0f);
    GetKruFile().Update();
    ADXT_ExecServer();
    GetSoundManager().Update(1.0f / 30.0f);
    CSysDialogState::Update();
    // Dialogs are stepped only while one is active, and after the selector's update, so a dialog
    // opened in this frame gets its first step in the same frame.
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    return result;
  }
  // Frames until the selector runs screen `screen` with its window open:
  // the frames taken, -1 after `limit`.
  int32_t RunToScreen(int32_t screen, int32_t limit = 3000) {
    // The state is tested before a frame is run, so a screen that is already running gives 0 with
    // no frame spent. The default limit of 3000 frames is 100 seconds of application time.
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (selector.GetScreen() == screen && selector.GetPhase() == CMusicSelector::kPhaseRunning) return frame;
      Frame();
    }
    return -1;
  }
  // Looked up again on each call, because the window is rebuilt between screens and a kept pointer
  // could go stale.
  static ui::CUiListMenu* List(int32_t column = 0) { return ui::CUiContext::GetWindowList(0, column); }
  // The first row whose text equals the label, or -1 when no row has it.
  static int32_t RowOf(int32_t column, const std::string& label) {
    for (int32_t r = 0; r < List(column)->GetCount(); ++r) {
      if (label == List(column)->GetItem(r)->text) return r;
    }
    return -1;
  }
  // Opens in the mode and runs to the running list screen.
  void OpenList(int32_t mode) {
    ASSERT_EQ(selector.Open(mode, 0, 1), 1);
    ASSERT_GE(RunToScreen(CMusicSelector::kScreenList), 0);
    ASSERT_NE(selector.GetActiveWindow(), nullptr);
  }
  // From the songs column with L to the running track list.
  void OpenTracks() {
    // A failed ASSERT inside OpenList leaves only OpenList; the wrapper makes this function stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(OpenList(CMusicSelector::kModeSong));
    EXPECT_EQ(Frame({kPadL}), ui::kWindowPreviousColumn) << "L leaves the songs column in its frame";
    // The search is already the next screen in the frame of the press. It is passed through
    // without input on the way to the track list.
    EXPECT_EQ(selector.GetNextScreen(), CMusicSelector::kScreenSearch);
    ASSERT_GE(RunToScreen(CMusicSelector::kScreenExtraSongs), 0);
  }

  static constexpr int32_t kTrackCategory = CMusicSelector::kTrackCategory;
  CMusicSelector selector;
};

TEST_F(MusicSelectorTest, LSearchesTheTracksAndRReturnsToTheList) {
  // The numbers are 0, 2 and 4, so a row and its track number differ from the second row on: row 1
  // holds number 2, which the itemNumber check below relies on.
  for (int32_t n = 0; n < kTracks; ++n) PutTrack(n * 2, "TRACK " + std::to_string(n));
  ASSERT_NO_FATAL_FAILURE(OpenTracks());
  ASSERT_EQ(List()->GetCount(), kTracks);
  for (int32_t n = 0; n < kTracks; ++n) EXPECT_EQ(RowOf(0, "TRACK " + std::to_string(n)), n);
  EXPECT_EQ(List()->HasRightArrow(), 1);
  EXPECT_EQ(List()->GetItem(0)->b5Reacts, 1) << "SQUARE previews in the song mode";
  CMusicSelector::ExtraSongInfo info{};
  ASSERT_EQ(selector.GetExtraSongInfo(info, 1), 1);
  EXPECT_EQ(info.itemNumber, 2);
  EXPECT_STREQ(info.name, "TRACK 1");

  EXPECT_EQ(Frame({kPadR}), ui::kWindowNextColumn);
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenList), 0);
  ASSERT_EQ(List(0)->GetCount(), Window::CWindowMusic::kSongCount) << "the list window is back";
  // A released list counts -1, which tells it apart from a list with no entries.
  EXPECT_EQ(selector.GetDlcList().GetCount(), -1) << "the track list is let go";
}

TEST_F(MusicSelectorTest, SquareTwiceStartsAndStopsThePreviewAndAnotherTrackSwitchesIt) {
  PutTrack(0, "FIRST");
  PutTrack(1, "SECOND");
  ASSERT_NO_FATAL_FAILURE(OpenTracks());
  List()->SetSelected(1);
  EXPECT_EQ(Frame({kPadSquare}), ui::kWindowNoResult);
  // SQUARE leads to the loading screen in the same frame; the preview plays once the track list is
  // running again.
  EXPECT_EQ(selector.GetScreen(), CMusicSelector::kScreenPreviewLoad);
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenExtraSongs), 0);
  EXPECT_EQ(selector.IsPreviewPlaying(), 1);
  // A song id is the track number plus 56: number 1 gives 57, and number 0 gives 56 below.
  EXPECT_EQ(selector.GetPreviewSongId(), 57);
  EXPECT_NE(GetSoundManager().IsBgmKindPlaying(1), 0);

  List()->SetSelected(0);
  Frame({kPadSquare});
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenExtraSongs), 0);
  EXPECT_EQ(selector.GetPreviewSongId(), 56) << "another track switches the preview";

  // The second press on the playing track stops it within this one frame, with no loading screen,
  // so the checks follow at once.
  Frame({kPadSquare});
  EXPECT_EQ(selector.IsPreviewPlaying(), 0);
  EXPECT_EQ(selector.GetPreviewSongId(), -1);
  EXPECT_EQ(selector.GetScreen(), CMusicSelector::kScreenExtraSongs) << "the list stays open";
  EXPECT_FALSE(GetKruFile().IsAltArchive());
}

TEST_F(MusicSelectorTest, AStreamErrorShowsTheDialogAndReopensTheList) {
  PutTrack(0, "BROKEN", true);
  ASSERT_NO_FATAL_FAILURE(OpenTracks());
  Frame({kPadSquare});
  int32_t frame = 0;
  // Waits for the screen alone, not for its running phase as RunToScreen does, so the checks below
  // see the state as the dialog comes up. The cap of 600 frames is 20 seconds.
  for (; frame < 600 && selector.GetScreen() != CMusicSelector::kScreenErrorDialog; ++frame) Frame();
  ASSERT_LT(frame, 600) << "the error dialog";
  EXPECT_EQ(selector.IsPreviewPlaying(), 0);
  EXPECT_FALSE(selector.GetDlcList().IsItemLoaded());
  // No button is pressed from here on. The selector comes back to the list screen with the songs,
  // not to the track list where the preview was started.
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenList), 0);
  EXPECT_EQ(List(0)->GetCount(), Window::CWindowMusic::kSongCount);
}

// A track played straight by its id needs no list; a missing one fails.
TEST_F(MusicSelectorTest, PlayExtraSongLoadsTheTrackDirectly) {
  PutTrack(4, "DIRECT");
  CMusicSelector::ExtraSongInfo info{};
  EXPECT_EQ(selector.GetExtraSongInfo(info, 0), 0) << "no track list";
  int32_t result = 0;
  // The call answers 0 while the track is loading and has to be repeated, with a frame between
  // calls to move the files and the stream on. 1 means playing and 2 means failed. Id 60 is track
  // number 4, from 56 + 4.
  for (int32_t frame = 0; frame < 3000 && result == 0; ++frame) {
    result = selector.PlayExtraSong(60);
    Frame();
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(selector.IsPreviewPlaying(), 1);
  EXPECT_NE(GetSoundManager().IsBgmKindPlaying(1), 0);
  selector.StopPreview();
  // Reset to 0, or the loop below would end before its first call. Id 61 would be track number 5,
  // which is not on the stick.
  result = 0;
  for (int32_t frame = 0; frame < 3000 && result == 0; ++frame) {
    result = selector.PlayExtraSong(61);
    Frame();
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(selector.IsPreviewPlaying(), 0);
}

TEST_F(MusicSelectorTest, NoTrackShowsTheMessageUntilCircle) {
  ASSERT_NO_FATAL_FAILURE(OpenList(CMusicSelector::kModeSong));
  Frame({kPadL});
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenMessage), 0);
  // CROSS does not close the message, even over five frames; CIRCLE does.
  for (int32_t i = 0; i < 5; ++i) Frame({kPadCross});
  EXPECT_EQ(selector.GetScreen(), CMusicSelector::kScreenMessage);
  Frame({kPadCircle});
  ASSERT_GE(RunToScreen(CMusicSelector::kScreenList), 0);
}

TEST_F(MusicSelectorTest, CrossLeavesASubfolderAndIsReportedAtTheTop) {
  Put("MUSIC/Folder/in.mp3", Tone());
  ASSERT_NO_FATAL_FAILURE(OpenList(CMusicSelector::kModeSong));
  EXPECT_EQ(Frame({kPadR}), ui::kWindowNextColumn);
  List(1)->SetSelected(RowOf(1, "Folder"));
  // Entering a folder gives no result to the caller. The column is refilled within the same frame,
  // so the file is listed at once, under its name without the extension.
  EXPECT_EQ(Frame({kPadCircle}), ui::kWindowNoResult);
  ASSERT_GE(RowOf(1, "in"), 0);
  EXPECT_EQ(Frame({kPadCross}), ui::kWindowNoResult);
  ASSERT_GE(RowOf(1, "Folder"), 0);
  // The same button has two answers: inside a subfolder it goes up one level and reports nothing,
  // while at the top there is nowhere to go and the caller gets the cancel.
  EXPECT_EQ(Frame({kPadCross}), ui::kWindowCancel);
}

TEST_F(MusicSelectorTest, A1500SecondTrackIsRefusedInTheSongModeAndTakenInTheTheaterMode) {
  Put("MUSIC/long.mp3", mp3gen::SilentMp3(1500.0));
  // The same 25-minute file is tried in both modes. The selector is closed at the end of each
  // pass, since the next pass opens it again.
  for (int32_t mode : {CMusicSelector::kModeSong, CMusicSelector::kModeTheater}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(OpenList(mode));
    EXPECT_EQ(Frame({kPadR}), ui::kWindowNextColumn);
    List(1)->SetSelected(RowOf(1, "long"));
    EXPECT_EQ(Frame({kPadCircle}), mode == CMusicSelector::kModeSong ? ui::kWindowNoResult : ui::kWindowDecide);
    selector.Close();
    EXPECT_EQ(selector.GetScreen(), CMusicSelector::kScreenNone);
  }
}

}  // namespace
