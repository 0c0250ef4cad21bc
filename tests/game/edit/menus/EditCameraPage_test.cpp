// The camera page of the camera menu, run a frame at a time in a session:
// presets cut short by the next shot, a changed duration as the player's
// shot, a new shot after a move, framing kept or thrown away at the close,
// the ease curve's limits, the speed's fifth step, and the page without its
// marker model or without memory for its info panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/app/GamePool.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "tests/game/edit/menus/CameraMenuFixture.h"

namespace edit_test {
namespace {

using CameraKey = CKruEditData::CameraKey;

// Camera list rows.
enum Row : int32_t {
  // These numbers are passed to SetSelection, so they must follow the order of the list. For the
  // frame, start, duration and curve rows the same number then appears in cameraPageState.
  kRowPresets = 0,
  kRowFrame = 1,
  kRowStart = 2,
  kRowEnd = 3,
  kRowDuration = 4,
  kRowCurve = 5,
  kRowPreview = 6,
  kRowFinish = 7
};

// Drives the camera page through button frames and checks both the menu's working values and the
// event list behind them. The two can differ until a page writes its changes.
class EditCameraPageTest : public CameraMenuFixture {
 protected:
  // The camera page opened at (measure, slot), its list running.
  void OpenPageAt(int32_t measure, int32_t slot) {
    // The row is selected directly and given one frame before CIRCLE is pressed, so the press acts
    // on a list that already shows it.
    OpenAt(measure, slot);
    menu.scrollList->SetSelection(Menu::kItemCamera);
    Frame();
    Frame({kPadCircle});
    RunUntilList();
  }
  void RunUntilList() {
    // The frame count is bounded so that a page which never opens fails the assertions below
    // instead of hanging. A failed ASSERT in a helper returns from the helper alone; the calling
    // test goes on.
    for (int32_t frame = 0; frame < 10 && !InList(); ++frame) Frame();
    ASSERT_EQ(menu.state, Menu::kStateCamera);
    ASSERT_TRUE(InList()) << menu.cameraPageState << " " << menu.pageStep;
  }
  // Both parts are needed: cameraPageState can already be -1 while the list is still being set up,
  // and a button pressed then would come too early.
  bool InList() const { return menu.cameraPageState == -1 && menu.pageStep == Menu::kStepRun; }
  // CIRCLE on a row of the camera list, then frames until that page runs.
  void Choose(int32_t row) {
    // Waits for the run step alone and not for a particular page, so callers check cameraPageState
    // themselves.
    menu.scrollList->SetSelection(row);
    Frame({kPadCircle});
    for (int32_t frame = 0; frame < 10 && menu.pageStep != Menu::kStepRun; ++frame) Frame();
  }
  // The camera event at absolute slot `slot`: whether there is one.
  struct Stored {
    // The defaults are values no test here stores, so a field that was not filled in shows up in a
    // comparison.
    int32_t duration = -1, preset = -1;
    float easePoint = -1.0f, easeStrength = -1.0f;
    CameraKey start{}, end{};
  };
  bool Read(int32_t slot, Stored* out) const {
    return edit->GetEventList()->GetCamera(&out->duration, &out->start, &out->end, &out->easePoint, &out->easeStrength,
                                           &out->preset, slot) != 0;
  }
  void PutMove(int32_t slot, int32_t duration, const CameraKey& start, const CameraKey& end) {
    // 65535 is the preset number under which the player's own shot is stored, so the move does not
    // count as a preset.
    ASSERT_NE(edit->GetEventList()->PutCamera(duration, start, end, 65535, slot, 0.0f, 1.0f), 0);
  }
  // Answers the page's keep-the-changes question.
  void AnswerKeep(bool yes) {
    // CROSS on the list asks the question only when something has changed. The answer has to wait
    // until the dialog is open; then CIRCLE is yes and CROSS is no.
    Frame({kPadCross});
    ASSERT_NE(menu.confirm.running, 0);
    RunUntilDialogOpen();
    Frame({yes ? kPadCircle : kPadCross});
    for (int32_t frame = 0; frame < 40 && menu.state == Menu::kStateCamera; ++frame) Frame();
    ASSERT_EQ(menu.state, Menu::kStateTop) << "the page has closed";
  }

