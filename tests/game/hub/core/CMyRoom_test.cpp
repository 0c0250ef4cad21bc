// The hub object: state slots, the order of a switch, and which state
// updates each screen-fade phase runs in a frame.
#include "game/hub/core/CMyRoom.h"

#include <gtest/gtest.h>

#include "tests/game/hub/core/HubRoomFixture.h"

namespace MyRoom::test {
namespace {

// Exercises a CMyRoom whose slots hold recording states, apart from the shift state's slot, and
// compares the calls they log with the expected order. A log entry starts with the state's index,
// so "1:Leave" comes from the state in slot 1. The log is shared and TakeEvents empties it, so a
// test drains it before the step it wants to measure. Later tests set the fade fields or call the
// fade starters, put the sprite manager's fade in a running or ended condition, and run Update
// frame by frame to see which state is current.
TEST_F(HubRoomTest, ATakenSlotDestroysTheOfferedState) {
  ITaskState* extra = MakeHubState<RecordingState>(room.get());
  static_cast<RecordingState*>(extra)->index = 9;
  EXPECT_FALSE(room->SetState(kStateMenu, extra));
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"9:Destroyed"});
  ITaskState* outside = MakeHubState<RecordingState>(room.get());
  static_cast<RecordingState*>(outside)->index = 10;
  EXPECT_FALSE(room->SetState(kStateCount, outside));
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"10:Destroyed"});
  EXPECT_EQ(State(kStateMenu).index, kStateMenu);
}

TEST_F(HubRoomTest, SwitchStateLeavesHidesThenResets) {
  struct Step {
    int32_t index;
    bool reset;
    std::vector<std::string> events;
    // The rows run on one room without a rebuild, so this is the index the row before made
    // current, and -1 for the first. The last row switches from a state to itself, which still
    // gets Leave, Hide and Reset in that order.
    int32_t previous;
  } steps[] = {
      {kStateMenu, true, {"1:Reset"}, -1},
      {kStateFree, true, {"1:Leave", "1:Hide", "2:Reset"}, kStateMenu},
      {kStateHelp, false, {"2:Leave", "2:Hide"}, kStateFree},
      {kStateHelp, true, {"8:Leave", "8:Hide", "8:Reset"}, kStateHelp},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    EXPECT_TRUE(room->SwitchState(step.index, step.reset));
    EXPECT_EQ(TakeEvents(), step.events);
    EXPECT_EQ(room->currentIndex, step.index);
    EXPECT_EQ(room->previousIndex, step.previous);
    // The pointer and the index are separate fields that must change together; a stale pointer
    // would update the wrong state.
    EXPECT_EQ(room->current, room->states[step.index]);
  }
}

TEST_F(HubRoomTest, AShiftFromAHandlerLeavesTheStateWithinTheCall) {
  room->SwitchState(kStateMenu, false);
  // onUpdate is a plain function pointer, so the lambda cannot capture anything and reaches the
  // hub through state.owner.
  State(kStateMenu).onUpdate = [](RecordingState& state, ModeRecord&) {
    state.owner->RequestShift(kShiftOption);
    state.Log("after request");
  };
  TakeEvents();
  room->Update(record);
  // Leave and Hide come before "after request", so the switch completes inside RequestShift while
  // the handler is still on the stack. A handler that goes on after the request is running in a
  // state already left. The shift state does not record, hence no entry from it.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"1:Update", "1:Leave", "1:Hide", "1:after request"}));
  EXPECT_EQ(room->currentIndex, kStateShift);
  // The shift's handler runs from the next frame.
  room->Update(record);
  EXPECT_EQ(room->currentIndex, kStateOption);
}

