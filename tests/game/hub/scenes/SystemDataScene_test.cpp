// The import offer: the predecessor's save loaded through the save utility
// and imported once, a failed load offered again or passed over, and the
// way back to the hub when the options entered it.
#include "game/hub/scenes/SystemDataScene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/save/ContentTables.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "tests/game/app/save/PredecessorSave.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CSystemDataScene;
using hub::GetSystemDataScene;
using save_test::WritePredecessorSave;

std::string Stars(int32_t n) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += "\x81\x9a";
  return text;
}

// Window lines are padded to 64 bytes; a longer text is cut without
// splitting a double-byte character.
TEST(SceneLines, TextsArePaddedOrCutAtACharacterBoundary) {
  const struct {
    std::string text, line;
  } cases[] = {
      {"ab", "ab" + std::string(62, ' ')},
      {Stars(40), Stars(32)},
      {std::string(63, 'x') + Stars(1), std::string(63, 'x')},
  };
  for (const auto& c : cases) {
    char line[hub::kSceneLineBytes];
    hub::PadSceneLine(line, c.text.c_str());
    EXPECT_EQ(std::string(line), c.line) << c.text.size();
  }
}

class SystemDataSceneTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    NewGameSceneFixture::SetUp();
    Enter(&SystemDataScene);
  }
  static int32_t Step() { return GetSystemDataScene() != nullptr ? GetSystemDataScene()->GetWindowStep() : -1; }
  // Frames until the scene waits in `step` (at most 120).
  void ToStep(int32_t step) {
    ASSERT_GE(FramesUntil([&] { return Step() == step; }, 120), 0) << "step " << step;
  }
  // Frames until the record holds `function` (at most 200).
  void ToMode(ModeFunction function) {
    ASSERT_GE(FramesUntil([&] { return record.function == function; }, 200), 0);
  }
  // From the start to the bonus window.
  void ToBonus() {
    ToStep(CSystemDataScene::kOfferWait);
    EXPECT_EQ(LineCount(), 7);
    Frame({kPadCircle});
    EXPECT_EQ(Step(), CSystemDataScene::kBonusWait);
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
};

TEST_F(SystemDataSceneTest, TheOfferNamesTheBonusAndALoadedSaveIsImportedBeforeTheNewSave) {
  WritePredecessorSave(122, 174);
  Save().SetFlagByte(5, 0);
  ToBonus();
  ASSERT_EQ(LineCount(), 9) << "the new game's closing line";
  EXPECT_NE(Line(3).find("5000"), std::string::npos) << Line(3);
  EXPECT_NE(Line(4).find("ITEM A 013"), std::string::npos) << Line(4);
  EXPECT_EQ(Line(0).size(), 64u) << "lines are padded to 64 characters";

  Frame({kPadCircle});
  ToMode(&Kr1DataScene);
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(GetSystemDataScene(), nullptr) << "the object is gone";
  EXPECT_EQ(Save().GetPoints(), static_cast<uint32_t>(kPredecessorBonusPoints));
  EXPECT_TRUE(Save().TestUnlockA(UnlockKind::kModules, 100));
  EXPECT_TRUE(Save().TestUnlockA(UnlockKind::kLayoutTypes, 13));
  EXPECT_EQ(Save().GetFlagByte(2), 1) << "imported";
  EXPECT_EQ(Save().GetFlagByte(5), 0) << "the import raises no catalogue news";
  EXPECT_EQ(ui::GetSpriteManager().GetFade().current[3], 255) << "left through the fade to black";
}

TEST_F(SystemDataSceneTest, AnEmptyItemSetStillGivesThePointsAndTheItem) {
  WritePredecessorSave(0, -1);
  ToBonus();
  Frame({kPadCircle});
  ToMode(&Kr1DataScene);
  EXPECT_EQ(Save().GetPoints(), static_cast<uint32_t>(kPredecessorBonusPoints));
  EXPECT_FALSE(Save().TestUnlockA(UnlockKind::kModules, 100));
  EXPECT_TRUE(Save().TestUnlockA(UnlockKind::kLayoutTypes, 13));
}

// Without a predecessor save the load fails: the message offers a retry
// (CROSS, back to the bonus window) or going on without import (CIRCLE).
TEST_F(SystemDataSceneTest, AFailedLoadCanBeRetriedOrPassedOverAndImportsNothing) {
  ToBonus();
  Frame({kPadCircle});
  ToStep(CSystemDataScene::kFailureWait);
  EXPECT_EQ(LineCount(), 1);
  Frame({kPadCross});
  ToStep(CSystemDataScene::kBonusWait);
  EXPECT_EQ(LineCount(), 9);

  Frame({kPadCircle});
  ToStep(CSystemDataScene::kFailureWait);
  Frame({kPadCircle});
  ToMode(&Kr1DataScene);
  EXPECT_EQ(Save().GetPoints(), 0u);
  EXPECT_EQ(Save().GetFlagByte(2), 0);
}

TEST_F(SystemDataSceneTest, ACancelledLoadImportsNothing) {
  WritePredecessorSave(122, 174);
  Answer("0 savedata cancel");
  ToBonus();
  Frame({kPadCircle});
  ToStep(CSystemDataScene::kFailureWait);
  Frame({kPadCircle});
  ToMode(&Kr1DataScene);
  EXPECT_EQ(Save().GetPoints(), 0u);
}

TEST_F(SystemDataSceneTest, FromTheOptionsDecliningReturnsToTheHubWithoutFadeOrSave) {
  GetGameData().SetReturnToOptions(true);
  ToBonus();
  EXPECT_EQ(LineCount(), 8) << "no closing line of the new game";
  Frame({kPadCross});
  ToMode(&MyRoomScene);
  EXPECT_EQ(ui::GetSpriteManager().GetFade().current[3], 0) << "no fade to black";
  EXPECT_EQ(CKruSystemSave::GetCurrentSlot(), -1) << "no system save made";
}

TEST_F(SystemDataSceneTest, FromTheOptionsTheSceneFadesInFromWhite) {
  GetGameData().SetReturnToOptions(true);
  ASSERT_GE(FramesUntil([&] { return record.phase == kModeRun; }, 30), 0);
  const ui::ScreenFade& fade = ui::GetSpriteManager().GetFade();
  EXPECT_EQ(fade.current[0], 255);
  EXPECT_TRUE(fade.running);
}

}  // namespace
