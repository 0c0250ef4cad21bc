// koru2 --headless on the generated disc, the room's alarm clock and sleep
// timer, three runs side by side, each from a crafted system save on a
// stick that also holds the generated extra content and an MP3 file (LOAD
// at the title, then the hub's room entry into singer 0's room; the run's
// clock starts at 00:00:00):
// - "song": the alarm clock set to 00:02 (its screen a golden) with the
//   first game song; it rings, CIRCLE stops it and the room music comes
//   back; then the sleep timer (its screen a golden) set to 5 minutes
//   saves, arms, and 5 minutes later the console suspends and wakes;
// - "mp3": the alarm rings the stick's MP3 file (the selector's MP3 column
//   a golden), then an extra song of the stick's packages; a third alarm
//   with the extra song, the stick taken out after its save, has no sound:
//   notice 3 (a golden);
// - "pulled": the alarm with the extra song, the stick taken out as its
//   music is about to be read: the stream fails, the room freezes behind
//   the system message (a golden), and after it the alarm is disarmed.
//
// Heavy (the disc's generation and runs of the whole program side by
// side): it runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "game/app/save/CKruSaveData.h"
#include "platform/rtc/rtc.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/test_paths.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruExtraContent.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::DecodeSystemSave;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::readFileBytes;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2RoomTimers";

// The stick of every run: a new game's system save, its room visit
// stamped as the run starts, the generated extra content and an MP3 file in
// the music folder.
void WriteStick(const std::string& runFolder) {
  auto record = std::make_unique<CKruSaveData>();
  record->SetDefaults();
  platform::rtc::fixStartTime(kHeadlessStartTime);
  record->StampRoomVisit();
  platform::rtc::useHostClock();
  ASSERT_TRUE(WriteCraftedSave(runFolder, *record));
  const std::string ms = runFolder + "/ms";
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(ms, koru2SourcePath("data").string(), message)) << message;
  std::filesystem::create_directories(ms + "/MUSIC");
  ASSERT_TRUE(mp3gen::WriteFile(ms + "/MUSIC/alarm.mp3", mp3gen::SilentMp3(20.0)));
}

// Pad-script steps after LoadAndEnterRoom, whose room stands by frame
// 1290. TRIANGLE opens the room menu at `frame`, DOWN to `entry`, CIRCLE and
// CIRCLE for yes: the activity stands some 260 frames later.
std::string Menu(unsigned int frame, int entry) {
  std::string script = padPress(frame, "TRIANGLE", 2);
  for (int i = 0; i < entry; ++i) script += padPress(frame + 40 + 10 * i, "DOWN");
  return script + padPress(frame + 120, "CIRCLE", 2) + padPress(frame + 180, "CIRCLE", 2);
}
constexpr int kSleepTimerEntry = 5;
constexpr int kAlarmClockEntry = 7;
// On the alarm clock at `frame`: RIGHT to the minutes, UP `minutes` times,
// CIRCLE for the sound; the music selector stands by frame + 100 on the
// game songs.
std::string SetAlarm(unsigned int frame, int minutes) {
  std::string script = padPress(frame, "RIGHT");
  for (int i = 0; i < minutes; ++i) script += padPress(frame + 10 + 10 * i, "UP");
  return script + padPress(frame + 60, "CIRCLE", 2);
}

std::string SongPadScript() {
  return LoadAndEnterRoom() + Menu(1300, kAlarmClockEntry) + SetAlarm(1620, 2) + padPress(1720, "CIRCLE", 2) +
         padPress(3700, "CIRCLE", 2) + Menu(3800, kSleepTimerEntry) + padPress(4120, "CIRCLE", 2);
}
// R: the MP3 column; L: the extra songs.
std::string Mp3PadScript() {
  return LoadAndEnterRoom() + Menu(1300, kAlarmClockEntry) + SetAlarm(1620, 2) + padPress(1720, "R") +
         padPress(1760, "CIRCLE", 2) + padPress(3680, "CIRCLE", 2) + Menu(3800, kAlarmClockEntry) + SetAlarm(4120, 3) +
         padPress(4220, "L") + padPress(4300, "CIRCLE", 2) + padPress(5500, "CIRCLE", 2) +
         Menu(5620, kAlarmClockEntry) + SetAlarm(5940, 4) + padPress(6040, "L") + padPress(6120, "CIRCLE", 2);
}
std::string PulledPadScript() {
  return LoadAndEnterRoom() + Menu(1300, kAlarmClockEntry) + SetAlarm(1620, 2) + padPress(1720, "L") +
         padPress(1800, "CIRCLE", 2);
}

// The frames the runs log: the alarms ring (or find no sound) and end, the
// stick goes out (after the third alarm's save; as the pulled run's alarm
// reads its music), the console suspends and wakes.
constexpr unsigned int kMp3StickOut = 6400;
constexpr unsigned int kPulledStickOut = 3645;
const char* const kSongLog[] = {"the alarm rings at frame 3638\n", "the alarm ends at frame 3715\n",
                                "the console suspends at frame 13118\n", "the console resumes at frame 13119\n"};
const char* const kMp3Log[] = {"the alarm rings at frame 3618\n",        "the alarm ends at frame 3695\n",
                               "the alarm rings at frame 5442\n",        "the alarm ends at frame 5515\n",
                               "the alarm has no sound at frame 7228\n", "the alarm ends at frame 7229\n"};
const char* const kPulledLog[] = {"the alarm rings at frame 3645\n", "the alarm ends at frame 3714\n"};