// Which updates of the current state one frame runs, by fade phase, flags
// and whether the sprite manager's fade is still running.
TEST_F(HubRoomTest, FadePhasesRunTheStateUpdatesOfTheirFrame) {
  // updates counts the current state's Update calls in a single frame. With the matching flag, the
  // frame in which a fade ends gives 2: one for the flag and one because the phase is back to
  // none. Without the flag it gives 1, and a fade still running gives 0.
  struct Case {
    const char* name;
    int32_t phase;
    uint32_t flags;
    bool fading;
    int32_t updates;
    int32_t phaseAfter;
  } cases[] = {
      {"no fade", kFadeNone, 0, false, 1, kFadeNone},
      {"out, running", kFadeOut, 0, true, 0, kFadeOut},
      {"out, running, update while out", kFadeOut, kFadeUpdateWhileOut, true, 1, kFadeOut},
      {"out ends", kFadeOut, 0, false, 1, kFadeNone},
      {"out ends, update while out", kFadeOut, kFadeUpdateWhileOut, false, 2, kFadeNone},
      {"out then in: the fade-in starts", kFadeOutThenIn, 0, false, 0, kFadeIn},
      {"out then in, update while in", kFadeOutThenIn, kFadeUpdateWhileIn, false, 1, kFadeIn},
      {"in, running", kFadeIn, 0, true, 0, kFadeIn},
      {"in, running, update while in", kFadeIn, kFadeUpdateWhileIn, true, 1, kFadeIn},
      {"in ends", kFadeIn, 0, false, 1, kFadeNone},
      {"in ends, update while in", kFadeIn, kFadeUpdateWhileIn, false, 2, kFadeNone},
      {"unknown phase", 7, kFadeUpdateWhileOut | kFadeUpdateWhileIn, false, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    room->SwitchState(kStateMenu, false);
    // Writing the fields directly allows phases that no starter produces, such as 7, and keeps the
    // fade's own condition independent of the phase.
    room->fadePhase = c.phase;
    room->fadeFlags = c.flags;
    room->fadeAction = kFadeActionNone;
    if (c.fading) {
      FadeRunning();
    } else {
      FadeEnded();
    }
    TakeEvents();
    room->Update(record);
    const std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(static_cast<int32_t>(std::count(events.begin(), events.end(), "1:Update")), c.updates);
    EXPECT_EQ(room->fadePhase, c.phaseAfter);
    if (c.phaseAfter == kFadeNone) { EXPECT_EQ(room->fadeFlags, 0u); }
  }
}

// Two frames per case: in the first the fade is still running and the menu stays current, in the
// second it has ended and the shift is carried out.
TEST_F(HubRoomTest, AFadeOutThatEndsPerformsTheShiftInTheSameFrame) {
  struct Case {
    bool thenFadeIn;
    // Without a fade-in, the shift state also gets its update in that frame and moves on to the
    // options. With one, flags of 0 hold state updates back, so the hub is still on the shift
    // state.
    int32_t current;  // after the frame the fade-out ends
    int32_t phase;
  } cases[] = {{false, kStateOption, kFadeNone}, {true, kStateShift, kFadeIn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thenFadeIn);
    Rebuild();
    room->SwitchState(kStateMenu, false);
    room->shiftTarget = kShiftOption;
    room->StartFadeOut(0, kFadeActionShift, c.thenFadeIn, 0.5f, 0.25f);
    EXPECT_EQ(room->fadePhase, c.thenFadeIn ? kFadeOutThenIn : kFadeOut);
    EXPECT_EQ(room->fadeInTime, 0.25f);
    room->Update(record);
    EXPECT_EQ(room->currentIndex, kStateMenu);
    FadeEnded();
    room->Update(record);
    // Requested at once; run at once unless a fade-in now runs.
    EXPECT_EQ(room->currentIndex, c.current);
    EXPECT_EQ(room->fadePhase, c.phase);
    EXPECT_EQ(room->fadeAction, kFadeActionNone);
    EXPECT_EQ(room->shiftTarget, kShiftOption);
    if (c.thenFadeIn) {
      // The field reads 0.25 while the fade-in is pending and 0.5 once it runs, so the running
      // fade's length has to be read from the sprite manager, as the next check does.
      EXPECT_EQ(room->fadeInTime, 0.5f);
      EXPECT_EQ(ui::GetSpriteManager().GetFade().duration, 0.25f);
    }
  }
}

TEST_F(HubRoomTest, FadesAreWhite) {
  room->StartFadeOut(kFadeUpdateWhileOut, kFadeActionShowLoading, false, 0.5f, 1.0f);
  EXPECT_EQ(room->fadePhase, kFadeOut);
  EXPECT_EQ(room->fadeFlags, kFadeUpdateWhileOut);
  EXPECT_EQ(room->fadeAction, kFadeActionShowLoading);
  // A reference, so the checks after StartFadeIn see the new fade. Index 3 is the alpha on a 0 to
  // 255 scale: it goes from 0 to 255 on the way out and from 255 to 0 on the way in.
  const ui::ScreenFade& fade = ui::GetSpriteManager().GetFade();
  EXPECT_EQ(fade.current[0], 255.0f);
  EXPECT_EQ(fade.current[3], 0.0f);
  EXPECT_EQ(fade.target[3], 255.0f);
  EXPECT_EQ(fade.duration, 0.5f);
  room->StartFadeIn(kFadeUpdateWhileIn, 0.75f);
  EXPECT_EQ(room->fadePhase, kFadeIn);
  EXPECT_EQ(room->fadeFlags, kFadeUpdateWhileIn);
  EXPECT_EQ(fade.current[3], 255.0f);
  EXPECT_EQ(fade.target[3], 0.0f);
  EXPECT_EQ(fade.duration, 0.75f);
}

TEST_F(HubRoomTest, GetMyRoomFollowsTheHubsLife) {
  EXPECT_EQ(GetMyRoom(), room.get());
  room.reset();
  EXPECT_EQ(GetMyRoom(), nullptr);
}

}  // namespace
}  // namespace MyRoom::test
