// The play sequence's rules: the two-singer rule, the play type, what
// follows a music video and how the play index moves after one.
#include "game/room/activities/PvSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/app/RandomRange.h"

namespace LumisongRoom {
namespace {

// Gives the shuffle a repeatable source of numbers: the same seed yields the same run of values,
// so a result that depends on the order cannot change from one run to the next.
class Lcg : public ui::IRandomSource {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  // The new state is also the value returned, so each call moves the generator one step. The
  // arithmetic wraps modulo 2^32, which is well defined for uint32_t.
  uint32_t Next() override { return state_ = state_ * 1664525u + 1013904223u; }

 private:
  uint32_t state_;
};

// Builds a sequence with its flags off and its queue holding `ids` in the given order, so a play
// index is also a position in `ids`. An empty list gives an empty queue. The caller owns the
// result; a test that needs a flag sets it afterwards.
std::unique_ptr<PvSequence> SequenceOf(const std::vector<int32_t>& ids) {
  auto sequence = std::make_unique<PvSequence>();
  ClearPvSequenceFlags(*sequence);
  sequence->queue.Clear();
  for (int32_t id : ids) sequence->queue.AddSong(id);
  return sequence;
}

TEST(PvSequenceTest, TheSecondSingerNeverWearsTheFirstSingersModule) {
  struct Case {
    int32_t first, second, expected;
  };
  const Case cases[] = {
      {3, 3, 75},     // the same module: the second takes 75
      {75, 75, 0},    // both 75: the second takes 0
      {0, 0, 75},     // module 0 is a module like any other
      {3, 4, 4},      // different modules stay
      {75, 0, 0},     // different, 75 first
      {120, 120, 75}  // extra-content modules too
  };
  for (const Case& c : cases) {
    // The result is the second singer's module; the first singer keeps theirs. Only equal modules
    // are changed: 120 and 120 give 75, while 75 and 75 must give 0, since 75 would match again.
    EXPECT_EQ(ApplyTwoSingerRule(c.first, c.second), c.expected) << c.first << ", " << c.second;
  }
}

TEST(PvSequenceTest, OneMusicVideoPlaysAsTypeFourAndAListOfTwoOrMoreAsTypeThree) {
  // An empty queue counts as type 4 too, so the limit lies between one entry and two.
  EXPECT_EQ(GetPvPlayType(SequenceOf({})->queue), 4);
  EXPECT_EQ(GetPvPlayType(SequenceOf({5})->queue), 4);
  EXPECT_EQ(GetPvPlayType(SequenceOf({5, 6})->queue), 3);
  EXPECT_EQ(GetPvPlayType(SequenceOf({5, 6, 7})->queue), 3);
}

TEST(PvSequenceTest, AnotherMusicVideoFollowsWhileTheQueueHasOneOrRepeatIsOn) {
  struct Case {
    std::vector<int32_t> ids;
    int32_t index;
    bool repeat;
    int32_t instruction;
    bool hasNext;
  };
  const Case cases[] = {
      {{1, 2, 3}, 0, false, kPvPlayNext, true}, {{1, 2, 3}, 1, false, kPvPlayNext, true},
      {{1, 2, 3}, 2, false, kPvPlayEnd, false}, {{1, 2, 3}, 2, true, kPvPlayNext, true},
      {{1}, 0, false, kPvPlayEnd, false},       {{1}, 0, true, kPvPlayNext, true},
  };
  for (const Case& c : cases) {
    const PvNextPlay next = DecidePvNextPlay(SequenceOf(c.ids)->queue, c.index, c.repeat);
    EXPECT_EQ(next.instruction, c.instruction) << c.ids.size() << " entries, index " << c.index;
    EXPECT_EQ(next.hasNext, c.hasNext) << c.ids.size() << " entries, index " << c.index;
  }
  // The queue's last place: no entry 70 to look at.
  auto full = SequenceOf({});
  // The ids start again from 0 after 46, so the same song stands in the queue more than once and
  // only the index tells the entries apart.
  for (int32_t i = 0; i < kPlayListCapacity; ++i) full->queue.AddSong(i % 47);
  EXPECT_FALSE(DecidePvNextPlay(full->queue, kPlayListCapacity - 1, false).hasNext);
  EXPECT_TRUE(DecidePvNextPlay(full->queue, kPlayListCapacity - 2, false).hasNext);
}

TEST(PvSequenceTest, TheInstructionMovesThePlayIndexAndAnEndedQueueStopsUnlessAListRepeats) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    // Repeat counts only together with `listStarted`: the queue {4} with repeat on stops when it
    // was a single pick and plays again when it was a list.
    bool running, listStarted, repeat;
    int32_t instruction, index;
    bool plays;
    // Wherever nothing more plays, the index goes back to 0, even in the case with no sequence
    // running, which starts from 1.
    int32_t expectedIndex;
    bool stillRunning;
  };
  const Case cases[] = {
      {"RIGHT: the next entry", {4, 5}, true, true, false, kPvPlayNext, 0, true, 1, true},
      {"LEFT: the previous entry", {4, 5}, true, true, false, kPvPlayPrevious, 1, true, 0, true},
      {"CROSS: the sequence ends", {4, 5}, true, true, false, kPvPlayEnd, 1, false, 0, false},
      {"the last entry ended", {4, 5}, true, true, false, kPvPlayNext, 1, false, 0, false},
      {"a repeated list starts again", {4, 5}, true, true, true, kPvPlayNext, 1, true, 0, true},
      {"a single pick does not repeat", {4}, true, false, true, kPvPlayNext, 0, false, 0, false},
      {"a one-entry list repeats", {4}, true, true, true, kPvPlayNext, 0, true, 0, true},
      {"no sequence: the menus", {4, 5}, false, true, true, kPvPlayNext, 1, false, 0, false},
  };
  for (const Case& c : cases) {
    auto sequence = SequenceOf(c.ids);
    sequence->running = c.running ? 1 : 0;
    sequence->listStarted = c.listStarted ? 1 : 0;
    sequence->repeat = c.repeat ? 1 : 0;
    int32_t index = c.index;
    Lcg rng(7);
    // The index is changed in place and the return value tells whether something plays. With {4,
    // 5} at index 1, "next" would be 2, past the end: without repeat that gives false, index 0 and
    // `running` cleared; with repeat it gives true and index 0.
    EXPECT_EQ(AdvancePvSequence(*sequence, c.instruction, index, rng), c.plays) << c.what;
    EXPECT_EQ(index, c.expectedIndex) << c.what;
    EXPECT_EQ(sequence->running != 0, c.stillRunning) << c.what;
  }
}

