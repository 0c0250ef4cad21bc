// Room-script commands on assembled scripts: what each hands the room, the
// modules command 2 picks, and the condition records 53 and 54 write.
#include <gtest/gtest.h>

#include "game/app/Random.h"
#include "tests/game/room/script/VRScriptFixture.h"

namespace LumisongRoom::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(VRScriptTest, CommandsHandTheRoomTheirValues) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      // Characters.
      {"rotation 1 0 90 0", "rotation 1 0 90 0"},
      {"motion 0 2 -1 0.5", "motion 0 2 -1 30"},
      {"visible 1 5", "visible 1 1"},
      {"expression 0 21", "expression 0 21"},
      {"mouth 1 3 0.25", "mouth 1 3 0.25"},
      {"part-shape-0 0 2", "part-shape 0 0 2"},
      {"part-shape-1 1 4", "part-shape 1 1 4"},
      {"eye 0 1 0.5 0.75", "eye 0 1 0.5 0.75"},
      {"blink 1 2 0.1", "blink 1 2 0.1"},
      // Moves over time.
      {"move 1 2 0 0 -4", "move 1 2 0 0 -4"},
      {"turn 0 0.5 0 180 0", "turn 0 0.5 0 180 0"},
      {"camera-eye-move 1 1 2 3", "rig-eye-move 1 1 2 3"},
      {"camera-turn 2 0 10 0", "rig-turn 2 0 10 0"},
      {"camera-turn-2 2 0 10 0", "rig-turn 2 0 10 0"},
      {"camera-distance-move 1.5 12", "rig-distance-move 1.5 12"},
      {"controller-target-move 1 0 3 0", "controller-target 1 0 3 0"},
      // Camera.
      {"free-camera 2", "free-camera 1"},
      {"free-camera 0", "free-camera 0"},
      {"camera-mode 1", "rig-mode 1"},
      {"camera-target-head 0 0 0.5 0", "aim-head 0 0 0.5 0"},
      {"head-follow 1 0 1 0", "head-follow 1 1 0 1 0"},
      {"head-follow-off", "head-follow 0 0 0 0 0"},
      // Angle limits in radians, the others as given.
      {"limit-pitch 1 -90 180", "limit-pitch"},
      {"limit-yaw 0 0 90", "limit 1 0 0 1.5708"},
      {"limit-roll 1 0 0", "limit 4 1 0 0"},
      {"limit-distance 1 5 40", "limit 2 1 5 40"},
      {"limit-pan 1 0 3", "limit 3 1 0 3"},
      // Effects: kinds outside 0 to 11 start nothing.
      {"effect 3 11 1 2 3", "effect 3 -1 11 1 2 3"},
      {"effect 3 12 1 2 3", ""},
      {"effect 3 -1 1 2 3", ""},
      {"effect-on 0 1 0 0 1 0", "effect 0 1 0 0 1 0"},
      {"effect-stop 3", "effect-stop 3"},
      {"effect-axis 3 0 0 1", "effect-axis 3 0 0 1"},
      {"effect-group 2", "load-effect-group 2"},
      // Hand items.
      {"item-load 1 6 3 1 7", "item-load 1 6 3 1 1"},
      {"item-show 2 1", "item-show 2 1"},
      {"item-show 2 0", "item-show 2 0"},
      {"item-show 2 2", ""},
      {"item-rotation 3 0 45 0", "item-turn 3 0 45 0"},
      {"item-left-hand 2 1", "hand-put 1 0 2"},
      {"item-right-hand 0 0", "hand-put 0 1 0"},
      {"item-off-right 0 1", "hand-take 1 1"},
      // Sounds.
      {"sound-load 0", "sound-load 0"},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(std::string(c.text) + "\nyield\n");
  PutCases(texts);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].text);
    StartCase(n);
    Frame();
    const Lines lines = room.Take();
    if (std::string(cases[n].line) == "limit-pitch") {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "limit 0 1 " + Num(-90.0f * 3.14159265f / 180.0f) + " " + Num(3.14159265f));
      continue;
    }
    EXPECT_EQ(lines, *cases[n].line ? Lines{cases[n].line} : Lines{});
  }
}

