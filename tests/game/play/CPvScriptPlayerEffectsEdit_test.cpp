// Edit play's singer instructions: they reach the edit data for the current
// singer and leave their values for the edit information overlay.
#include <gtest/gtest.h>

#include "game/edit/CKruEditData.h"
#include "tests/game/play/CPvScriptPlayerFixture.h"

namespace play::test {
namespace {

class EditEffectsTest : public PvScriptPlayerTest {
 protected:
  void TearDown() override {
    GetGameData().SetEditData(nullptr);
    PvScriptPlayerTest::TearDown();
  }
  void StartEdit(const std::vector<int32_t>& words) {
    GetGameData().SetPlayType(kPlayEditNoIntro);
    GetGameData().SetEditData(&edit);
    scene->SetSongSource(-1);
    int32_t* script = Player().GetScriptWords();
    std::memset(script, 0, kPvScriptBytes);
    std::copy(words.begin(), words.end(), script);
    Player().InitFromMemory(nullptr, scene.get(), nullptr, &scene->GetStageManager(), &scene->GetPropManager());
  }
  CKruEditData edit;
};

TEST_F(EditEffectsTest, TheCurrentSingersValuesReachTheEditDataAndTheOverlay) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpSelectSinger, {1});
  script.Op(kOpEditSingerMotion, {4, 1000, 1, 0}).Op(kOpEditExpression, {5}).Op(kOpEditFaceValue, {3});
  script.Op(kOpEditHandItems, {2}).Op(kOpEditSingerSetting, {6, 0}).Op(kOpEditExtraModel, {7});
  script.Op(kOpEditShown, {1}).Op(kOpEditAutoFace, {1}).Op(kOpEditSingerEnabled, {0});
  script.Op(kOpEditStageEffect, {3, 1000}).Op(kOpStage, {0}).End();
  StartEdit(script.words);
  Frame(0);
  const CKruEditData::SingerValues& second = edit.GetSingerValues(1);
  EXPECT_EQ(second.motion, 4);
  EXPECT_EQ(second.expression, 5);
  EXPECT_EQ(second.faceValue, 3);
  EXPECT_EQ(second.handItems, 2);
  EXPECT_EQ(second.extraModel, 1);
  EXPECT_EQ(second.shown, 1);
  EXPECT_EQ(second.autoFace, 1);
  EXPECT_EQ(second.enabled, 0);
  EXPECT_EQ(edit.GetSingerValues(0).motion, -1) << "the first singer is untouched";
  EXPECT_EQ(edit.GetStageEffect(), 3);
  EXPECT_FALSE(scene->GetSingerUpdate(1));
  // Overlay values: six per singer, then the stage slot and the effect.
  const int32_t expected[14] = {-1, -1, -1, -1, -1, -1, 4, 2, 5, 6, 3, 1, -1, 3};
  for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(Player().GetEditInfo(i), expected[i]) << i;
}

// A seek over the edit camera instruction starts its move with the two keys
// (up vectors made unit length), the duration and the ease values; play
// leaves the move to the edit's playback.
TEST_F(EditEffectsTest, ASeekOverTheEditCameraStartsItsMove) {
  PvScriptBuilder script;
  script.Time(1).Op(kOpEditCamera, {2500, 1000, 2000, 3000, 0,    0, 0, 0, 3000, 0,  //
                                    4000, 5000, 6000, 0,    1000, 0, 0, 0, 0,        //
                                    250,  1500});
  script.Time(10).End();
  StartEdit(script.words);
  Frame(2 * kNsPerSecond);
  EXPECT_EQ(edit.GetCameraMove().active, 0) << "play does not start the move";

  Player().Seek(3 * kNsPerSecond, 2.0f);
  const CKruEditData::CameraMove& move = edit.GetCameraMove();
  EXPECT_EQ(move.active, 1);
  EXPECT_FLOAT_EQ(move.duration, 2.5f);
  EXPECT_FLOAT_EQ(move.easePoint, 0.25f);
  EXPECT_FLOAT_EQ(move.easeStrength, 1.5f);
  EXPECT_FLOAT_EQ(move.progress, 0.0f);
  EXPECT_FLOAT_EQ(move.from.eye.z, 3.0f);
  EXPECT_FLOAT_EQ(move.from.up.y, 1.0f) << "normalised";
  EXPECT_FLOAT_EQ(move.to.target.y, 1.0f);
  EXPECT_FLOAT_EQ(move.to.eye.x, 4.0f);
  EXPECT_FLOAT_EQ(move.to.up.y, 0.0f) << "a zero up vector stays as given";
}

}  // namespace
}  // namespace play::test
