// The session's song preview by song source (what starts, from when, for how
// long, and the MP3 start that waits out a negative preroll on the frame
// clock), and an extra-content song taken as the edit's song.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

using Session = CKruEditSession;

class EditSessionPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session gets a plain pointer; the fixture keeps ownership of the edit.
    session->edit = edit.get();
    // 120 BPM in 4/4: eight slots of 0.25 s, two seconds a measure.
    edit->ClearTempos();
    edit->ClearTimeSignatures();
    edit->SetTempo(0, 120);
    edit->SetTimeSignature(0, 3);
    // The extra song row expects this 17 as its sound id, which shows that the id comes from the
    // edit.
    edit->SetMusicFileIndex(17);
  }
  void TearDown() override {
    // The sound manager is not part of the fixture, so a preview left running could reach into the
    // next test.
    session->StopPreviewMusic();
    GetSoundManager().DisableBgmKinds(kBgmKindMp3);
  }
  void UseSong(int32_t source, int32_t song, float preroll) {
    session->songSource = source;
    // No row expects 99, so a plan that took its id from this field would stand out.
    session->songSoundId = 99;
    edit->SetSong(song);
    // A game song brings its own map; the cases want the plain one.
    edit->ClearTempos();
    edit->ClearTimeSignatures();
    edit->SetTempo(0, 120);
    edit->SetTimeSignature(0, 3);
    // Set after SetSong, so that the preroll under test is the one in force whatever the song
    // change does.
    edit->SetPreroll(preroll);
  }

  // Declared before the session and so destroyed after it: the session's pointer to the edit stays
  // valid for the session's whole life.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<Session> session = std::make_unique<Session>();
};

TEST_F(EditSessionPreviewTest, EachSourceStartsItsMusicAtTheSlotsTime) {
  const struct {
    const char* what;
    int32_t source, song;
    // Seconds, and only a negative value shifts an MP3 start. Measure 2 begins at 4 s: a preroll
    // of -1 gives 3 s, while +1.5 leaves 4 s.
    float preroll;
    // The span is in slots of 0.25 s: 4 slots give a length of 1 s and 8 give 2 s. A span of -1
    // means up to the end and comes back as length -1.
    int32_t measure, span;
    int32_t kind, soundId;
    float start, length;
    // Deferred is set only for a start below zero. Measure 0 with preroll -1.5 gives -1.5 and
    // waits; measure 1 with -2 gives 2 - 2 = 0 and plays at once.
    bool extra, deferred;
  } cases[] = {
      {"game song from measure 3 to the end", Session::kSongGame, 3, 0.0f, 3, -1, 1, 3, 6.0f, -1.0f, false, false},
      {"game song, four slots", Session::kSongGame, 0, 0.0f, 2, 4, 1, 0, 4.0f, 1.0f, false, false},
      {"extra song: the edit's item on the extra archive", Session::kSongExtra, CKruEditData::kExtraSong, 0.0f, 1, -1,
       1, 17, 2.0f, -1.0f, true, false},
      {"MP3: a positive preroll is not added", Session::kSongUserMp3, CKruEditData::kUserSong, 1.5f, 2, -1, 2, 0, 4.0f,
       -1.0f, false, false},
      {"MP3: a negative preroll brings it earlier", Session::kSongUserMp3, CKruEditData::kUserSong, -1.0f, 2, 8, 2, 0,
       3.0f, 2.0f, false, false},
      {"MP3: before the file's start it waits", Session::kSongUserMp3, CKruEditData::kUserSong, -1.5f, 0, -1, 2, 0,
       -1.5f, -1.0f, false, true},
      {"MP3: exactly at the file's start it plays", Session::kSongUserMp3, CKruEditData::kUserSong, -2.0f, 1, -1, 2, 0,
       0.0f, -1.0f, false, false},
  };
  for (const auto& c : cases) {
    UseSong(c.source, c.song, c.preroll);
    // The plan takes a slot, not a measure, so the row's measure is converted first; measure 3
    // starts at slot 24, which is 6 s.
    const Session::PreviewStart plan = session->PlanPreviewMusic(edit->MeasureStartSlot(c.measure), c.span);
    EXPECT_EQ(plan.kind, c.kind) << c.what;
    EXPECT_EQ(plan.soundId, c.soundId) << c.what;
    EXPECT_FLOAT_EQ(plan.startTime, c.start) << c.what;
    EXPECT_FLOAT_EQ(plan.length, c.length) << c.what;
    EXPECT_EQ(plan.extraArchive, c.extra) << c.what;
    EXPECT_EQ(plan.deferred, c.deferred) << c.what;
  }
}