TEST_F(VRScriptTest, CharacterModelsPickTheSingersOwnModule) {
  // The fake room's module of singer s is 1000 + s; the room is singer 3's.
  struct Case {
    const char* text;
    int32_t partner;  // the selection's chosen singer, 255 none
    int32_t visitSlot;
    const char* line;
  } cases[] = {
      {"model 0 -1 4", 255, 255, "load-character 0 singer 3 module 1003 set 4"},
      {"model 1 -1 0", 6, 255, "load-character 1 singer 6 module 1006 set 0"},
      // A module names its singer only.
      {"model 1 70 0", 255, 255, "load-character 1 singer 2 module 1002 set 0"},
      {"model 0 105 0", 255, 255, "load-character 0 singer 8 module 1008 set 0"},
      // -2 with the visit slot of this character: the visit module.
      {"model 1 -2 0", 255, 1, "load-character 1 singer 3 module 507 set 0"},
      // Modules naming no singer read as -1.
      {"model 0 -2 0", 255, 1, "load-character 0 singer 3 module 1003 set 0"},
      {"model 0 106 0", 255, 255, "load-character 0 singer 3 module 1003 set 0"},
      {"model 1 -7 0", 5, 255, "load-character 1 singer 5 module 1005 set 0"},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(c.text);
  PutCases(texts);
  room.singer = 3;
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].text);
    room.selection.Reset();
    if (cases[n].partner != 255)
      room.selection.SetCondition(0, {-1, 0, 0, static_cast<int8_t>(cases[n].partner), 0, 0});
    // Every singer at level 0: condition 0 holds and keeps its singer.
    CVRScriptSelection& selection = room.selection;
    struct Flat final : IVRAffinity {
      int32_t GetLevel(int32_t) const override { return 0; }
      int32_t GetRank(int32_t) const override { return 0; }
    } flat;
    selection.Seed(1);
    for (int32_t draw = 0; draw < 50 && cases[n].partner != 255 && selection.GetChosenSinger() == 255; ++draw)
      selection.ChooseNext(3, flat);
    room.visitSlot = cases[n].visitSlot;
    room.visitModule = cases[n].visitSlot != 255 ? 507 : -1;
    StartCase(n);
    Frame();
    EXPECT_EQ(room.Take(), Lines{cases[n].line});
  }
}

TEST_F(VRScriptTest, TheVisitModuleServesOnce) {
  GetRandom().Seed(11);
  InitWith("visit-module 1 2 7 9 0 0\nmodel 1 -2 0\nmodel 1 -2 0\n");
  room.singer = 0;
  room.selection.Reset();
  Frame();
  const Lines lines = room.Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "visit 1 2 7 9");
  EXPECT_EQ(lines[1], "load-character 1 singer 0 module 507 set 0");
  // The second finds no visit module: a partner drawn at random.
  EXPECT_NE(lines[2].find("load-character 1 singer "), std::string::npos);
  EXPECT_EQ(lines[2].find("singer 0 "), std::string::npos);
}

TEST_F(VRScriptTest, ARandomPartnerIsNeverTheRoomsSinger) {
  InitWith("model 1 -1 0\nmodel 1 -1 0\nmodel 1 -1 0\nmodel 1 -1 0\nmodel 1 -1 0\nmodel 1 -1 0\n");
  room.singer = 4;
  // Seed 0 included; an unseeded generator answers 0 for ever.
  for (uint32_t seed = 0; seed < 3; ++seed) {
    GetRandom().Seed(seed);
    script->GetBuffer().Seek(0, CVRScriptBuffer::kFromStart);
    Frame();
    for (const std::string& line : room.Take()) EXPECT_EQ(line.find("singer 4"), std::string::npos) << line;
  }
  // A generator that answers 0 for ever in singer 0's room (it was drawn
  // until it differed: the script hung).
  GetRandom() = CRandom();
  room.singer = 0;
  script->GetBuffer().Seek(0, CVRScriptBuffer::kFromStart);
  Frame();
  for (const std::string& line : room.Take()) EXPECT_EQ(line.find("singer 0 "), std::string::npos) << line;
}

TEST_F(VRScriptTest, ConditionCommandsWriteTheSelectionsRecords) {
  InitWith("condition 67 2 10 50 -1 0 100\nrank-condition 67 -1 1 4 2\nrank-condition 0 3 2 5 0\n");
  Frame();
  const tagVRCondition& last = room.selection.GetCondition(67);
  EXPECT_EQ((std::vector<int>{last.singer, last.ownLow, last.ownHigh, last.other, last.otherLow, last.otherHigh}),
            (std::vector<int>{-1, 1, 50, 4, 2, 100}));
  const tagVRCondition& first = room.selection.GetCondition(0);
  EXPECT_EQ((std::vector<int>{first.singer, first.ownLow, first.ownHigh, first.other, first.otherLow, first.otherHigh}),
            (std::vector<int>{3, 2, -1, 5, 0, -1}));
}

}  // namespace
}  // namespace LumisongRoom::test