TEST(PvSequenceTest, ARepeatedShuffledListIsReshuffledWhenItWraps) {
  std::vector<int32_t> ids;
  // Ascending ids, so that sorting the queue after the shuffle must give back exactly this list.
  for (int32_t i = 0; i < 20; ++i) ids.push_back(i);
  auto sequence = SequenceOf(ids);
  sequence->running = 1;
  sequence->listStarted = 1;
  sequence->repeat = 1;
  sequence->shuffle = 1;
  int32_t index = 19;
  Lcg rng(11);
  ASSERT_TRUE(AdvancePvSequence(*sequence, kPvPlayNext, index, rng));
  EXPECT_EQ(index, 0);
  std::vector<int32_t> after;
  for (int32_t i = 0; i < sequence->queue.GetCount(); ++i) after.push_back(sequence->queue.GetEntryId(i));
  EXPECT_NE(after, ids) << "reshuffled";
  std::vector<int32_t> sorted = after;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, ids) << "the same entries";
  // Without shuffle the order stays.
  auto plain = SequenceOf(ids);
  plain->running = plain->listStarted = plain->repeat = 1;
  // The first wrap left the index at 0; it has to stand on the last entry again for this call to
  // wrap as well.
  index = 19;
  ASSERT_TRUE(AdvancePvSequence(*plain, kPvPlayNext, index, rng));
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(plain->queue.GetEntryId(i), i);
}

TEST(PvSequenceTest, LeavingForTheRoomClearsTheSixFlagsAndKeepsTheSavedSelection) {
  PvSequence sequence{};
  sequence.running = sequence.repeat = sequence.shuffle = 1;
  sequence.roomSelectionsSaved = sequence.listStarted = sequence.nextIsExtra = 1;
  sequence.savedModules[0] = 12;
  ClearPvSequenceFlags(sequence);
  // Each flag was set to 1, so a single one left uncleared would show in the sum.
  EXPECT_EQ(sequence.running + sequence.repeat + sequence.shuffle + sequence.roomSelectionsSaved +
                sequence.listStarted + sequence.nextIsExtra,
            0);
  // A value other than 0, so that wiping the whole structure instead of just the flags would be
  // noticed.
  EXPECT_EQ(sequence.savedModules[0], 12);
}

}  // namespace
}  // namespace LumisongRoom