  // Measure 4 starts at absolute slot 26, measure 5 at 34.
  static constexpr int32_t kMeasure4 = 26;
};

TEST_F(EditCameraPageTest, AMovingPresetIsCutToTheSlotsBeforeTheNextShot) {
  // A shot 10 slots on bounds the new one: it may last 10 slots at most, or it would run into the
  // next.
  PutCamera(kMeasure4 + 10, 0);
  OpenPageAt(4, 0);
  EXPECT_EQ(menu.longestDuration, 10);
  EXPECT_EQ(menu.eventExisted, 0);
  Choose(kRowPresets);
  EXPECT_EQ(menu.presetPageState, -1) << "the two groups";
  // The first choice is between two groups, and row 1 is the moving shots. It needs its own CIRCLE
  // before the presets themselves are listed.
  menu.scrollList->SetSelection(1);
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 5 && menu.pageStep != Menu::kStepRun; ++frame) Frame();
  ASSERT_EQ(menu.presetPageState, 1) << "the moving shots";
  EXPECT_EQ(menu.scrollList->GetCount(), 33);
  // Highlighting a row is enough to load it into the working shot and play it; the CIRCLE further
  // down accepts it.
  EXPECT_EQ(menu.workingKey.preset, kEditFirstMovingPreset) << "the first row plays";
  EXPECT_NE(edit->GetCameraMove().active, 0) << "its preview runs";
  Frame({kPadCircle});
  ASSERT_EQ(menu.cameraPageState, -1);
  EXPECT_EQ(menu.workingKey.duration, 10) << "24 slots cut to 10";
  EXPECT_EQ(menu.workingKey.preset, 30);
  RunUntilList();
  Choose(kRowFinish);
  EXPECT_EQ(menu.state, Menu::kStateTop);
  Stored stored;
  ASSERT_TRUE(Read(kMeasure4, &stored));
  EXPECT_EQ(stored.duration, 10);
  EXPECT_EQ(stored.preset, 30);
  // The cut shortens the time only. Both end cameras still come from the table, where the first
  // three floats are the eye, so index 2 is its z and index 0 its x.
  EXPECT_EQ(stored.start.eye.z, EditCameraPresets(30).start[2]);
  EXPECT_EQ(stored.end.eye.x, EditCameraPresets(30).end[0]);
}

TEST_F(EditCameraPageTest, APresetWhoseDurationChangesIsStoredAsThePlayersShot) {
  PutCamera(kMeasure4 + 10, 0);
  OpenPageAt(4, 0);
  menu.workingKey.preset = 31;  // as if chosen from the moving shots
  menu.workingKey.duration = 10;
  // The backup gets the same values, so the page starts as if the preset had already been accepted
  // and the length is the one thing that changes.
  menu.backupKey = menu.workingKey;
  Choose(kRowDuration);
  ASSERT_EQ(menu.cameraPageState, 4);
  Frame({kPadLeft});
  EXPECT_EQ(menu.workingKey.duration, 9);
  Stored during;
  // The event is already in the list before the page is finished, because each step of the length
  // writes it.
  ASSERT_TRUE(Read(kMeasure4, &during)) << "the list follows the length";
  EXPECT_EQ(during.duration, 9);
  // The first press goes from 9 back to 10 and the second is refused at the next shot.
  Frame({kPadRight});
  Frame({kPadRight});
  EXPECT_EQ(menu.workingKey.duration, 10) << "not beyond the next shot";
  Frame({kPadLeft});
  Frame({kPadCircle});
  // Leaving at 9 slots instead of the preset's 10 drops the preset number. Keeping it would label
  // an altered shot as the original.
  EXPECT_EQ(menu.workingKey.preset, kEditUserShot);
  RunUntilList();
  Choose(kRowFinish);
  Stored stored;
  ASSERT_TRUE(Read(kMeasure4, &stored));
  EXPECT_EQ(stored.duration, 9);
  EXPECT_EQ(stored.preset, 65535);
}

TEST_F(EditCameraPageTest, ANewShotAfterAMoveStartsAndEndsWhereTheMoveEnded) {
  const CameraKey a{{0, 6, 10}, {0, 6, 0}, {0, 1, 0}};
  const CameraKey c{{5, 7, 8}, {1, 6, 0}, {0, 1, 0}};
  // The move runs 4 slots from the start of measure 4 and is over before measure 5 begins, 8 slots
  // on. The camera in effect there is its end, c.
  PutMove(kMeasure4, 4, a, c);
  OpenPageAt(5, 0);
  EXPECT_EQ(menu.eventExisted, 0);
  EXPECT_EQ(menu.workingKey.duration, 0);
  EXPECT_EQ(menu.workingKey.easeStrength, 100);
  EXPECT_EQ(menu.workingKey.easePoint, 0);
  EXPECT_EQ(menu.workingKey.preset, kEditUserShot);
  // A new shot has no length yet, so its start and end are the same camera until the player
  // changes one.
  for (const CameraKey* key : {&menu.workingKey.start, &menu.workingKey.end}) {
    EXPECT_NEAR(key->eye.x, 5.0f, 1e-3f);
    EXPECT_NEAR(key->eye.y, 7.0f, 1e-3f);
    EXPECT_NEAR(key->target.x, 1.0f, 1e-3f);
  }
}

TEST_F(EditCameraPageTest, AFramedShotStaysOnYesAndGoesOnNo) {
  // The no pass comes first and leaves the slot empty, so the yes pass also begins with a new
  // shot.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    OpenPageAt(4, 0);
    Choose(kRowFrame);
    ASSERT_EQ(menu.cameraPageState, 1);
    Frame({kPadCircle});
    EXPECT_EQ(menu.captureStep, 1);
    Frame({kPadCircle});
    EXPECT_EQ(menu.captureStep, 2);
    // After two CIRCLE presses the step sets the length, which starts at 0 for a new shot and
    // grows by one slot a press.
    for (int32_t i = 0; i < 3; ++i) Frame({kPadRight});
    EXPECT_EQ(menu.workingKey.duration, 3);
    Frame({kPadCircle});
    RunUntilList();
    AnswerKeep(yes);
    Stored stored;
    // On no, the event written while framing has to be removed again, since there was none when
    // the page opened.
    EXPECT_EQ(Read(kMeasure4, &stored), yes);
    if (yes) {
      EXPECT_EQ(stored.duration, 3);
      EXPECT_EQ(stored.preset, 65535);
    }
    Frame();
  }
  // An event that existed comes back as it was on no.
  PutCamera(kMeasure4, 2);
  OpenPageAt(4, 0);
  EXPECT_EQ(menu.eventExisted, 1);
  // The length goes from 2 to 3 in the event list as well, so answering no has to write the old
  // event back and not just drop the working copy.
  Choose(kRowDuration);
  Frame({kPadRight});
  Frame({kPadCircle});
  RunUntilList();
  AnswerKeep(false);
  Stored stored;
  ASSERT_TRUE(Read(kMeasure4, &stored));
  EXPECT_EQ(stored.duration, 2);
}

