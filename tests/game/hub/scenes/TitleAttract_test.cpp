// The title's chances and counts: the background variants' odds over every
// draw, the demo deck's order across its reshuffles, the idle count-down.
#include "game/hub/scenes/TitleAttract.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "game/app/Random.h"
#include "game/hub/scenes/CInstallScene.h"

namespace {

// Answers the queued values in turn, then 0.
class ScriptedRandom final : public ui::IRandomSource {
 public:
  explicit ScriptedRandom(std::deque<uint32_t> values) : values_(std::move(values)) {}
  // Every call counts in draws, also one past the end of the queue, so a test can check how many
  // draws the code under test made, whatever it was fed.
  uint32_t Next() override {
    ++draws;
    if (values_.empty()) return 0;
    const uint32_t value = values_.front();
    values_.pop_front();
    return value;
  }
  int draws = 0;

 private:
  std::deque<uint32_t> values_;
};

// The loops feed 25 * 4 * 3 = 300 triples, each exactly once, so the counts below are exact odds
// and not a sample.
TEST(TitleBackground, ThirteenOfTwentyFiveGivesTheRareVariantTheRestAreEven) {
  int counts[kTitleBackgroundCount] = {};
  for (uint32_t first = 0; first < 25; ++first) {
    for (uint32_t base = 0; base < 4; ++base) {
      for (uint32_t offset = 0; offset < 3; ++offset) {
        ScriptedRandom rng({first, base, offset});
        const int32_t variant = ChooseTitleBackground(rng);
        ASSERT_GE(variant, 0);
        ASSERT_LT(variant, kTitleBackgroundCount);
        ++counts[variant];
        if (first == 13) {
          EXPECT_EQ(variant, 3);
          EXPECT_EQ(rng.draws, 1) << "the rare variant takes one draw";
        } else {
          // The expected value leaves the base out: for an offset of 2 the variant is 2 with any
          // of the four bases.
          EXPECT_EQ(variant, static_cast<int32_t>(offset)) << "the second draw's offset from its base";
        }
      }
    }
  }
  // 12 draws per first value: 1 of 25 first values is rare, the 24 others
  // share out evenly.
  EXPECT_EQ(counts[3], 12);
  // 24 common first values times 4 bases give 96 for each offset, and 3 * 96 + 12 accounts for all
  // 300 triples.
  EXPECT_EQ(counts[0], 24 * 4);
  EXPECT_EQ(counts[1], 24 * 4);
  EXPECT_EQ(counts[2], 24 * 4);
}

TEST(TitleBackground, TheFirstTitleOfARunShowsVariantZero) {
  EXPECT_EQ(TitleState{}.background, 0);
  EXPECT_EQ(TitleState{}.movieNext, 1) << "the first attract plays the movie";
  EXPECT_EQ(TitleState{}.deckUninitialised, 1);
}

TEST(TitleDemoDeck, FiveDrawsPlayFiveSongsAndNoDemoRepeatsAcrossAReshuffle) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    CRandom rng;
    rng.Seed(seed);
    ui::CShuffleBag deck;
    InitDemoDeck(deck, rng);
    // Kept outside the cycle loop, so the first draw of a cycle is also compared with the last one
    // of the cycle before. Demos start at 1, so -1 matches none of them.
    int32_t last = -1;
    for (int cycle = 0; cycle < 20; ++cycle) {
      std::set<int32_t> seen;
      for (int i = 0; i < kTitleDemoCount; ++i) {
        const int32_t demo = DrawDemo(deck, rng);
        ASSERT_GE(demo, 1);
        ASSERT_LE(demo, kTitleDemoCount);
        ASSERT_NE(demo, last) << "cycle " << cycle << " draw " << i;
        seen.insert(demo);
        last = demo;
      }
      EXPECT_EQ(seen.size(), 5u) << "cycle " << cycle;
    }
  }
}

TEST(TitleDemoDeck, TheTableGivesEachDemoItsSongAndSingers) {
  const TitleDemo expected[] = {{22, 0, 106}, {23, 0, 75}, {24, 0, 106}, {31, 0, 106}, {27, 0, 106}};
  for (int i = 0; i < kTitleDemoCount; ++i) {
    EXPECT_EQ(kTitleDemos[i].song, expected[i].song);
    EXPECT_EQ(kTitleDemos[i].firstModule, expected[i].firstModule);
    EXPECT_EQ(kTitleDemos[i].secondModule, expected[i].secondModule);
  }
}

TEST(TitleIdle, TheTimerEndsOnTheFrameThatReachesZero) {
  const struct {
    float frameTime;
    // Each step times its frames comes to 15 seconds, such as 0.75 * 20, except 20.0, which
    // overshoots zero on its first frame. The steps are exact in binary, so no rounding shifts the
    // last frame.
    int frames;
  } cases[] = {{0.5f, 30}, {0.25f, 60}, {7.5f, 2}, {15.0f, 1}, {20.0f, 1}, {0.75f, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameTime);
    float timer = kTitleIdleSeconds;
    int frames = 0;
    while (!CountTitleIdle(timer, c.frameTime) && frames < 1000) ++frames;
    // The loop counts the calls that returned false; the one that ended the timer is added here.
    // The bound of 1000 turns a timer that does not end into a failure instead of a hang.
    EXPECT_EQ(frames + 1, c.frames);
  }
}

}  // namespace
