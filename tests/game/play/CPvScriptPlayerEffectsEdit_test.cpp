// Edit play's singer instructions: they reach the edit data for the current
// singer and leave their values for the edit information overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/ui/CScreenPrint.h"
#include "tests/game/play/CPvScriptPlayerFixture.h"

namespace play::test {
namespace {

// Fixture that runs a script as edit play, with its own edit data registered in the global game
// data.
class EditEffectsTest : public PvScriptPlayerTest {
 protected:
  void TearDown() override {
    // The game data holds a pointer to the `edit` member, so it is dropped before the fixture goes
    // away.
    GetGameData().SetEditData(nullptr);
    PvScriptPlayerTest::TearDown();
  }
  // Starts the player on a script already in memory. The play type, edit data and song source are
  // set before InitFromMemory, and so are the words.
  void StartEdit(const std::vector<int32_t>& words) {
    GetGameData().SetPlayType(kPlayEditNoIntro);
    GetGameData().SetEditData(&edit);
    scene->SetSongSource(-1);
    int32_t* script = Player().GetScriptWords();
    // The whole buffer is zeroed because the copy covers only the new script's words; nothing old
    // may remain behind them.
    std::memset(script, 0, kPvScriptBytes);
    std::copy(words.begin(), words.end(), script);
    Player().InitFromMemory(nullptr, scene.get(), nullptr, &scene->GetStageManager(), &scene->GetPropManager());
  }
  CKruEditData edit;
};

TEST_F(EditEffectsTest, TheCurrentSingersValuesReachTheEditDataAndTheOverlay) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpSelectSinger, {1});
  // Singer instructions carry no singer number. They apply to the one chosen by the last
  // kOpSelectSinger, here index 1.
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
  // The instruction carried 7, yet the stored value is 1.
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

TEST_F(EditEffectsTest, TheInformationPagesNameTheRowsOfTheEditsSlots) {
  // Scripts name slots, and a slot holds a row number counted from zero. Singer 1's motion 4
  // therefore leads to slot 4, row 131 and the name "Motion 132".
  int32_t* slots = edit.GetSlotTable();
  slots[kEditStageSlotFirst + 0] = 5;           // "Stage 006"
  slots[kEditEffectSlotFirst + 3] = 2;          // "Effect 03"
  slots[kEditMotionSlotFirst + 4] = 131;        // "Motion 132", the last built-in motion
  // Built-in motions are rows 0 to 131 and user rows follow. This row lies beyond both, so page 2
  // prints "MOTION" with no name.
  slots[kEditMotionSlotFirst + 7] = 132 + 255;  // past the user rows
  slots[kEditHandItemSlotFirst + 2] = 59;       // user row 0, empty
  slots[kEditHandItemSlotFirst + 3] = 3;        // "Hand item 04"
  PvScriptBuilder script;
  script.Time(0).Op(kOpSelectSinger, {1});
  script.Op(kOpEditSingerMotion, {4, 1000, 1, 0}).Op(kOpEditExpression, {5}).Op(kOpEditHandItems, {2});
  script.Op(kOpSelectSinger, {0}).Op(kOpEditSingerMotion, {7, 1000, 1, 0}).Op(kOpEditHandItems, {3});
  script.Op(kOpEditStageEffect, {3, 1000}).Op(kOpStage, {1}).End();
  StartEdit(script.words);
  Frame(0);
  const struct {
    int32_t page;
    std::vector<std::string> lines;
  } cases[] = {
      {1, {"STAGE", "STAGE Stage 006", "EFFECT Effect 03"}},
      {2, {"SINGER 1", "MOTION", "ITEM Hand item 04", "FACE", "SETTING", "MOUTH", "EXTRA"}},
      {3, {"SINGER 2", "MOTION Motion 132", "ITEM", "FACE 5", "SETTING", "MOUTH", "EXTRA"}},
  };
  // Seven heights serve the longest page; the stage page uses the first three.
  const int32_t lineY[] = {21, 37, 53, 69, 85, 101, 117};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    scene->SetInfoPage(c.page);
    ScreenPrintClear();
    Player().DrawEditInfo();
    // The page, then the measure and time lines.
    ASSERT_EQ(ScreenPrintGetCount(), static_cast<int32_t>(c.lines.size()) + 2);
    const ScreenPrintLine* printed = ScreenPrintGetEntries();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(printed[i].x, 259);
      EXPECT_EQ(printed[i].y, lineY[i]);
      EXPECT_STREQ(printed[i].text, c.lines[i].c_str());
    }
  }
  ScreenPrintClear();
}

// A seek over the edit camera instruction starts its move with the two keys
// (up vectors made unit length), the duration and the ease values; play
// leaves the move to the edit's playback.
TEST_F(EditEffectsTest, ASeekOverTheEditCameraStartsItsMove) {
  PvScriptBuilder script;
  // Operands are thousandths: a duration of 2.5 seconds, then eye, target and up vector for each
  // key, then the two ease values. The first up vector (0, 3, 0) becomes (0, 1, 0).
  script.Time(1).Op(kOpEditCamera, {2500, 1000, 2000, 3000, 0,    0, 0, 0, 3000, 0,  //
                                    4000, 5000, 6000, 0,    1000, 0, 0, 0, 0,        //
                                    250,  1500});
  script.Time(10).End();
  StartEdit(script.words);
  Frame(2 * kNsPerSecond);
  EXPECT_EQ(edit.GetCameraMove().active, 0) << "play does not start the move";

  // Playing past the instruction at second 1 left the move inactive; seeking to second 3 passes it
  // again and starts it.
  Player().Seek(3 * kNsPerSecond, 2.0f);
  const CKruEditData::CameraMove& move = edit.GetCameraMove();
  EXPECT_EQ(move.active, 1);
  EXPECT_FLOAT_EQ(move.duration, 2.5f);
  EXPECT_FLOAT_EQ(move.easePoint, 0.25f);
  EXPECT_FLOAT_EQ(move.easeStrength, 1.5f);
  // The seek ends two seconds after the instruction, but the move still stands at its beginning.
  EXPECT_FLOAT_EQ(move.progress, 0.0f);
  EXPECT_FLOAT_EQ(move.from.eye.z, 3.0f);
  EXPECT_FLOAT_EQ(move.from.up.y, 1.0f) << "normalised";
  EXPECT_FLOAT_EQ(move.to.target.y, 1.0f);
  EXPECT_FLOAT_EQ(move.to.eye.x, 4.0f);
  EXPECT_FLOAT_EQ(move.to.up.y, 0.0f) << "a zero up vector stays as given";
}

}  // namespace
}  // namespace play::test