TEST_F(EditCameraPageTest, TheEaseCurveStopsAtItsLimitsAndSquareRestoresConstantSpeed) {
  OpenPageAt(4, 0);
  Choose(kRowCurve);
  ASSERT_EQ(menu.cameraPageState, 5);
  Frame({kPadLeft});
  EXPECT_EQ(menu.workingKey.easePoint, 0);
  // The point moves by 1 however long the button is held, so 99 of these frames reach the end and
  // the rest must leave it there.
  for (int32_t i = 0; i < 120; ++i) HeldFrame({kPadRight});
  EXPECT_EQ(menu.workingKey.easePoint, 99);
  for (int32_t i = 0; i < 20; ++i) HeldFrame({kPadUp});
  EXPECT_EQ(menu.workingKey.easeStrength, 120);
  // The hold continues from the loop above. About 90 frames make 3 seconds, which brings the
  // strength near 190 by ones; steps of 5 then take it to the limit.
  for (int32_t i = 0; i < 120; ++i) HeldFrame({kPadUp});
  EXPECT_EQ(menu.workingKey.easeStrength, 200) << "by 5 once held 3 s, not above 200";
  EXPECT_EQ(FrameOf(69), 55) << "the upper arrow at its limit";
  Frame({kPadSquare});
  // 100 is the strength at which the ease curve is flat, so the move runs at constant speed again.
  EXPECT_EQ(menu.workingKey.easeStrength, 100);
  for (int32_t i = 0; i < 200; ++i) HeldFrame({kPadDown});
  EXPECT_EQ(menu.workingKey.easeStrength, 0);
  Frame({kPadCircle});
  // CIRCLE copies the accepted value into the backup, which a later cancel would go back to.
  EXPECT_EQ(menu.backupKey.easeStrength, 0);
  RunUntilList();
  // An index of -1 means the sprite no longer exists; the curve's dots, marker and arrows must go
  // with the page.
  for (int32_t id = 66; id <= 132; ++id) EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
}

