// The new system save: written through the list save when the player
// agrees, refused or failed into the no-save message, and the delete run
// that makes room always leading back to the save question.
#include "game/hub/scenes/Kr1DataScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/hub/scenes/NewGameScenes.h"
#include "tests/game/hub/HubTextsFixture.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CKr1DataScene;
using hub::GetKr1DataScene;

// Each test starts with the scene entered but no frame run yet, so an answer or a save value set
// at its top is in place before the scene's first call.
class Kr1DataSceneTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    LoadDataHubTexts();
    NewGameSceneFixture::SetUp();
    Enter(&Kr1DataScene);
  }
  // Gives -1 without a scene object, so waiting may begin before the first frame has created it.
  static int32_t Step() { return GetKr1DataScene() != nullptr ? GetKr1DataScene()->GetWindowStep() : -1; }
  void ToStep(int32_t step) {
    // A failed ASSERT leaves only this helper, not the test, so the message carries the step that
    // was waited for.
    ASSERT_GE(FramesUntil([&] { return Step() == step; }, 120), 0) << "step " << step;
  }
  void ToDemo() {
    ASSERT_GE(FramesUntil([&] { return record.function == &DemoScene; }, 200), 0);
  }
  // Past the first notice to the save question.
  void ToQuestion() {
    // Frame clears the pad when it ends, so a press counts for one frame only. Each window's wait
    // step is therefore reached before its button is given.
    ToStep(CKr1DataScene::kNoticeWait);
    EXPECT_EQ(LineCount(), 5);
    Frame({kPadCircle});
    ToStep(CKr1DataScene::kQuestionWait);
    EXPECT_EQ(LineCount(), 6);
    EXPECT_NE(Line(5).find("544KB"), std::string::npos) << Line(5);
  }
  static bool SystemSaveOnStick() {
    // Looks at the test's memory stick itself instead of relying on what the scene reports.
    return std::filesystem::exists(platform::utility::savedataFolder("KRUA00012", "MAIN00"));
  }
  static uint8_t AutoSaving() { return GetGameData().GetSaveData().GetFlagByte(3); }
};

TEST_F(Kr1DataSceneTest, AgreeingWritesTheSystemSaveWithAutomaticSavingThenTheDemoFollows) {
  GetGameData().GetSaveData().SetPoints(1234);
  ToQuestion();
  Frame({kPadCircle});
  // The flag is raised in the frame of the press, before the save has led on to the demo.
  EXPECT_EQ(AutoSaving(), 1);
  ToDemo();
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(GetKr1DataScene(), nullptr);
  EXPECT_TRUE(SystemSaveOnStick());
  // SetUp left the slot at -1, so 0 shows that the save chose it.
  EXPECT_EQ(CKruSystemSave::GetCurrentSlot(), 0);
  EXPECT_EQ(ui::GetSpriteManager().GetFade().current[3], 255) << "left through the fade to black";
}

TEST_F(Kr1DataSceneTest, DecliningTwiceReachesTheDemoWithoutSaveOrAutomaticSaving) {
  // Raised beforehand, so the 0 below proves that declining clears the flag.
  GetGameData().GetSaveData().SetFlagByte(3, 1);
  ToQuestion();
  Frame({kPadCross});
  EXPECT_EQ(AutoSaving(), 0);
  ToStep(CKr1DataScene::kNoSaveWait);
  EXPECT_EQ(LineCount(), 2);
  Frame({kPadCircle});
  ToDemo();
  EXPECT_EQ(AutoSaving(), 0);
  EXPECT_FALSE(SystemSaveOnStick());
}

TEST_F(Kr1DataSceneTest, TheNoSaveMessageLeadsBackToTheQuestion) {
  ToQuestion();
  Frame({kPadCross});
  ToStep(CKr1DataScene::kNoSaveWait);
  // In this window CROSS goes back to the question, while CIRCLE goes on without a save.
  Frame({kPadCross});
  ToStep(CKr1DataScene::kQuestionWait);
  Frame({kPadCircle});
  ToDemo();
  EXPECT_TRUE(SystemSaveOnStick());
  EXPECT_EQ(AutoSaving(), 1);
}

TEST_F(Kr1DataSceneTest, ACancelledSaveOpensTheNoSaveMessage) {
  // Replaces the answer given in SetUp and holds until the next Answer.
  Answer("0 savedata cancel");
  ToQuestion();
  Frame({kPadCircle});
  ToStep(CKr1DataScene::kNoSaveWait);
  EXPECT_FALSE(SystemSaveOnStick());
  Frame({kPadCircle});
  ToDemo();
  EXPECT_EQ(AutoSaving(), 0) << "going on without a save clears automatic saving";
}

TEST_F(Kr1DataSceneTest, CrossOnTheFirstNoticeGoesOnWithoutTheQuestion) {
  ToStep(CKr1DataScene::kNoticeWait);
  Frame({kPadCross});
  ToDemo();
  EXPECT_FALSE(SystemSaveOnStick());
}

// TRIANGLE runs the delete mode to make room. Whether it deletes a save,
// finds none or is cancelled, the save question comes back (a successful
// run used to leave the scene waiting for ever).
TEST_F(Kr1DataSceneTest, TheDeleteRunAlwaysReturnsToTheQuestion) {
  struct Case {
    const char* name;
    bool saveFirst;
    bool cancel;
  };
  // All cases run in one fixture without a SetUp between them, so each must leave the stick empty
  // for the next.
  const Case cases[] = {
      {"a save deleted", true, false}, {"nothing to delete", false, false}, {"cancelled", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.saveFirst) {
      Answer("0 savedata first");
      Enter(&Kr1DataScene);
      ToQuestion();
      Frame({kPadCircle});
      ToDemo();
      ASSERT_TRUE(SystemSaveOnStick());
    }
    Answer(c.cancel ? "0 savedata cancel" : "0 savedata first");
    Enter(&Kr1DataScene);
    ToQuestion();
    Frame({kPadTriangle});
    // Seeing the delete step first proves that the question reached next is the one after the
    // delete run, not the one TRIANGLE was pressed in.
    ToStep(CKr1DataScene::kDeletePoll);
    ToStep(CKr1DataScene::kQuestionWait);
    // Only the cancelled case keeps its save: true && true, against true && false after a deletion
    // and false && false with nothing to delete.
    EXPECT_EQ(SystemSaveOnStick(), c.saveFirst && c.cancel);
    // The cancel answer would also refuse the save that follows, so it is replaced first.
    Answer("0 savedata first");
    Frame({kPadCircle});
    ToDemo();
    EXPECT_TRUE(SystemSaveOnStick());
    // The second case needs this: the save just written would otherwise be there to delete.
    std::filesystem::remove_all(platform::utility::savedataFolder("KRUA00012", "MAIN00"));
  }
}

}  // namespace
