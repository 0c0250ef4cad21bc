/*
 * Checks that a seek leaves the same lyric and bonus section as playing up to that point. The
 * first test plays one scene frame by frame, seeks a fresh one to the same time and compares their
 * SeekState snapshots. The other tests check the clock fields and bonus state after a seek, and
 * what Rewind resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/play/CPvScriptPlayerFixture.h"

namespace play::test {
namespace {

// What a seek must rebuild: the lyric line and the bonus section.
struct SeekState {
  // An owned copy of the text, so the snapshot outlives the scene it came from.
  std::string lyric;
  bool lyricShown;
  int32_t playVariant;

  bool operator==(const SeekState&) const = default;
};

std::vector<int32_t> LyricsAndSections() {
  return PvScriptBuilder{}
      .Time(0.25)
      .Lyric(1)
      .Time(1.25)
      .SongBonus(1, 1)
      .Lyric(2)
      .Time(2.25)
      .SongBonus(0, 1)  // another difficulty's section
      .Lyric(0)
      .Time(3.25)
      .Lyric(3)
      .SongBonus(1, 3)
      .Time(5.25)
      .SongBonus(1, 1)
      .Lyric(4)
      .Time(6.25)
      .SongBonus(1, 3)
      .Time(8)
      .End()
      .words;
}

class SeekTest : public PvScriptPlayerTest {
 protected:
  SeekState State() const { return {scene->GetLyricText(), scene->IsLyricShown(), GetGameData().GetPlayVariant()}; }
};

TEST_F(SeekTest, SeekGivesTheStateOfPlayingThere) {
  // Frame counts at 1/30 s; no instruction falls on a frame time.
  for (const int32_t frames : {0, 15, 45, 75, 120, 165, 210, 270}) {
    SCOPED_TRACE(frames);
    const int64_t target = frames * kFrame30;
    GetGameData().SetPlayVariant(0);
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    Start(LyricsAndSections());
    for (int32_t f = 0; f <= frames; ++f) Frame(f * kFrame30);
    const SeekState played = State();

    // The play variant sits in the game data, not the scene, so a new scene alone would keep the
    // first pass's value.
    GetGameData().SetPlayVariant(0);
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    Start(LyricsAndSections());
    const int64_t now = 3 * kNsPerSecond;
    Player().Seek(now, static_cast<float>(static_cast<double>(target) * 1e-9));
    EXPECT_EQ(State(), played);
    // The clock reads the target at `now`; the next frame goes on from there.
    Frame(now);
    EXPECT_NEAR(Player().GetCurrentTime(), static_cast<double>(target) * 1e-9, 1e-6);
    EXPECT_EQ(State(), played);
  }
}

TEST_F(SeekTest, SeekBeforeTheClockStartsUsesTheOffset) {
  Start(LyricsAndSections());
  Player().Seek(kNsPerSecond, 4.0f);
  EXPECT_EQ(Player().GetStartTime(), 0);
  // With no start time yet, the offset is target minus now: 4 s - 1 s = 3 s.
  EXPECT_EQ(Player().GetSeekOffset(), 3 * kNsPerSecond);
  EXPECT_EQ(Player().GetBonusState(), 1);
}

TEST_F(SeekTest, BonusStateInsideASection) {
  Start(LyricsAndSections());
  Player().Seek(10 * kNsPerSecond, 5.5f);
  // 5.5 s lies between the section start at 5.25 s and its end at 6.25 s.
  EXPECT_EQ(Player().GetBonusState(), 2);
  EXPECT_EQ(GetGameData().GetPlayVariant(), 1);
  Player().Rewind();
  EXPECT_EQ(Player().GetBonusState(), -1);
  EXPECT_EQ(GetGameData().GetPlayVariant(), 0);
}

}  // namespace
}  // namespace play::test
