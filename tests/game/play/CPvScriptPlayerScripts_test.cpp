// The disc's own charts, compiled from their text form, run
// through the player: note counts, seek against play, rewind against play.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/game/play/CPvScriptPlayerFixture.h"
#include "tests/game/play/SongScripts.h"

namespace play::test {
namespace {

// Lines of the text that are note instructions.
int32_t NoteLines(const std::string& text) {
  std::istringstream lines(text);
  int32_t notes = 0;
  for (std::string line; std::getline(lines, line);) {
    // Matches only at position 0, and the trailing space keeps out longer opcodes that merely
    // begin with "note".
    if (line.rfind("note ", 0) == 0) ++notes;
  }
  return notes;
}

class ScriptsTest : public PvScriptPlayerTest {
 protected:
  // Variant and difficulty live in the global game data, so a new scene alone would still carry
  // the variant the previous run ended with.
  void Prepare(const SongScript& script) {
    GetGameData().SetPlayVariant(0);
    GetGameData().difficulty = script.difficulty;
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(script.song);
    scene->SetSongSource(script.song);
    scene->SetMusicSource(-3);  // no music in these runs
    Start(script.words);
  }
  std::string Lyric() const { return scene->GetLyricText(); }
};

TEST_F(ScriptsTest, CountNotesMatchesTheScripts) {
  for (const SongScript& script : LoadSongScripts()) {
    // Song 1 at difficulty 3 shows as 13 in a failure.
    SCOPED_TRACE(script.song * 10 + script.difficulty);
    Prepare(script);
    const int32_t notes = NoteLines(script.text);
    // Keeps the comparison below from passing as 0 against 0.
    EXPECT_GT(notes, 0);
    EXPECT_EQ(Player().CountNotes(false), notes);
  }
}

TEST_F(ScriptsTest, SeekGivesTheStateOfPlayingThere) {
  // Frame counts at 1/30 s; no frame time is an instruction time.
  const int32_t frameCounts[] = {1, 95, 311, 600, 1203, 1799, 2222, 2561};
  for (const SongScript& script : LoadSongScripts()) {
    SCOPED_TRACE(script.song * 10 + script.difficulty);
    Prepare(script);
    std::vector<std::pair<std::string, int32_t>> played;
    int32_t frame = 0;
    for (int32_t frames : frameCounts) {
      // The frame number carries over between counts, so the script is played through once; after
      // the entry 95 the last clock is 95 * 33333333 = 3166666635 ns.
      for (; frame <= frames; ++frame) Frame(frame * kFrame30);
      played.emplace_back(Lyric(), GetGameData().GetPlayVariant());
    }
    for (size_t i = 0; i < std::size(frameCounts); ++i) {
      SCOPED_TRACE(frameCounts[i]);
      // A fresh scene for each seek, so nothing an earlier seek set can hide a missing update.
      Prepare(script);
      // The clock is 1 s whatever the target, so the result has to come from the sought position,
      // not from the clock.
      Player().Seek(kNsPerSecond, static_cast<float>(static_cast<double>(frameCounts[i] * kFrame30) * 1e-9));
      EXPECT_EQ(Lyric(), played[i].first);
      EXPECT_EQ(GetGameData().GetPlayVariant(), played[i].second);
    }
  }
}

TEST_F(ScriptsTest, EveryScriptOpensAndClosesItsBonusSection) {
  for (const SongScript& script : LoadSongScripts()) {
    SCOPED_TRACE(script.song * 10 + script.difficulty);
    Prepare(script);
    bool opened = false;
    // The cap of 18000 frames, ten minutes of script, makes a script that does not end fail
    // instead of hang.
    for (int32_t frame = 0; Player().IsPlaying() && frame < 30 * 600; ++frame) {
      Frame(frame * kFrame30);
      opened = opened || GetGameData().GetPlayVariant() == 1;
    }
    EXPECT_TRUE(opened);
    // Prepare also starts the variant at 0, so this shows a closing only together with the opening
    // seen above.
    EXPECT_EQ(GetGameData().GetPlayVariant(), 0);
    EXPECT_TRUE(scene->IsSongEnded());
  }
}

TEST_F(ScriptsTest, RewindThenPlayRepeatsTheRun) {
  for (const SongScript& script : LoadSongScripts()) {
    SCOPED_TRACE(script.song * 10 + script.difficulty);
    Prepare(script);
    std::vector<int32_t> first;
    for (int32_t frame = 0; frame < 30 * 40; ++frame) {
      Frame(frame * kFrame30);
      // The counter after each frame records how far the script had run by then.
      first.push_back(Player().GetProgramCounter());
    }
    Player().Rewind();
    for (int32_t frame = 0; frame < 30 * 40; ++frame) {
      // This run's clock starts at 1 s instead of 0, so equal counters need script time to restart
      // from the first frame after the rewind.
      Frame(kNsPerSecond + frame * kFrame30);
      ASSERT_EQ(Player().GetProgramCounter(), first[frame]) << frame;
    }
  }
}

}  // namespace
}  // namespace play::test
