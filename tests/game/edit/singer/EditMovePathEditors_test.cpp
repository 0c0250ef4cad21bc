// The move group's editors run a frame at a time on the singer menu (the
// group's own pages call them the same way): SELECT's points beside the
// other singer, the stage circle, turning past 0, CIRCLE clearing the
// target and CROSS restoring record A; the span editor writing the move as
// R steps its end from a 4/4 into a 2/4 measure; the walk preview ending
// with its span, or on CROSS.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/edit/singer/SingerMenuFixture.h"

namespace {

using Menu = CEditCharaMenu;
using Gap::Math::igVec3f;
// The value CIRCLE leaves in a record's target. At() starts its records with target 4, so a
// cleared target can be told from an untouched one.
constexpr int32_t kNoTarget = 0xffff;

class EditMovePathEditorsTest : public edit_test::SingerMenuFixture {
 protected:
  void SetUp() override {
    SingerMenuFixture::SetUp();
    UseTwoSingers();
  }
  void TearDown() override {
    // The panel was created on this fixture's edit data, so it goes before the base class takes
    // the menu and singers down.
    CEditMovePanel::Destroy(menu->mapPanel);
    menu->mapPanel = nullptr;
    SingerMenuFixture::TearDown();
  }
  // The top page open at the cursor, then the move group's state with its
  // map panel, the working record and record A as given, the editor of
  // `subState` on its first frame.
  void Enter(int32_t subState, const Menu::PlacementRecord& record, int32_t measure = 1, int32_t slot = 2) {
    OpenTop(measure, slot);
    menu->state = Menu::kItemMove;
    // The slot the cursor comes back to when an editor is left; the span test checks this after
    // CROSS.
    menu->savedMeasure = measure;
    menu->savedSlot = slot;
    // Step 0 makes the next EditorFrame() the editor's opening frame.
    menu->pageStep = 0;
    menu->mapPanel = CEditMovePanel::Create(edit.get(), 1);
    ASSERT_NE(menu->mapPanel, nullptr);
    menu->moveSubState = subState;
    // Only singer 0's records are filled here; a test on singer 1 has to fill index 1 itself after
    // this call.
    menu->moveWorking[0] = menu->moveEntered[0] = record;
    // Far above the spans used in these tests, so the maximum never cuts a step short.
    menu->moveMaxSpan[0] = 100;
  }
  // One frame of the editor of the sub-state with `presses`.
  void EditorFrame(std::initializer_list<int32_t> presses = {}) {
    int32_t mask = 0;
    // Presses are bit numbers, so several keys can be down in the same frame.
    for (int32_t bit : presses) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    // The press is set in all four fields, so it counts whether an editor reads held, newly
    // pressed or repeating keys. The pad is cleared again after the update, so a key lasts one
    // frame.
    pad->held = pad->current = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    menu->frameTime = kFrame;
    // The editor is called directly, not through the menu's own Update. Once an editor has set the
    // sub-state to -1, further frames do nothing.
    switch (menu->moveSubState) {
      case 2:
        menu->UpdateStartPointEditor();
        break;
      case 3:
        menu->UpdateEndPointEditor();
        break;
      case 4:
        menu->UpdateMoveSpanEditor();
        break;
      case 5:
        menu->UpdateWalkPreview();
        break;
      default:
        break;
    }
    *pad = CPadState{};
  }
  void Running() {
    // Opening may take more than one frame; step 2 is the one the tests wait for before they press
    // keys.
    for (int32_t frame = 0; frame < 3 && menu->pageStep != 2; ++frame) EditorFrame();
    ASSERT_EQ(menu->pageStep, 2);
  }
  static Menu::PlacementRecord At(float x, float angle = 0.0f) {
    Menu::PlacementRecord r;
    r.start = r.end = {x, 0.0f, 0.0f};
    r.startAngle = r.endAngle = angle;
    r.target = 4;
    return r;
  }
};

TEST_F(EditMovePathEditorsTest, SelectPutsTheSingerBesideTheOtherByTheSeparationRules) {
  struct Case {
    int32_t singer;
    igVec3f other;
    float want;
  };
  // Singer 0 starts at -3. Beside 2 it is 5 away and stays; beside -1 it is only 2 away, and two
  // passes of 4.2 take it to 1.2 and then 5.4. Singer 1 starts at 3, which is 6 from -3.
  const Case cases[] = {{0, {2.0f, 0.0f, 0.0f}, -3.0f}, {0, {-1.0f, 0.0f, 0.0f}, 5.4f}, {1, {-3.0f, 0.0f, 0.0f}, 3.0f}};
  for (const Case& c : cases) {
    // Position 8 and angle 30 differ from every expected result, so SELECT has to change both.
    Enter(2, At(8.0f, 30.0f));
    menu->currentSinger = c.singer;
    menu->moveWorking[c.singer] = menu->moveEntered[c.singer] = At(8.0f, 30.0f);
    // Placed before the first editor frame, because the editor takes the other singer's position
    // as it opens.
    singers[1 - c.singer].SetPosition(c.other.x, c.other.y, c.other.z);
    Running();
    EXPECT_FLOAT_EQ(menu->otherSingerPosition.x, c.other.x) << "taken from the other singer as the editor opens";
    EditorFrame({kPadSelect});
    EXPECT_FLOAT_EQ(menu->moveWorking[c.singer].start.x, c.want) << c.singer << " beside " << c.other.x;
    EXPECT_EQ(menu->moveWorking[c.singer].startAngle, 0.0f);
    EXPECT_FLOAT_EQ(singers[c.singer].GetPosition().x, c.want) << "the singer stands on the point";
    EditorFrame({kPadCross});
    EXPECT_EQ(menu->moveSubState, -1);
    // The next case calls Enter() again, which opens the top page and overwrites the panel
    // pointer, so the menu is closed and initialised anew and the old panel destroyed first.
    menu->Close();
    CEditMovePanel::Destroy(menu->mapPanel);
    menu->mapPanel = nullptr;
    menu->Init(session.get(), edit.get(), nullptr);
  }
}

TEST_F(EditMovePathEditorsTest, ThePointWalksWithinTheStageAndTurnsPastZero) {
  // Far from the point, so only the stage circle can stop a step.
  singers[1].SetPosition(-8.0f, 0.0f, 0.0f);
  Enter(3, At(14.9f));
  Running();
  EXPECT_TRUE(Shown(72)) << "the point marker";
  EXPECT_TRUE(menu->mapPanel->IsOpen());
  EditorFrame({kPadLeft});
  EXPECT_FLOAT_EQ(menu->moveWorking[0].end.x, 14.7f) << "LEFT moves the end point";
  EXPECT_FLOAT_EQ(menu->moveWorking[0].start.x, 14.9f) << "the start stays";
  // The first RIGHT goes from 14.7 back to 14.9; the second would reach 15.1, outside the circle,
  // and is not taken.
  EditorFrame({kPadRight});
  EditorFrame({kPadRight});
  EXPECT_FLOAT_EQ(menu->moveWorking[0].end.x, 14.9f) << "past the circle of 15 the point stays";
  // R changes the view tab, and there LEFT turns the singer by a degree instead of moving the
  // point: 0 becomes 359.
  EditorFrame({kPadR});
  EXPECT_EQ(menu->viewTab, 1);
  EditorFrame({kPadLeft});
  EXPECT_EQ(menu->moveWorking[0].endAngle, 359.0f);
  EditorFrame({kPadCircle});
  EXPECT_EQ(menu->moveSubState, -1);
  EXPECT_EQ(menu->moveWorking[0].target, kNoTarget) << "confirming always clears the target";
  EXPECT_EQ(menu->moveEntered[0].endAngle, 359.0f) << "record A takes the working record";
  EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, 72), -1) << "the editor's sprites are gone";
}