TEST_F(EditSessionPreviewTest, AnMp3StartBeforeTheFileWaitsOnTheFrameClock) {
  // Slot 0 lies at 0 s, so this preroll puts the start at -0.5 s, half a second before the file
  // begins.
  UseSong(Session::kSongUserMp3, CKruEditData::kUserSong, -0.5f);
  session->PlayPreviewMusic(0, 1, -1);
  // The preview already counts as playing while its start still waits, so this flag alone does not
  // tell that music is heard.
  EXPECT_EQ(session->previewPlaying, 1);
  EXPECT_EQ(GetSoundManager().GetVolume(0), 100) << "the preview plays at full music volume";
  // A reference to the session's own member, so the checks below see what each FrameUpdate changes
  // without fetching it again.
  const Session::DeferredStart& wait = session->deferredStart;
  EXPECT_EQ(wait.pending, 1);
  EXPECT_FLOAT_EQ(wait.startTime, -0.5f);
  EXPECT_EQ(wait.soundId, 0);
  EXPECT_EQ(wait.flag, 1);
  EXPECT_FLOAT_EQ(wait.length, -1.0f);
  // Frames of 0.2 s: still waiting at -0.3 and -0.1, started at +0.1.
  const uint8_t pendingAfter[] = {1, 1, 0};
  for (uint8_t expected : pendingAfter) {
    // The wait advances by this value on each FrameUpdate, so the test sets the clock itself and
    // does not depend on real time.
    session->frameTime = 0.2f;
    session->FrameUpdate();
    EXPECT_EQ(wait.pending, expected);
  }
  // The start time keeps the 0.1 s by which the last frame overshot zero. Three additions of 0.2
  // gather rounding, hence the tolerance.
  EXPECT_NEAR(wait.startTime, 0.1f, 1e-5f);

  // Stopping clears both flags, also while a start still waits.
  session->PlayPreviewMusic(0, 1, -1);
  ASSERT_EQ(wait.pending, 1);
  session->StopPreviewMusic();
  EXPECT_EQ(session->previewPlaying, 0);
  EXPECT_EQ(wait.pending, 0);
  // A full second would carry a live wait from -0.5 to +0.5 and start it, so an unchanged time
  // proves the wait is dead.
  session->frameTime = 1.0f;
  session->FrameUpdate();
  EXPECT_FLOAT_EQ(wait.startTime, -0.5f) << "a stopped wait no longer counts";
}

TEST_F(EditSessionPreviewTest, AnExtraSongRecordBecomesTheEditsSong) {
  EditExtraSong record{};
  record.itemNumber = 42;
  // A name that fills its 37 bytes of text, with stray bytes after them.
  std::memset(record.name, 'N', sizeof record.name);
  record.lengthMeasures = 80;
  record.tempos[0][0] = 0;
  // Deliberately not the 120 BPM expected of the edit at the end, so the record's tempo and the
  // edit's can be told apart.
  record.tempos[0][1] = 150;
  record.tempos[1][0] = -1;
  record.signatures[0][0] = 0;
  record.signatures[0][1] = 2;
  const std::string name(37, 'N');
  const struct {
    const char* what;
    int32_t mode;
    int32_t lengthBefore;
    const char* titleBefore;
    std::string title;
    std::string caption;
    int32_t length;
  } cases[] = {
      {"mode 0 takes the name and the song's length", 0, 200, "MINE", name, name, 80},
      {"mode 1 keeps the title and a length within the song", 1, 60, "MINE", "MINE", "", 60},
      {"mode 1 caps a longer edit at the song's length", 1, 200, "MINE", "MINE", "", 80},
  };
  for (const auto& c : cases) {
    // A fresh session for each row: mode 0 leaves a caption behind, and the mode 1 rows expect an
    // empty one.
    session = std::make_unique<Session>();
    session->edit = edit.get();
    // Starts from a game song, so that the later check for the extra song can only pass if the
    // call switched it.
    edit->SetSong(5);
    // Mode 1 expects the smaller of the two lengths: 60 against the song's 80 stays 60, and 200
    // becomes 80.
    edit->SetSongLength(c.lengthBefore);
    edit->SetTitle(c.titleBefore);
    // Leftover changes at later positions, before measure 30. If either survived the call, the 60
    // s expected at that measure would be off.
    edit->SetTempo(12, 90);
    edit->SetTimeSignature(20, 1);
    // The song page puts the record into the edit first, then applies it.
    edit->GetChart().extraSong = record;
    // The argument refers to a record inside the very edit that the call changes, so any write to
    // that record during the call would show through the reference.
    session->UseMusicRecord(edit->GetChart().extraSong, c.mode);

    EXPECT_EQ(session->musicRecord.itemNumber, 42) << c.what;
    // Built from an explicit count of 37, so the comparison does not rely on a terminating zero.
    EXPECT_EQ(std::string(session->musicRecord.name, 37), name) << c.what;
    EXPECT_EQ(session->musicRecord.name[37], '\0') << c.what << ": only the name's text is copied";
    EXPECT_EQ(session->musicRecord.lengthMeasures, 80) << c.what;
    // The record's 150 BPM is kept in the session only. The edit's own map runs at 120: 30
    // measures of 2 s make the 60 s checked below.
    EXPECT_EQ(session->musicRecord.tempos[0][1], 150) << c.what;
    EXPECT_EQ(session->musicRecord.signatures[0][1], 2) << c.what;
    EXPECT_EQ(edit->GetSong(), CKruEditData::kExtraSong) << c.what;
    // The record's item number becomes the edit's music file index, the value from which an extra
    // song's preview takes its sound id.
    EXPECT_EQ(edit->GetMusicFileIndex(), 42) << c.what;
    // The text may fill its field without a terminating zero, so the length is bounded by the
    // field's size.
    EXPECT_EQ(std::string(edit->GetTitle(), strnlen(edit->GetTitle(), CKruEditData::kTextBytes)), c.title) << c.what;
    EXPECT_EQ(std::string(session->caption, strnlen(session->caption, Session::kCaptionBytes)), c.caption) << c.what;
    EXPECT_EQ(edit->GetSongLengthMeasures(), c.length) << c.what;
    // One tempo and one signature from measure 0: the lists' changes are gone.
    EXPECT_FLOAT_EQ(edit->SlotToSeconds(edit->MeasureStartSlot(30)), 60.0f) << c.what << ": 120 BPM in 4/4";
  }
}

}  // namespace
