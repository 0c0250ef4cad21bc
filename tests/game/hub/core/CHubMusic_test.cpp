// The hub music controller against a recording output: a fade of 0 starts
// at once, a change waits until the output is idle, a second change keeps
// the first fade, custom starts take 2 s for negative fades, and a refused
// start reports false.
#include "game/hub/core/CHubMusic.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameSongTable.h"
#include "game/play/SongTable.h"

namespace MyRoom {
namespace {

// Stands in for the sound side: it keeps the fade-outs and starts it is asked for, in order, and
// answers with the two flags a test sets. The controller holds a pointer to it, so each test
// declares the output first and it outlives the controller.
class RecordingOutput final : public IHubMusicOutput {
 public:
  void FadeOut(int32_t stop, float seconds) override { fades.push_back({stop, seconds}); }
  bool IsIdle() override { return idle; }
  bool Start(const HubMusicStart& start) override {
    starts.push_back(start);
    return accept;
  }
  struct Fade {
    int32_t stop;
    float seconds;
  };
  std::vector<Fade> fades;
  std::vector<HubMusicStart> starts;
  // False stands for music that still plays; a waiting change starts only after a test sets this
  // to true.
  bool idle = false;
  // The answer to a start. The start is recorded even when it is refused.
  bool accept = true;
};

// Only a negative time asks for the default; 0 stays 0, which the controller treats as an
// immediate start.
TEST(HubMusic, DefaultFadeTimeTakesOneSecondForNegative) {
  EXPECT_FLOAT_EQ(DefaultFadeTime(-1.0f), 1.0f);
  EXPECT_FLOAT_EQ(DefaultFadeTime(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(DefaultFadeTime(0.5f), 0.5f);
}

// The output is left not idle here, so the start can only come from PlayTrack itself and not from
// a wait that ended.
TEST(HubMusic, FadeZeroStartsInTheSameCall) {
  RecordingOutput output;
  CHubMusic music(&output);
  EXPECT_FALSE(music.PlayTrack(1, 0.0f)) << "a fade of 0 reports false";
  ASSERT_EQ(output.fades.size(), 1u);
  EXPECT_EQ(output.fades[0].stop, 1);
  EXPECT_FLOAT_EQ(output.fades[0].seconds, 0.0f);
  ASSERT_EQ(output.starts.size(), 1u) << "started without waiting for the output";
  EXPECT_EQ(output.starts[0].kind, kHubMusicTrack);
  EXPECT_EQ(output.starts[0].id, 1);
  EXPECT_FALSE(music.IsWaiting());
  EXPECT_FLOAT_EQ(music.fadeTime, -1.0f) << "cleared after the start";
}

TEST(HubMusic, AChangeWaitsForTheOutputThenStartsOnce) {
  RecordingOutput output;
  CHubMusic music(&output);
  // The negative fade is already resolved to 1 second when it reaches FadeOut, and the same value
  // is later passed on with the start.
  EXPECT_TRUE(music.PlayTrack(0, -1.0f));
  ASSERT_EQ(output.fades.size(), 1u);
  EXPECT_FLOAT_EQ(output.fades[0].seconds, 1.0f);
  music.Update();
  music.Update();
  EXPECT_TRUE(output.starts.empty()) << "music still plays";
  output.idle = true;
  music.Update();
  ASSERT_EQ(output.starts.size(), 1u);
  EXPECT_FLOAT_EQ(output.starts[0].fadeTime, 1.0f);
  EXPECT_EQ(output.starts[0].customStart, 0);
  music.Update();
  EXPECT_EQ(output.starts.size(), 1u) << "the handler cleared";
}

TEST(HubMusic, ASecondPlayWhileWaitingKeepsTheFirstFade) {
  RecordingOutput output;
  CHubMusic music(&output);
  music.PlayTrack(0, 0.5f);
  music.Play(kHubMusicSong, 22, 0, false, 3.0f);
  EXPECT_FLOAT_EQ(music.fadeTime, 0.5f);
  EXPECT_EQ(music.kind, kHubMusicSong);
  EXPECT_EQ(music.id, 22);
  ASSERT_EQ(output.fades.size(), 2u);
  EXPECT_FLOAT_EQ(output.fades[1].seconds, 3.0f) << "the fade-out is this call's";
  output.idle = true;
  music.Update();
  ASSERT_EQ(output.starts.size(), 1u);
  EXPECT_EQ(output.starts[0].id, 22);
  EXPECT_FLOAT_EQ(output.starts[0].fadeTime, 0.5f);
}

TEST(HubMusic, CustomStartsPassTheirParametersWithTwoSecondDefaults) {
  RecordingOutput output;
  CHubMusic music(&output);
  output.idle = true;
  // The fade of 0 starts at once, without an Update. The last two values, -1 and -3, both become 2
  // seconds; the first two pass through unchanged.
  music.Play(kHubMusicSong, 5, 0, true, 0.0f, 12.0f, 20.0f, -1.0f, -3.0f);
  ASSERT_EQ(output.starts.size(), 1u);
  const HubMusicStart& start = output.starts[0];
  EXPECT_EQ(start.customStart, 1);
  EXPECT_FLOAT_EQ(start.start1, 12.0f);
  EXPECT_FLOAT_EQ(start.start2, 20.0f);
  EXPECT_FLOAT_EQ(start.start3, 2.0f);
  EXPECT_FLOAT_EQ(start.start4, 2.0f);

  // Times of zero or more are kept, even below the 2 second default.
  music.Play(kHubMusicSong, 6, 0, true, 0.0f, 1.0f, 2.0f, 0.25f, 0.75f);
  ASSERT_EQ(output.starts.size(), 2u);
  EXPECT_FLOAT_EQ(output.starts[1].start3, 0.25f);
  EXPECT_FLOAT_EQ(output.starts[1].start4, 0.75f);
}

// A refusal ends the wait like a success does, so the controller does not stay waiting on a start
// that failed.
TEST(HubMusic, ARefusedStartReportsFalseAndClears) {
  RecordingOutput output;
  output.accept = false;
  output.idle = true;
  CHubMusic music(&output);
  music.PlayTrack(2, 0.5f);
  music.Update();
  ASSERT_EQ(output.starts.size(), 1u);
  EXPECT_FALSE(music.IsWaiting());
  // An accepted start with a fade of 0 reports false too, so this result alone does not tell a
  // caller that the start was refused.
  EXPECT_FALSE(music.Play(kHubMusicSong, 99, 0, false, 0.0f));
}

// Kind 1 plays the game-song table's music of the entry; each kind names
// nothing outside its table.
TEST(HubMusicStreamTest, EachKindPlaysFromItsTable) {
  // The ids sit on the edges: 55 is the last entry of the song table, 56 and -1 fall outside it,
  // and track 3 has no music. An id outside the table gives -1, and so does the MP3 kind.
  const struct {
    int32_t kind, id, stream;
  } cases[] = {
      {kHubMusicSongTable, 0, GetGameSongEntry(0)->soundId},
      {kHubMusicSongTable, 55, GetGameSongEntry(55)->soundId},
      {kHubMusicSongTable, 56, -1},
      {kHubMusicSongTable, -1, -1},
      {kHubMusicSong, 1, play::GetSongRecord(1)[play::kSongMusic]},
      {kHubMusicTrack, 1, kHubTrackMusic[1]},
      {kHubMusicTrack, 3, -1},
      {kHubMusicMp3, 0, -1},
  };
  for (const auto& c : cases) {
    // Only the kind and id choose the stream, so the start times stay zero.
    const HubMusicStart start{c.kind, c.id, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(GetHubMusicStream(start), c.stream) << c.kind << " " << c.id;
  }
}

}  // namespace
}  // namespace MyRoom