TEST_F(EditMovePathEditorsTest, CrossRestoresRecordA) {
  singers[1].SetPosition(-8.0f, 0.0f, 0.0f);
  Enter(2, At(0.0f));
  Running();
  EditorFrame({kPadUp});
  EXPECT_FLOAT_EQ(menu->moveWorking[0].start.z, -0.2f);
  EditorFrame({kPadCross});
  EXPECT_EQ(menu->moveWorking[0].start.z, 0.0f);
  // Unlike CIRCLE, CROSS keeps the target the record came with.
  EXPECT_EQ(menu->moveWorking[0].target, 4);
}

TEST_F(EditMovePathEditorsTest, TheSpanEditorWritesTheMoveAsREntersATwoFourMeasure) {
  // Measures of 8, 4 and 8 slots, so measure 1 covers absolute slots 8 to 11.
  edit->ClearTimeSignatures();
  edit->SetTimeSignature(0, 3);
  edit->SetTimeSignature(1, 1);
  edit->SetTimeSignature(2, 3);
  Menu::PlacementRecord record = At(2.0f);
  record.end = {6.0f, 0.0f, 0.0f};
  record.span = 3;
  // In measure 0 the slot is also the absolute slot; a span of 3 from slot 5 ends on 5 + 3 - 1 =
  // 7.
  Enter(4, record, 0, 5);
  EditorFrame();
  ASSERT_EQ(menu->pageStep, 2);
  int32_t span = 0, target = 0;
  igVec3f from{}, to{};
  float a = 0.0f, b = 0.0f;
  const auto moveAt = [&](int32_t slot) {
    // Reset before the call, so a span left from an earlier read can't pass for a move found now.
    span = -1;
    edit->GetEventList()->GetMove(0, &span, &from, &to, &a, &b, &target, slot);
    return span;
  };
  // The move is already in the event list once the editor has opened, before any key, and the
  // cursor stands on the span's end.
  EXPECT_EQ(moveAt(5), 3);
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 7);
  EditorFrame({kPadR});
  EXPECT_EQ(edit->GetCursorMeasure(), 1);
  EXPECT_EQ(edit->GetCursorSlot(), 3) << "slot 7 of 4/4 to the last of 2/4";
  // The end is now absolute slot 8 + 3 = 11, and 11 - 5 + 1 = 7 slots.
  EXPECT_EQ(moveAt(5), 7);
  EXPECT_FLOAT_EQ(to.x, 6.0f) << "the whole working record is written";
  EditorFrame({kPadCross});
  EXPECT_EQ(menu->moveWorking[0].span, 3) << "record A back";
  EXPECT_EQ(menu->moveSubState, -1);
  // The cursor leaves the span's end for the slot saved on entry.
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 5);
}

