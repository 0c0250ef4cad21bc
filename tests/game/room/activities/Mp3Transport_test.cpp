/*
 * Checks the transport buttons, the cursor and the step taken when a piece ends, all on a state
 * struct with no playback running. A case fills the state with At, makes one call and compares two
 * things: the outcome returned (sound, result, effect or reshuffle) and the fields the call
 * changed in the state itself. Time played and the ready flag are passed in, so exact limits can
 * be tested.
 */
#include "game/room/activities/Mp3Transport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LumisongRoom {
namespace {

// The state keeps stopped and paused as two flags. These names cover the combinations used here,
// with kPlaying meaning that both are 0.
enum Play : uint8_t { kPlaying, kPaused, kStopped };

// The restart flag and the three modes keep the struct's defaults. Rows that expect restart 0 rely
// on that default.
Mp3TransportState At(int32_t cursor, int32_t index, int32_t count, Play play) {
  Mp3TransportState state;
  state.cursor = cursor;
  state.index = index;
  state.count = count;
  state.stopped = play == kStopped ? 1 : 0;
  state.paused = play == kPaused ? 1 : 0;
  return state;
}

// While playing, previous goes back one entry only below 1 second: from index 2, the float just
// under 1.0 gives index 1, whereas exactly 1.0 keeps index 2 and restarts it.
TEST(Mp3TransportTest, EachButtonByPlayState) {
  constexpr float kJustStarted = 0.5f;
  // The float next to the limit on the way to 2, so the row tests the closest later time that can
  // be represented.
  const float kLater = std::nextafter(kPreviousRestartSeconds, 2.0f);
  struct Case {
    const char* label;
    int32_t button;
    int32_t index;
    Play play;
    float played;
    // Decides what pause does: while playing it pauses if this is false and is refused if it is
    // true, as after the end of a piece. When paused and ready it resumes.
    bool ready;
    // Expected.
    int32_t sound;
    // Not the same as being accepted: a refused pause gives sound 5 with result 1, while a refused
    // previous or next gives sound 5 with result 0.
    int32_t result;
    TransportEffect effect;
    int32_t index2;
    uint8_t restart;
    // The flags right after the press. Play on a stopped player only raises restart; stopped is
    // still 1 at that point, so that row expects kStopped.
    Play play2;
  };
  const Case cases[] = {
      {"previous within 1 s goes back", kButtonPrevious, 2, kPlaying, kJustStarted, false, 3, 1, TransportEffect::kNone,
       1, 1, kPlaying},
      {"previous just under 1 s", kButtonPrevious, 2, kPlaying, std::nextafter(1.0f, 0.0f), false, 3, 1,
       TransportEffect::kNone, 1, 1, kPlaying},
      {"previous at 1 s restarts", kButtonPrevious, 2, kPlaying, 1.0f, false, 3, 1, TransportEffect::kNone, 2, 1,
       kPlaying},
      {"previous later restarts", kButtonPrevious, 2, kPlaying, kLater, false, 3, 1, TransportEffect::kNone, 2, 1,
       kPlaying},
      {"previous at 0 restarts 0", kButtonPrevious, 0, kPlaying, kJustStarted, false, 3, 1, TransportEffect::kNone, 0,
       1, kPlaying},
      {"previous at 0 paused stops", kButtonPrevious, 0, kPaused, 0.0f, false, 3, 1, TransportEffect::kStop, 0, 0,
       kStopped},
      {"previous at 0 stopped refused", kButtonPrevious, 0, kStopped, 0.0f, true, 5, 0, TransportEffect::kNone, 0, 0,
       kStopped},
      {"previous stopped selects", kButtonPrevious, 3, kStopped, 0.0f, true, 3, 1, TransportEffect::kNone, 2, 0,
       kStopped},
      {"previous paused stops in place", kButtonPrevious, 3, kPaused, 0.0f, false, 3, 1, TransportEffect::kStop, 3, 0,
       kStopped},
      {"next playing", kButtonNext, 1, kPlaying, 9.0f, false, 3, 1, TransportEffect::kNone, 2, 1, kPlaying},
      {"next stopped selects", kButtonNext, 1, kStopped, 0.0f, true, 3, 1, TransportEffect::kNone, 2, 0, kStopped},
      {"next paused stops on the next", kButtonNext, 1, kPaused, 0.0f, false, 3, 1, TransportEffect::kStop, 2, 0,
       kStopped},
      {"next at the last refused", kButtonNext, 3, kPlaying, 0.0f, false, 5, 0, TransportEffect::kNone, 3, 0, kPlaying},
      {"stop", kButtonStop, 1, kPlaying, 0.0f, false, 4, 1, TransportEffect::kStop, 1, 0, kStopped},
      {"pause while playing", kButtonPause, 1, kPlaying, 3.0f, false, 3, 1, TransportEffect::kPause, 1, 0, kPaused},
      {"pause when ready and paused resumes", kButtonPause, 1, kPaused, 3.0f, true, 3, 1, TransportEffect::kResume, 1,
       0, kPlaying},
      {"pause after the end refused", kButtonPause, 1, kPlaying, 0.0f, true, 5, 1, TransportEffect::kNone, 1, 0,
       kPlaying},
      {"pause when stopped refused", kButtonPause, 1, kStopped, 0.0f, true, 5, 1, TransportEffect::kNone, 1, 0,
       kStopped},
      {"play resumes a pause", kButtonPlay, 1, kPaused, 0.0f, false, 3, 1, TransportEffect::kResume, 1, 0, kPlaying},
      {"play restarts", kButtonPlay, 1, kStopped, 0.0f, true, 3, 1, TransportEffect::kNone, 1, 1, kStopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every row has 4 entries, so index 3 is the last one, where next is refused and the index
    // stays 3.
    Mp3TransportState state = At(c.button, c.index, 4, c.play);
    const TransportOutcome outcome = PressTransportButton(state, c.played, c.ready);
    EXPECT_EQ(outcome.sound, c.sound);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.effect, c.effect);
    EXPECT_EQ(state.index, c.index2);
    EXPECT_EQ(state.restart, c.restart);
    EXPECT_EQ(state.stopped, c.play2 == kStopped ? 1 : 0);
    EXPECT_EQ(state.paused, c.play2 == kPaused ? 1 : 0);
  }
}

// One state is carried through the whole test: two presses bring repeatOne back to 0, then the
// cursor walks the row from its first button.
TEST(Mp3TransportTest, RepeatOneFlipsAndTheCursorStopsAtBothEnds) {
  Mp3TransportState state = At(kButtonRepeatOne, 0, 2, kPlaying);
  EXPECT_EQ(PressTransportButton(state, 0.0f, false).sound, kTransportSoundAccept);
  EXPECT_EQ(state.repeatOne, 1);
  PressTransportButton(state, 0.0f, false);
  EXPECT_EQ(state.repeatOne, 0);
  EXPECT_EQ(MoveTransportCursor(state, -1).result, 0);
  EXPECT_EQ(state.cursor, kButtonRepeatOne);
  // Buttons are numbered in row order from kButtonRepeatOne, so after i moves the cursor must
  // equal i.
  for (int32_t i = 1; i < kTransportButtons; ++i) {
    EXPECT_EQ(MoveTransportCursor(state, 1).sound, kTransportSoundMove);
    EXPECT_EQ(state.cursor, i);
  }
  // A move past the last button doesn't wrap: the cursor stays on kButtonNext, and the outcome has
  // result 0 and sound -1.
  const TransportOutcome atEnd = MoveTransportCursor(state, 1);
  EXPECT_EQ(atEnd.result, 0);
  EXPECT_EQ(atEnd.sound, -1);
  EXPECT_EQ(state.cursor, kButtonNext);
}

TEST(Mp3TransportTest, ThePieceEndMovesOnRepeatsOrWraps) {
  struct Case {
    const char* label;
    int32_t index;
    int32_t count;
    Play play;
    bool ready;
    // repeatOne comes before the other two modes: at index 2 of 3 with all of them on, the index
    // stays 2, restart is set and nothing is reshuffled.
    uint8_t repeatOne, repeat, shuffle;
    // Expected.
    int32_t result;
    // Expected when the list runs out with shuffle on, whether or not repeat is on. Repeat only
    // decides if index 0 is then restarted or left stopped.
    bool reshuffle;
    int32_t index2;
    uint8_t restart;
    Play play2;
  };
  // The first three rows show that the step needs both playing and ready. At index 2 of 3 the next
  // index would equal the count, so it goes back to 0.
  const Case cases[] = {
      {"still playing", 1, 3, kPlaying, false, 0, 0, 0, 0, false, 1, 0, kPlaying},
      {"paused", 1, 3, kPaused, true, 0, 0, 0, 0, false, 1, 0, kPaused},
      {"stopped", 1, 3, kStopped, true, 0, 0, 0, 0, false, 1, 0, kStopped},
      {"next entry", 1, 3, kPlaying, true, 0, 0, 0, 1, false, 2, 1, kPlaying},
      {"repeat one whatever the modes", 2, 3, kPlaying, true, 1, 1, 1, 0, false, 2, 1, kPlaying},
      {"the end stops at 0", 2, 3, kPlaying, true, 0, 0, 0, 1, false, 0, 0, kStopped},
      {"the end repeats from 0", 2, 3, kPlaying, true, 0, 1, 0, 1, false, 0, 1, kPlaying},
      {"the end reshuffles and repeats", 2, 3, kPlaying, true, 0, 1, 1, 1, true, 0, 1, kPlaying},
      {"the end reshuffles and stops", 2, 3, kPlaying, true, 0, 0, 1, 1, true, 0, 0, kStopped},
      {"a full list wraps after 69", 69, 70, kPlaying, true, 0, 1, 0, 1, false, 0, 1, kPlaying},
      {"one entry wraps to itself", 0, 1, kPlaying, true, 0, 1, 0, 1, false, 0, 1, kPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Mp3TransportState state = At(kButtonPlay, c.index, c.count, c.play);
    state.repeatOne = c.repeatOne;
    state.repeat = c.repeat;
    state.shuffle = c.shuffle;
    const AdvanceOutcome outcome = AdvanceTransport(state, c.ready);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.reshuffle, c.reshuffle);
    EXPECT_EQ(state.index, c.index2);
    EXPECT_EQ(state.restart, c.restart);
    EXPECT_EQ(state.stopped, c.play2 == kStopped ? 1 : 0);
    EXPECT_EQ(state.paused, c.play2 == kPaused ? 1 : 0);
  }
}

}  // namespace
}  // namespace LumisongRoom
