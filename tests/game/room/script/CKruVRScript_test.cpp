// The script task on assembled scripts: the start block in loading and skip
// mode, waits and yields, fades, the bytes it refuses, and a room left
// mid-script and entered again.
#include <gtest/gtest.h>

#include "tests/game/room/script/VRScriptFixture.h"

namespace LumisongRoom::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(VRScriptTest, StartBlockLoadsOneCommandAFrameThenTheBodyRuns) {
  room.loadFramesPerLoad = 3;
  PutScripts({{216,
               "start\nmodel 0 -1 2\nmotion-set 0 1 3\nposition 0 1 2 3\nend-start\n"
               "rotation 0 0 90 0\nyield\nvisible 0 1\n"}});
  Start(216);
  const int32_t frames = InitScript();
  EXPECT_EQ(room.Take(), (Lines{"attach-loader", "load-character 0 singer 0 module 1000 set 2",
                                "load-motion-set 0 singer 0 list 1 set 3", "position 0 1 2 3", "scale-characters"}));
  // Each load holds the block for its three loader frames.
  EXPECT_GE(frames, 3 + 2 * 4 + 1);
  EXPECT_EQ(script->GetRunState(), 1);
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"rotation 0 0 90 0"}));
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"visible 0 1"}));
  EXPECT_TRUE(script->IsFinished());
}

TEST_F(VRScriptTest, AScriptWithoutStartBlockIsAllBody) {
  InitWith("position 0 1 2 3\nyield\nposition 1 4 5 6\n");
  EXPECT_FALSE(script->IsFinished());
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 1 2 3"}));
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 1 4 5 6"}));
  EXPECT_TRUE(script->IsFinished());
}

TEST_F(VRScriptTest, AStartBlockThatReachesTheEndFinishesTheScript) {
  InitWith("start\nposition 0 1 1 1\n");
  EXPECT_TRUE(script->IsFinished());
}

TEST_F(VRScriptTest, SkipModePassesOverTheLoads) {
  // Updated without Init: the loading commands are skipped by their length,
  // the set-up commands run, then the body.
  PutScripts({{216,
               "start\nmodel 0 -1 0\nmotion-set 1 2 3\neffect-group 4\nposition 0 1 1 1\nend-start\n"
               "position 0 2 2 2\n"}});
  Start(216);
  for (int32_t frame = 0; frame < 30 && script->GetRunState() == 0; ++frame) Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 1 1 1"}));
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 2 2 2"}));
}

TEST_F(VRScriptTest, StateCommandsRunInOneFrameAndAYieldEndsIt) {
  InitWith("camera-eye 1 2 3\ncamera-target 4 5 6\ncamera-angles 0 180 0\ncamera-distance 20\nyield\ncamera-mode 2\n");
  room.Take();
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"rig-eye 1 2 3", "rig-target 4 5 6", "rig-angles 0 180 0", "rig-distance 20"}));
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"rig-mode 2"}));
}

TEST_F(VRScriptTest, WaitsHoldTheFollowingCommands) {
  // Frames of 0.25 s: the next command runs in the first later frame at
  // which the frame times add up to the wait; 0 and negative waits (and a
  // wait that is no number) only end the frame.
  struct Case {
    const char* wait;
    int32_t framesUntilNext;
  } cases[] = {{"0.5", 3}, {"0.6", 4}, {"0.25", 2}, {"0", 2}, {"-1", 2}, {"nan", 2}};
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(std::string("wait ") + c.wait + "\nvisible 1 0\n");
  PutCases(texts);
  room.frameTime = 0.25f;
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.wait);
    StartCase(n);
    int32_t frame = 0;
    while (frame < 10 && room.log.empty()) {
      ++frame;
      script->Update();
      EXPECT_GE(script->GetWait(), 0.0f);
    }
    EXPECT_EQ(frame, c.framesUntilNext);
    EXPECT_EQ(room.Take(), (Lines{"visible 1 0"}));
  }
}

TEST_F(VRScriptTest, FadesStartAndHoldTheScriptForTheirTime) {
  room.frameTime = 0.25f;
  InitWith(
      "fade-in -1 0.5\nposition 0 1 1 1\nfade-out 0xff8000 0.5\nposition 0 2 2 2\nfade-out 0 -3\nyield\n"
      "position 0 3 3 3\n");
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"fade-in -1 0.5"}));
  Frame();
  EXPECT_TRUE(room.Take().empty());
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 1 1 1", "fade-out 16744448 0.5"}));
  Frame();
  Frame();
  // A negative fade time fades at once and holds nothing.
  EXPECT_EQ(room.Take(), (Lines{"position 0 2 2 2", "fade-out 0 0"}));
  Frame();
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 3 3 3"}));
}

TEST_F(VRScriptTest, CodesWithoutHandlerAreSkippedByTheirLength) {
  InitWith("raw 99 1 2 3\nraw -5\nraw 0\nraw 1 7\nraw 59 0 0 0 0\nposition 0 1 1 1\n");
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 1 1 1"}));
  EXPECT_TRUE(script->IsFinished());
}

