/*
 * Steps the script player through chosen frame times and checks which instructions have run. Tests
 * build a word list with PvScriptBuilder, pass it to Start and advance it with Frame; the first
 * frame starts the clock, so script time counts from there. Progress is read from the program
 * counter, the last fly time and the scene's lyric. The last test needs no player and calls the
 * static FindBonusValue on raw words.
 */
#include "game/play/CPvScriptPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/game/play/CPvScriptPlayerFixture.h"

namespace play::test {
namespace {

using ClockTest = PvScriptPlayerTest;

// A note every 0.5 s for 120 s.
std::vector<int32_t> EveryHalfSecond() {
  PvScriptBuilder script;
  // Each pass adds a time and a note instruction, 14 words together, which TimeWordOf relies on.
  for (int32_t i = 0; i < 240; ++i) script.Time(0.5 * i).Note(i % 12);
  return script.End().words;
}

// Word index of the time instruction of note i in EveryHalfSecond.
int32_t TimeWordOf(int32_t i) { return i * 14; }

// After each frame the program counter waits on the first time instruction
// that is still ahead of the frame's script time: everything due ran, nothing
// early did.
void ExpectWaitingOnNextDue(ClockTest& t, const std::vector<int64_t>& frames) {
  int64_t now = 5 * kNsPerSecond;  // the clock starts with the first frame
  const int64_t start = now;
  for (int64_t frame : frames) {
    t.Frame(now);
    const int64_t scriptTime = now - start;
    // Notes due at or before scriptTime have run, so the next one is one past the quotient: at 1.7
    // s, 3 + 1 = 4, whose time instruction is at word 56 and waits for 2.0 s.
    const int32_t due = static_cast<int32_t>(scriptTime / (kNsPerSecond / 2)) + 1;
    // From 119.5 s on the last note has run and no time instruction is left to wait on.
    if (due >= 240) break;
    ASSERT_EQ(t.Player().GetProgramCounter(), TimeWordOf(due)) << "script time " << scriptTime;
    ASSERT_NEAR(t.Player().GetCurrentTime(), static_cast<double>(scriptTime) * 1e-9, 1e-4);
    now += frame;
  }
}

TEST_F(ClockTest, FixedFramesRunEveryDueInstruction) {
  Start(EveryHalfSecond());
  // 3,630 frames of 1/30 s cover 121 s, enough to pass the last note at 119.5 s.
  ExpectWaitingOnNextDue(*this, std::vector<int64_t>(121 * 30, kFrame30));
}

TEST_F(ClockTest, AlternatingFramesRunEveryDueInstruction) {
  Start(EveryHalfSecond());
  std::vector<int64_t> frames;
  // A pair of frames lasts 1/30 + 1/20 = 1/12 s, so 3,025 frames cover about 126 s.
  for (int32_t i = 0; i < 121 * 25; ++i) frames.push_back(i % 2 == 0 ? kFrame30 : kFrame20);
  ExpectWaitingOnNextDue(*this, frames);
}

TEST_F(ClockTest, TimeStepIsTheFrameTime) {
  Start(EveryHalfSecond());
  Frame(kNsPerSecond);
  // The first frame only sets the start of the clock, so no time has passed yet.
  EXPECT_FLOAT_EQ(Player().GetTimeStep(), 0.0f);
  Frame(kNsPerSecond + kFrame20);
  EXPECT_NEAR(Player().GetTimeStep(), 0.05f, 1e-6f);
}

TEST_F(ClockTest, TimeZeroAndEqualTimesRunInTheFirstFrame) {
  Start(PvScriptBuilder{}.Time(0).Lyric(1).Time(0).Tempo(120, 3).Time(1).Lyric(2).End().words);
  Frame(0);
  EXPECT_STREQ(scene->GetLyricText(), "SONG 00 LINE 01");
  EXPECT_FLOAT_EQ(Player().GetLastFlyTime(), 2.0f);  // 120 bpm, four beats
  // One nanosecond short of the second lyric's time, which must not run early.
  Frame(kNsPerSecond - 1);
  EXPECT_STREQ(scene->GetLyricText(), "SONG 00 LINE 01");
  Frame(kNsPerSecond);
  EXPECT_STREQ(scene->GetLyricText(), "SONG 00 LINE 02");
}

TEST_F(ClockTest, RewindThenPlayRepeatsTheFrames) {
  Start(EveryHalfSecond());
  std::vector<int32_t> first;
  for (int32_t f = 0; f < 300; ++f) {
    // Adds 0, 1 or 2 microseconds of jitter. Frame 0 gets none, so both passes have the same
    // script times although the second starts at 7 s.
    Frame(f * kFrame30 + (f % 3) * 1000);
    first.push_back(Player().GetProgramCounter());
  }
  Player().Rewind();
  for (int32_t f = 0; f < 300; ++f) {
    Frame(7 * kNsPerSecond + f * kFrame30 + (f % 3) * 1000);
    ASSERT_EQ(Player().GetProgramCounter(), first[f]) << "frame " << f;
  }
}

TEST_F(ClockTest, CountNotesMatchesTheScript) {
  Start(EveryHalfSecond());
  EXPECT_EQ(Player().CountNotes(false), 240);
  EXPECT_EQ(Player().GetNoteCount(), 240);
}

TEST_F(ClockTest, TimedLyricsClearOnlyInEditPlay) {
  // 1.5 s after opcode 34 edit play clears the line; a song keeps it.
  for (const int32_t songSource : {-1, 0}) {
    SCOPED_TRACE(songSource);
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    scene->SetSongSource(songSource);
    Start(PvScriptBuilder{}.Time(1).Op(kOpLyricTimeOut, {1, 1500}).Time(10).End().words);
    Frame(0);
    Frame(kNsPerSecond);
    EXPECT_TRUE(scene->IsLyricShown());
    // The line is shown at 1 s for 1,500 ms, so it runs out at 2.5 s; this frame and the next lie
    // on either side of that, one nanosecond apart.
    Frame(2 * kNsPerSecond + 499999999);
    EXPECT_TRUE(scene->IsLyricShown());
    Frame(2 * kNsPerSecond + 500000000);
    EXPECT_EQ(scene->IsLyricShown(), songSource != -1);
  }
}

using MendTest = PvScriptPlayerTest;

TEST_F(MendTest, InstructionPastTheLastWordEndsTheScript) {
  // A tempo that ends on the last word runs; one whose last parameter would
  // be word 30,225 ends the script unrun. Time-0 instructions lead up to it.
  for (const int32_t at : {kPvScriptWords - 3, kPvScriptWords - 2}) {
    SCOPED_TRACE(at);
    PvScriptBuilder script;
    // Time instructions take two words, so they can only fill an even count. A three-word tempo
    // makes up an odd one, and its fly time of 60 / 60 * 1 = 1 s is what remains if the final
    // tempo does not run.
    if (at % 2 != 0) script.Tempo(60, 0);
    while (static_cast<int32_t>(script.words.size()) < at) script.Time(0);
    std::vector<int32_t> words = script.words;
    words.resize(kPvScriptWords, 0);
    words[at] = kOpTempo;
    words[at + 1] = 120;
    // When the tempo starts on the second to last word, this parameter would lie outside the
    // vector.
    if (at + 2 < kPvScriptWords) words[at + 2] = 3;
    Start(words);
    Frame(0);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FLOAT_EQ(Player().GetLastFlyTime(), at == kPvScriptWords - 3 ? 2.0f : 1.0f);
  }
}

TEST_F(MendTest, TempoAndFlyTimesOfZeroOrLessAreIgnored) {
  // Fly time is 60 / bpm * (second parameter + 1), so -1 gives zero beats and -3 a negative count.
  // Only the first tempo counts, and any other taking effect would change its 2 s.
  Start(PvScriptBuilder{}.Time(0).Tempo(120, 3).Tempo(0, 3).Tempo(-60, 1).Tempo(60, -1).Tempo(60, -3).End().words);
  Frame(0);
  EXPECT_FLOAT_EQ(Player().GetLastFlyTime(), 2.0f);
}

struct BonusFormCase {
  const char* name;
  int32_t playType;
  std::vector<int32_t> words;
  int32_t variant;  // play variant after the script
  float flyTime;    // proves the instruction after the section ran
};

TEST_F(MendTest, BonusSectionTakesTwoWordsInSongScriptsAndOneInEdit) {
  // Each script ends with a 60 bpm, one-beat tempo. Reading the section with the wrong number of
  // words would misalign that tempo, and the fly time would not come out as 1 s.
  const BonusFormCase cases[] = {
      {"song, own difficulty", kPlaySong, PvScriptBuilder{}.SongBonus(1, 1).Tempo(60, 0).End().words, 1, 1.0f},
      {"song, other difficulty", kPlaySong, PvScriptBuilder{}.SongBonus(2, 1).Tempo(60, 0).End().words, 0, 1.0f},
      {"song, start then end", kPlaySong, PvScriptBuilder{}.SongBonus(1, 1).SongBonus(1, 3).Tempo(60, 0).End().words, 0,
       1.0f},
      {"song, other value", kPlaySong, PvScriptBuilder{}.SongBonus(1, 2).Tempo(60, 0).End().words, 0, 1.0f},
      {"edit", kPlayEditTest, PvScriptBuilder{}.Op(kOpBonusSection, {1}).Tempo(60, 0).End().words, 1, 1.0f},
      {"note-free", kPlayWatchVideo, PvScriptBuilder{}.SongBonus(1, 1).Tempo(60, 0).End().words, 0, 1.0f},
  };
  for (const BonusFormCase& c : cases) {
    SCOPED_TRACE(c.name);
    GetGameData().SetPlayType(c.playType);
    // The game data outlasts each case, so a section opened by the previous one must be undone
    // here.
    GetGameData().SetPlayVariant(0);
    Start(c.words);
    Frame(0);
    EXPECT_EQ(GetGameData().GetPlayVariant(), c.variant);
    EXPECT_FLOAT_EQ(Player().GetLastFlyTime(), c.flyTime);
    EXPECT_FALSE(Player().IsPlaying());
  }
}

struct FindBonusCase {
  const char* name;
  std::vector<int32_t> words;
  int32_t difficulty;
  int32_t value;
};

// The expected values are 0 for no section, 2 inside an open one and 1 after an end. A difficulty
// of -1 goes with the one-parameter edit form.
TEST(PvScriptPlayerFindBonusTest, BonusStateBeforeAWord) {
  const FindBonusCase cases[] = {
      {"none", PvScriptBuilder{}.Time(0).Time(1).words, 1, 0},
      {"inside", PvScriptBuilder{}.SongBonus(1, 1).Time(1).words, 1, 2},
      {"after", PvScriptBuilder{}.SongBonus(1, 1).SongBonus(1, 3).Time(1).words, 1, 1},
      {"other difficulty", PvScriptBuilder{}.SongBonus(0, 1).Time(1).words, 1, 0},
      // The difficulty word 1 of (26, 1, 3) is no section start.
      {"difficulty word", PvScriptBuilder{}.SongBonus(1, 3).Time(1).words, 1, 1},
      {"edit form", PvScriptBuilder{}.Op(kOpBonusSection, {1}).Time(1).words, -1, 2},
      // A tempo of 26 bpm followed by 1 is no section instruction.
      {"parameter words", PvScriptBuilder{}.Tempo(26, 1).Time(1).words, -1, 0},
  };
  for (const FindBonusCase& c : cases) {
    std::vector<int32_t> words = c.words;
    // Pads to the full script length, since the call below passes a bare pointer with no size.
    words.resize(kPvScriptWords, 0);
    // Each script ends with a two-word time instruction, so size - 2 is the word where it starts
    // and the search covers what comes before it.
    EXPECT_EQ(CPvScriptPlayer::FindBonusValue(words.data(), static_cast<int32_t>(c.words.size()) - 2, c.difficulty),
              c.value)
        << c.name;
  }
}

}  // namespace
}  // namespace play::test