TEST_F(EditMovePathEditorsTest, TheWalkPreviewEndsWithItsWalk) {
  Menu::PlacementRecord record = At(-2.0f);
  record.end = {2.0f, 0.0f, 0.0f};
  record.span = 4;
  Enter(5, record);
  EditorFrame();
  EXPECT_FALSE(menu->mapPanel->IsOpen());
  EditorFrame();
  // A slot is half a beat, 0.25 seconds at 120 BPM, so 4 slots last one second.
  EXPECT_FLOAT_EQ(edit->GetSingerMove(0).duration, 1.0f) << "4 slots at 120 BPM";
  EXPECT_FLOAT_EQ(edit->GetSingerMove(0).to.x, 2.0f);
  // The singer walks from -2 to 2 over the second; the page comes back by
  // itself when the span's end is reached.
  int32_t frames = 0;
  // The limit of 60 frames ends the loop if the preview never does.
  while (menu->moveSubState == 5 && frames < 60) {
    EditorFrame();
    ++frames;
  }
  EXPECT_EQ(menu->moveSubState, -1);
  // One second is 30 frames of 1/30; the bounds leave room for the frames already run and for
  // rounding.
  EXPECT_GE(frames, 28);
  EXPECT_LE(frames, 31);
  // The singer covers 4/30, about 0.13, in a frame, so the tolerance allows for stopping a frame
  // short.
  EXPECT_NEAR(singers[0].GetPosition().x, 2.0f, 0.2f);
}

TEST_F(EditMovePathEditorsTest, CrossLeavesTheWalkPreviewAtOnce) {
  Menu::PlacementRecord record = At(-2.0f);
  record.end = {2.0f, 0.0f, 0.0f};
  // 16 slots make a walk of four seconds, far from over when CROSS comes.
  record.span = 16;
  Enter(5, record);
  EditorFrame();
  EditorFrame();
  EditorFrame();
  EXPECT_EQ(menu->moveSubState, 5);
  EditorFrame({kPadCross});
  EXPECT_EQ(menu->moveSubState, -1);
  // At one unit a second, reaching -1.5 would take about 15 frames; after these few the singer is
  // still near -2 and has not been moved to the end point.
  EXPECT_LT(singers[0].GetPosition().x, -1.5f);
}

}  // namespace