TEST_F(EditCameraPageTest, TheFifthSpeedStepIsRefusedAndTheControllerKeepsTheFourth) {
  OpenPageAt(4, 0);
  Choose(kRowStart);
  ASSERT_EQ(menu.cameraPageState, 2);
  ASSERT_NE(menu.infoPanel, nullptr);
  EXPECT_FLOAT_EQ(menu.controller.angleSpeed, 1.0f);
  // Each Frame is a press of its own, so the speed moves five steps from its default of 0.5.
  for (int32_t i = 0; i < 5; ++i) Frame({kPadRight});
  EXPECT_EQ(menu.infoPanel->GetSpeedValue(), 1.0f);
  EXPECT_EQ(menu.infoPanel->GetSpeedPercent(), 150);
  // The fourth step has the value 0.9, so the angle speed is 0.9 + 0.5 = 1.4 and the distance
  // speed 7.5 * 1.4 = 10.5. The panel's own numbers still move on to 1.0 and 150.
  EXPECT_NEAR(menu.controller.angleSpeed, 1.4f, 1e-5f) << "the speeds of the fourth step";
  EXPECT_NEAR(menu.controller.distanceSpeed, 10.5f, 1e-4f);
  EXPECT_TRUE(Printed("150 %")) << "the panel shows the percent";
  EXPECT_EQ(FrameOf(CCameraInfoPanel::kRightArrowSprite), 47) << "the right arrow at its limit";
  EXPECT_EQ(FrameOf(CCameraInfoPanel::kLeftArrowSprite), 46);
}

TEST_F(EditCameraPageTest, EveryPresetShotHasANameThatEndsBeforeTheListsScrollBar) {
  // The wide list's text starts at x 28 and its scroll bar at 205: 28
  // single-byte characters of 6 pixels at most.
  std::set<std::string> names;
  for (int32_t row = 0; row < kEditCameraPresets; ++row) {
    const std::string name = Menu::CameraPresetName(row);
    EXPECT_FALSE(name.empty()) << row;
    // The size is counted in bytes, which equals the number of characters only while the names
    // stay single-byte.
    EXPECT_LE(name.size(), 28u) << row << " " << name;
    // The set drops duplicates, so its size matches the number of presets only if every name is
    // different.
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kEditCameraPresets)) << "no two alike";
}

TEST_F(EditCameraPageTest, WithoutItsMarkerModelThePageOpensAnyway) {
  // No disc: file 1355 cannot be read, and the page does not wait for it.
  OpenPageAt(4, 0);
  // The guide node is created whether or not its model loads, so code that moves the marker still
  // has a node to work on.
  ASSERT_NE(menu.controller.GetGuideNode(), nullptr);
  EXPECT_EQ(menu.controller.GetGuideNode()->getChildCount(), 0) << "a bare marker";
}

TEST_F(EditCameraPageTest, WithoutMemoryForTheInfoPanelThePageDoesNotOpen) {
  OpenAt(4, 0);
  menu.scrollList->SetSelection(Menu::kItemCamera);
  Frame();
  std::vector<void*> blocks;
  // Blocks are taken from large to small until each size fails, so in the end not even 16 bytes
  // can be had from the game pool.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 4; ++frame) Frame();
  // The pool is shared with the other tests, so the blocks go back before anything is checked.
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(menu.infoPanel, nullptr);
  EXPECT_EQ(menu.state, Menu::kStateTop);
  EXPECT_EQ(menu.cameraPageState, -3);
  Stored stored;
  EXPECT_FALSE(Read(kMeasure4, &stored)) << "nothing written";
}

}  // namespace
}  // namespace edit_test