TEST_F(VRScriptTest, BadLengthsFinishTheScriptAndCutOperandsReadZero) {
  struct Case {
    const char* text;
    Lines lines;
  } cases[] = {
      // Length 0, then a command that never runs.
      {"bytes 0 0 5\nvisible 0 1\n", {}},
      // Negative length.
      {"bytes 255 255 5\nvisible 0 1\n", {}},
      // Length one past the end.
      {"visible 0 1\nbytes 3 0 8 1\n", {"visible 0 1"}},
      // A header cut off.
      {"visible 0 1\nbytes 2 0\n", {"visible 0 1"}},
      // Position with only its character byte: the floats read 0.
      {"raw 5 1\n", {"position 1 0 0 0"}},
      // Visible with its length but no operands at the very end.
      {"raw 8\n", {"visible 0 0"}},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(c.text);
  PutCases(texts);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].text);
    StartCase(n);
    Frame();
    Frame();
    EXPECT_EQ(room.Take(), cases[n].lines);
    EXPECT_TRUE(script->IsFinished());
  }
}

TEST_F(VRScriptTest, OperandsOutOfRangeSkipTheCommand) {
  // Each bad row is skipped and the next command runs in the same frame;
  // the rows at the ends of the ranges run.
  struct Case {
    const char* text;
    const char* line;  // "" when skipped
  } cases[] = {
      {"position 2 0 0 0", ""},
      {"position -1 0 0 0", ""},
      {"motion 1 0 300 0.5", "motion 1 0 44 30"},
      {"effect-on 0 2 1 0 0 0", ""},
      {"item-show 4 1", ""},
      {"item-show 3 1", "item-show 3 1"},
      {"item-left-hand 0 2", ""},
      {"item-right-hand -1 0", ""},
      {"item-load 4 0 3 1 0", ""},
      {"item-position 0 1 2 3", "item-place 0 1 2 3"},
      {"furniture-position 5 0 0 0", ""},
      {"furniture-position 4 0 0 1", "furniture 5 0 0 1"},
      {"furniture-rotation -1 0 0 0", ""},
      {"furniture-rotation 0 0 90 0", "furniture-turn 1 0 90 0"},
      {"sound-load 48", ""},
      {"sound-play 47", "sound-play 47"},
      {"sound-play -1", ""},
      {"rank-condition 68 0 0 0 0", ""},
      {"condition -1 0 0 0 0 0 0", ""},
      {"item-off-left 9 0", "hand-take 0 0"},
      {"item-off-right 0 3", ""},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(std::string(c.text) + "\nyield\nvisible 0 1\n");
  PutCases(texts);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].text);
    StartCase(n);
    Frame();
    const Lines expected = *cases[n].line ? Lines{cases[n].line} : Lines{};
    EXPECT_EQ(room.Take(), expected);
    Frame();
    EXPECT_EQ(room.Take(), (Lines{"visible 0 1"}));
  }
}

TEST_F(VRScriptTest, ALeftRoomComesBackMidScript) {
  // The room is left with its state kept during the second wait; the next
  // visit runs the start block again, then the kept position, wait, poses,
  // motions, effects and camera come back.
  const char* text =
      "start\nmodel 0 -1 0\nposition 0 0 0 0\nend-start\n"
      "position 0 1 2 3\nrotation 0 0 45 0\nmotion 0 1 2 0\ncamera-eye 7 8 9\neffect 2 4 0 1 0\nwait 1\n"
      "position 1 4 4 4\nmotion 1 2 3 0.5\nwait 1\nposition 0 9 9 9\n";
  PutScripts({{216, text}});
  room.frameTime = 0.25f;
  Start(216);
  InitScript();
  for (int32_t frame = 0; frame < 7; ++frame) Frame();
  EXPECT_FLOAT_EQ(script->GetWait(), 0.5f);
  const int32_t position = script->GetBuffer().GetPosition();
  script->StoreState();
  script->Exit();
  script.reset();
  // What the room holds goes away with it; the kept state stays.
  FakeRoom& kept = room;
  kept.positions[0] = kept.positions[1] = {};
  kept.rotations[0] = {};
  kept.motions[0] = kept.motions[1] = 0;
  kept.camera.clear();
  kept.effects.clear();
  kept.keep = true;
  kept.Take();

  Start(216);
  InitScript();
  EXPECT_EQ(room.Take(), (Lines{"attach-loader", "load-character 0 singer 0 module 1000 set 0", "position 0 0 0 0",
                                "position 0 1 2 3", "rotation 0 0 45 0", "change-motion 0 12", "position 1 4 4 4",
                                "rotation 1 0 0 0", "change-motion 1 23", "restore-view", "scale-characters"}));
  EXPECT_EQ(script->GetBuffer().GetPosition(), position);
  EXPECT_FLOAT_EQ(script->GetWait(), 0.5f);
  EXPECT_EQ(room.camera, "eye 7 8 9");
  EXPECT_EQ(room.effects, (std::map<int32_t, int32_t>{{2, 4}}));
  Frame();
  EXPECT_TRUE(room.Take().empty());
  Frame();
  EXPECT_EQ(room.Take(), (Lines{"position 0 9 9 9"}));
  EXPECT_TRUE(script->IsFinished());
}

}  // namespace
}  // namespace LumisongRoom::test