// Captures count vertical blanks, two a frame.
constexpr unsigned int kClockBlank = 3300;
constexpr unsigned int kSleepTimerBlank = 8100;
constexpr unsigned int kMp3ColumnBlank = 3480;
constexpr unsigned int kNoticeBlank = 14560;
constexpr unsigned int kMessageBlank = 7350;
const std::vector<GoldenFrame> kSongGoldens = {{kClockBlank, "alarm_clock.png"}, {kSleepTimerBlank, "sleep_timer.png"}};
const std::vector<GoldenFrame> kMp3Goldens = {{kMp3ColumnBlank, "mp3_column.png"}, {kNoticeBlank, "notice3.png"}};
const std::vector<GoldenFrame> kPulledGoldens = {{kMessageBlank, "stream_message.png"}};

// The utilities' answers: the save utility's first slot, and the message
// utility's "yes" (in the pulled run after 60 updates, to be seen).
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n";
constexpr const char* kSlowMessageScript = "1 message yes 60\n1 savedata first\n";

// The pictures' colours, counted within 40.
constexpr int kNear = 40;
constexpr uint8_t kWhite[3] = {255, 255, 255};
// The system message's panel.
constexpr uint8_t kMessagePanel[3] = {28, 40, 64};

class Koru2RoomTimersTest : public koru2::testing::WholeProgramTest {
 protected:
  ProgramRun Scripted(const std::string& name, const char* frames, const std::vector<GoldenFrame>& goldens,
                      const std::string& pad, const char* dialogs, const std::vector<std::string>& extra = {}) {
    ProgramRun run = scriptedRun(name, frames, goldens, pad, dialogs);
    WriteStick(folder + "/" + name);
    run.args.insert(run.args.end(), extra.begin(), extra.end());
    return run;
  }
  void ExpectLogged(const std::string& name, std::initializer_list<std::string> lines) {
    const std::string out = printed(name);
    for (const std::string& line : lines)
      EXPECT_NE(out.find("koru2: " + line), std::string::npos) << name << ": " << line << out;
  }
};

TEST_F(Koru2RoomTimersTest, TheAlarmRingsEachSoundTheSleepTimerSuspendsAndAPulledStickStopsTheMusic) {
  runSideBySide(KORU2_PROGRAM, {Scripted("song", "13200", kSongGoldens, SongPadScript(), kDialogScript),
                                Scripted("mp3", "7320", kMp3Goldens, Mp3PadScript(), kDialogScript,
                                         {"--pull-stick", std::to_string(kMp3StickOut)}),
                                Scripted("pulled", "3760", kPulledGoldens, PulledPadScript(), kSlowMessageScript,
                                         {"--pull-stick", std::to_string(kPulledStickOut)})});
  const std::string song = folder + "/song";
  const std::string mp3 = folder + "/mp3";
  const std::string pulled = folder + "/pulled";
  expectGoldenFrames(song, kGoldenFolder, kSongGoldens);
  expectGoldenFrames(mp3, kGoldenFolder, kMp3Goldens);
  expectGoldenFrames(pulled, kGoldenFolder, kPulledGoldens);
  for (const char* line : kSongLog) ExpectLogged("song", {line});
  for (const char* line : kMp3Log) ExpectLogged("mp3", {line});
  for (const char* line : kPulledLog) ExpectLogged("pulled", {line});
  ExpectLogged("mp3", {"the memory stick is taken out at frame " + std::to_string(kMp3StickOut) + "\n"});
  ExpectLogged("pulled", {"the memory stick is taken out at frame " + std::to_string(kPulledStickOut) + "\n"});
  {
    SCOPED_TRACE("the alarm clock");
    const Picture picture = Captured(song, kClockBlank);
    // The title in the corner, the time's frame, the information lines.
    EXPECT_GT(picture.Count(25, 18, 110, 36, kWhite, kNear), 40);
    EXPECT_GT(picture.Count(180, 62, 300, 120, kWhite, kNear), 200);
    EXPECT_GT(picture.Count(140, 150, 340, 240, kWhite, kNear), 300);
  }
  {
    SCOPED_TRACE("the sleep timer");
    const Picture picture = Captured(song, kSleepTimerBlank);
    EXPECT_GT(picture.Count(25, 18, 110, 36, kWhite, kNear), 40);
    EXPECT_GT(picture.Count(180, 62, 300, 120, kWhite, kNear), 200);
    EXPECT_GT(picture.Count(130, 150, 350, 240, kWhite, kNear), 300);
  }
  {
    SCOPED_TRACE("the MP3 column");
    const Picture picture = Captured(mp3, kMp3ColumnBlank);
    // The file's row and the column's title.
    EXPECT_GT(picture.Count(30, 102, 80, 120, kWhite, kNear), 20);
    EXPECT_GT(picture.Count(210, 66, 250, 84, kWhite, kNear), 20);
  }
  {
    SCOPED_TRACE("notice 3");
    const Picture picture = Captured(mp3, kNoticeBlank);
    EXPECT_GT(picture.Count(190, 95, 290, 135, kWhite, kNear), 40);
  }
  {
    SCOPED_TRACE("the stream's message");
    const Picture picture = Captured(pulled, kMessageBlank);
    EXPECT_GT(picture.Count(90, 115, 390, 165, kMessagePanel, kNear), 10000);
    EXPECT_GT(picture.Count(190, 82, 290, 112, kWhite, kNear), 100);
  }
  // The song run's two saves, the alarm's and then the sleep timer's, each
  // went to the first free slot the scripted save list offers.
  ASSERT_NE(ReadSystemSave(song), nullptr);
  for (const char* slot : {"MAIN01", "MAIN02"}) {
    const std::string file = song + "/ms/PSP/SAVEDATA/KRUA00012" + slot + "/SECURE.BIN";
    EXPECT_NE(DecodeSystemSave(readFileBytes(file)), nullptr) << slot;
  }
}

}  // namespace
