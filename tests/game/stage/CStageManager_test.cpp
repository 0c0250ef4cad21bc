// The stage manager over the generated disc's stages: which ids load as
// pictures, selection between 3D stages and pictures, hiding, the pictures'
// slides and fades, and releasing slots.
#include "game/stage/CStageManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/stage/CStageManagerFixture.h"

namespace stage {
namespace {

using testing::kCopiedPictureStage;
using testing::kCopiedStageFile;
using testing::kMissingStageFile;
using testing::kStageSecond;
namespace disc = testing::disc;

// Drives one stage manager through whole sequences of loads, selections, fades and releases, and
// reads the outcome back from the manager, the sprite manager and layer target 0. Loads are
// staged, so a test repeats the same call until it gives a final answer; Load answers -1 and
// LoadGroup 0 while work is pending. Stages must be loaded after Init and selected before they
// show. For a moving or fading picture the sprite manager is updated first and the stage manager
// second, because the stage manager hides the picture once its tween has ended.
class StageManagerTest : public testing::StageContentTest {
 protected:
  // Polls the group load while it answers 0: its last answer, or 0 when it
  // never finished.
  int32_t LoadGroup(int32_t file, int32_t first, int32_t count, const PumpSelection* selections) {
    // The limit of 64 polls turns a load that never finishes into a failed expectation instead of
    // a hang. The loader is pumped only after an answer of 0, so a refused call returns at once
    // without moving the loader on.
    for (int32_t call = 0; call < 64; ++call) {
      const int32_t result = stages.LoadGroup(file, first, count, selections);
      if (result != 0) return result;
      loader->Pump();
    }
    return 0;
  }
};

// The result alone does not prove a load: the missing file still answers its slot, 6, and only
// IsUsed shows that nothing arrived. Slot 27 is one past the last slot and gives -2.
TEST_F(StageManagerTest, LoadTellsPicturesFromModelsByFileId) {
  struct Case {
    int32_t file;
    int32_t slot;
    int32_t result;
    bool used;
    bool picture;
  };
  // Each kind is loaded twice under different ids, so the choice between picture and model can't
  // rest on one id. Slot 26 is the last one and checks the upper end of the range.
  const Case kCases[] = {
      {disc::kDiscStageFile, 3, 3, true, false},   {kCopiedStageFile, 4, 4, true, false},
      {disc::kDiscPictureStage, 5, 5, true, true}, {kCopiedPictureStage, 26, 26, true, true},
      {kMissingStageFile, 6, 6, false, false},     {disc::kDiscStageFile, 27, -2, false, false},
  };
  stages.Init();
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "file " << c.file << " slot " << c.slot);
    EXPECT_EQ(LoadStage(c.file, c.slot), c.result);
    EXPECT_EQ(stages.IsUsed(c.slot), c.used);
    EXPECT_EQ(stages.IsPicture(c.slot), c.picture);
    // Scene info exists only for a loaded 3D stage, so both a picture and a slot left free by a
    // failed load must answer null.
    EXPECT_EQ(stages.GetSceneInfo(c.slot) != nullptr, c.used && !c.picture);
    if (!c.picture) continue;
    // The picture: sprite id = slot of group 4, its set in slot + 4, centred,
    // in the background pass, hidden until selected.
    ui::SpriteRecord sprite;
    Sprites().GetSpriteRecord(kStagePictureGroup, c.slot, sprite);
    EXPECT_EQ(sprite.used, 1);
    EXPECT_EQ(sprite.visible, 0);
    EXPECT_EQ(sprite.pass, ui::kBackgroundPass);
    EXPECT_FLOAT_EQ(sprite.depth, 99.9f);
    // Sprite id and set id differ by 4 within the same group: the picture of slot 5 uses set 9,
    // and that of slot 26 uses set 30.
    EXPECT_EQ(sprite.set, Sprites().GetSetSlot(kStagePictureGroup, c.slot + 4));
    // The position is the picture's centre: 240 is half of the 480 frame width checked below.
    EXPECT_FLOAT_EQ(sprite.x, 240.0f);
    EXPECT_FLOAT_EQ(sprite.y, 136.0f);
    EXPECT_FLOAT_EQ(Sprites().GetFrameWidth(kStagePictureGroup, c.slot), 480.0f);
  }
  // Slot -1 takes the first free slot; none free is an error.
  EXPECT_EQ(LoadStage(disc::kDiscStageFile, -1), 0);
  // Fills the gaps the cases left, among them slot 6, which the missing file never occupied. With
  // every slot taken, the request for any free slot has to fail.
  for (int32_t slot = 0; slot < kStageSlotCount; ++slot)
    if (!stages.IsUsed(slot)) { ASSERT_EQ(LoadStage(disc::kDiscPictureStage, slot), slot); }
  EXPECT_EQ(LoadStage(disc::kDiscStageFile, -1), -2);
}

TEST_F(StageManagerTest, NothingLoadsOrSelectsBeforeInit) {
  // Load is called directly because the refusal comes at once; there is nothing to poll for.
  EXPECT_EQ(stages.Load(disc::kDiscStageFile, 0), -2);
  EXPECT_FALSE(stages.Select(0, 0));
  stages.Update(kStageSecond);  // does nothing
  EXPECT_EQ(stages.GetCurrent(), -1);
}

// Slots: 0 the 3D stage, 1 a picture, 26 a second picture.
enum StageOp { kSelect, kShow, kHide, kHidePicture, kHideAll, kRelease };
// One action of a case. The slot is read only by kSelect, kHidePicture and kRelease, and the
// result only by kSelect; the other operations act on the current stage or on all of them.
struct Step {
  StageOp op;
  int32_t slot;
  bool result = true;  // what Select answers
};
// The state after the last step; nothing but Select's answer is checked between steps. The current
// slot and the shown flag are separate: a hidden stage stays current, while hiding all or
// releasing the current slot sets it to -1.
struct Expect {
  int32_t current;
  bool shown;
  bool stageAttached;
  bool pictureVisible[2];  // slots 1 and 26
};
struct SelectCase {
  const char* name;
  std::vector<Step> steps;
  Expect expect;
};

// Every case loads its three stages afresh and releases them at the end, so no case depends on the
// one before it.
TEST_F(StageManagerTest, SelectShowAndHideFollowTheCurrentStage) {
  const SelectCase kCases[] = {
      {"a 3D stage after a picture hides the picture", {{kSelect, 1}, {kSelect, 0}}, {0, true, true, {false, false}}},
      {"a picture after a 3D stage detaches the stage", {{kSelect, 0}, {kSelect, 1}}, {1, true, false, {true, false}}},
      {"a picture after a picture keeps the first shown",
       {{kSelect, 1}, {kSelect, 26}},
       {26, true, false, {true, true}}},
      {"a 3D stage hides the picture of slot 26 too", {{kSelect, 26}, {kSelect, 0}}, {0, true, true, {false, false}}},
      {"a free or out-of-range slot is refused",
       {{kSelect, 0}, {kSelect, 5, false}, {kSelect, 27, false}, {kSelect, -1, false}},
       {0, true, true, {false, false}}},
      {"hiding the 3D stage detaches it", {{kSelect, 0}, {kHide, 0}}, {0, false, false, {false, false}}},
      {"selecting the hidden current stage shows it again",
       {{kSelect, 0}, {kHide, 0}, {kSelect, 0}},
       {0, true, true, {false, false}}},
      {"showing a hidden picture", {{kSelect, 1}, {kHide, 0}, {kShow, 0}}, {1, true, false, {true, false}}},
      {"showing without a current stage does nothing", {{kShow, 0}}, {-1, false, false, {false, false}}},
      {"hiding one picture clears shown for the current",
       {{kSelect, 1}, {kHidePicture, 1}},
       {1, false, false, {false, false}}},
      {"hiding every picture reaches slot 26",
       {{kSelect, 1}, {kSelect, 26}, {kHidePicture, -1}},
       {26, false, false, {false, false}}},
      {"hiding a 3D slot's picture does nothing", {{kSelect, 0}, {kHidePicture, 0}}, {0, true, true, {false, false}}},
      {"hide all after a picture", {{kSelect, 26}, {kHideAll, 0}}, {-1, false, false, {false, false}}},
      {"hide all after a 3D stage", {{kSelect, 0}, {kHideAll, 0}}, {-1, false, false, {false, false}}},
      {"releasing the shown 3D stage detaches it", {{kSelect, 0}, {kRelease, 0}}, {-1, false, false, {false, false}}},
      {"releasing another slot keeps the current", {{kSelect, 0}, {kRelease, 1}}, {0, true, true, {false, false}}},
  };
  for (const SelectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    LoadBothStages();
    ASSERT_EQ(LoadStage(disc::kDiscPictureStage, 26), 26);
    // Taken before the steps run, because a release step empties slot 0 while the checks below
    // still need its node to see whether it left the layer target.
    const CStageManager::NodeRef stageNode = stages.GetModel(0).GetNode();
    for (const Step& step : c.steps) {
      switch (step.op) {
        case kSelect:
          EXPECT_EQ(stages.Select(step.slot, 0), step.result) << "select " << step.slot;
          break;
        case kShow:
          stages.SetVisible(true);
          break;
        case kHide:
          stages.SetVisible(false);
          break;
        case kHidePicture:
          stages.HidePicture(step.slot);
          break;
        case kHideAll:
          stages.HideAll();
          break;
        case kRelease:
          stages.ReleaseSlot(step.slot);
          break;
      }
    }
    EXPECT_EQ(stages.GetCurrent(), c.expect.current);
    EXPECT_EQ(stages.IsShown(), c.expect.shown);
    EXPECT_EQ(OnStageTarget(stageNode), c.expect.stageAttached);
    EXPECT_EQ(PictureVisible(1), c.expect.pictureVisible[0]);
    EXPECT_EQ(PictureVisible(26), c.expect.pictureVisible[1]);
    // Only slot 0 holds a 3D stage, so only it has a node to give. Hiding does not change this: a
    // detached stage that is still current keeps answering its node.
    EXPECT_EQ(stages.GetCurrentNode() != nullptr, c.expect.current == 0);
    stages.ReleaseAll();
    // Covers the cases that end with the stage still attached: releasing everything must also take
    // the node off the layer target.
    EXPECT_FALSE(OnStageTarget(stageNode));
  }
}

TEST_F(StageManagerTest, SelectingA3DStageStartsItsClockAtTheStartTime) {
  LoadBothStages();
  // Set before the selection so that the reset is visible: Select must put the rate back to 1.0 as
  // well as move the anchor to the start time.
  stages.ChangeRate(0, 0, 2.0f);
  ASSERT_TRUE(stages.Select(0, 5 * kStageSecond));
  const CModelObject& model = stages.GetModel(0);
  EXPECT_EQ(model.GetAnchor(), 5 * kStageSecond);
  EXPECT_FLOAT_EQ(model.GetRate(), 1.0f);
  stages.ChangeRate(0, 6 * kStageSecond, 0.5f);
  EXPECT_FLOAT_EQ(model.GetRate(), 0.5f);
  stages.ChangeRate(1, 6 * kStageSecond, 3.0f);  // a picture has no clock
  // Slot -1 means the current slot, here 0. The next check rules out that the two answers are
  // equal merely because both are null.
  EXPECT_EQ(stages.FindTransform(disc::kStagePropNode, -1), stages.FindTransform(disc::kStagePropNode, 0));
  EXPECT_NE(stages.FindTransform(disc::kStagePropNode, 0), nullptr);
  EXPECT_EQ(stages.FindTransform(disc::kStagePropNode, 1), nullptr);
  EXPECT_EQ(stages.GetSceneInfo(-1), stages.GetSceneInfo(0));
}

// Runs frames of `dt` until the picture's tween ends: it stays shown and
// marked while the tween runs and is hidden in the frame its tween ended.
// The frames it took, -1 when it never ended.
int32_t RunUntilHidden(CStageManager& stages, int32_t slot, float dt) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t frame = 1; frame <= 20; ++frame) {
    // The order matters: the sprite update may finish the tween, its state is then sampled, and
    // the stage update has to react to it in the same frame. Swapping the two updates would hide
    // the picture a frame late.
    sprites.Update(dt);
    const bool tweening = sprites.IsTweening(kStagePictureGroup, slot) != 0;
    // The stage clock moves a quarter of a second per frame whatever dt is, so it agrees with the
    // sprite clock only for a dt of 0.25, which the callers pass.
    stages.Update(frame * kStageSecond / 4);
    EXPECT_EQ(sprites.IsVisible(kStagePictureGroup, slot) != 0, tweening) << "frame " << frame;
    EXPECT_EQ(stages.IsOverlayActive(slot), tweening) << "frame " << frame;
    if (!tweening) return frame;
  }
  return -1;
}

TEST_F(StageManagerTest, ASlidingPictureEndsAtItsEdgeAndHidesAfterTheTween) {
  struct Case {
    int32_t direction;
    float x, y;
  };
  // Each direction moves the centred picture by one full screen, 480 across or 272 down. From
  // (240, 136), direction 0 ends at y 136 - 272 = -136 and direction 3 at x 240 + 480 = 720.
  const Case kCases[] = {{0, 240.0f, -136.0f}, {1, 240.0f, 408.0f}, {2, -240.0f, 136.0f}, {3, 720.0f, 136.0f}};
  LoadBothStages();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.direction);
    ASSERT_TRUE(stages.Select(1, 0));
    stages.SlidePictureOut(1, c.direction, 0.5f);
    EXPECT_TRUE(stages.IsOverlayActive(1));
    // A slide of 0.5 seconds in steps of 0.25 can't end in the first frame, so the count must be
    // above 1.
    EXPECT_GT(RunUntilHidden(stages, 1, 0.25f), 1);
    EXPECT_FLOAT_EQ(Sprites().GetPositionX(kStagePictureGroup, 1), c.x);
    EXPECT_FLOAT_EQ(Sprites().GetPositionY(kStagePictureGroup, 1), c.y);
    // Selecting it again brings it back to the centre.
    stages.HideAll();
    ASSERT_TRUE(stages.Select(1, 0));
    EXPECT_TRUE(PictureVisible(1));
    EXPECT_FLOAT_EQ(Sprites().GetPositionX(kStagePictureGroup, 1), 240.0f);
    stages.HideAll();
  }
  // Other directions, 3D slots and free slots change nothing.
  ASSERT_TRUE(stages.Select(1, 0));
  // -1 and 4 lie just outside the valid directions 0 to 3. The picture is selected and shown here,
  // so only the direction can be the reason for refusing the slide.
  for (int32_t direction : {-1, 4}) stages.SlidePictureOut(1, direction, 0.5f);
  stages.SlidePictureOut(0, 0, 0.5f);
  stages.SlidePictureOut(7, 0, 0.5f);
  EXPECT_FALSE(stages.IsOverlayActive(1));
  EXPECT_FALSE(stages.IsOverlayActive(0));
  EXPECT_EQ(Sprites().IsMoveTweening(kStagePictureGroup, 1), 0);
}

TEST_F(StageManagerTest, FadesRunFromTheirStartAlphaAndOnlyAFadeOutHides) {
  struct Case {
    const char* name;
    bool fadeIn;
    uint8_t startAlpha;
    uint8_t endAlpha;
    bool hiddenAfter;
  };
  // A fade in starts at alpha 1, not 0, and ends at 255; a fade out runs from 255 to 0.
  const Case kCases[] = {{"fade out", false, 255, 0, true}, {"fade in", true, 1, 255, false}};
  LoadBothStages();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(stages.Select(1, 0));
    if (c.fadeIn)
      stages.FadePictureIn(1, 0.5f);
    else
      stages.FadePictureOut(1, 0.5f);
    EXPECT_EQ(Sprites().GetAlpha(kStagePictureGroup, 1), c.startAlpha);
    // Only a fade out marks the picture as active, and that mark goes together with hiding at the
    // end of the tween. A fade in leaves it unset, so the picture stays visible.
    EXPECT_EQ(stages.IsOverlayActive(1), !c.fadeIn);
    if (c.hiddenAfter) {
      EXPECT_GT(RunUntilHidden(stages, 1, 0.25f), 1);
    } else {
      // Four frames of 0.25 make a full second, twice the fade's length, so the frames after its
      // end are covered too and the picture must not vanish in them.
      for (int32_t frame = 1; frame <= 4; ++frame) {
        Sprites().Update(0.25f);
        stages.Update(frame * kStageSecond / 4);
        EXPECT_TRUE(PictureVisible(1));
      }
      EXPECT_EQ(Sprites().IsColorTweening(kStagePictureGroup, 1), 0);
    }
    // Read before HideAll, which sets the alpha back to 255 and would wipe out the fade's end
    // value.
    EXPECT_EQ(Sprites().GetAlpha(kStagePictureGroup, 1), c.endAlpha);
    stages.HideAll();
    // Hiding everything leaves the picture opaque for its next showing.
    EXPECT_EQ(Sprites().GetAlpha(kStagePictureGroup, 1), 255);
    EXPECT_FALSE(PictureVisible(1));
  }
}

TEST_F(StageManagerTest, ReleasingAPictureFreesItsSpriteAndSet) {
  LoadBothStages();
  const int32_t setsBefore = Sprites().GetSetRecordsInUse();
  ASSERT_TRUE(stages.Select(1, 0));
  // The slot is released in the middle of a fade, so the release must clear the active mark as
  // well as the sprite and its set.
  stages.FadePictureOut(1, 0.5f);
  stages.ReleaseSlot(1);
  EXPECT_FALSE(stages.IsUsed(1));
  EXPECT_FALSE(stages.IsOverlayActive(1));
  EXPECT_EQ(stages.GetCurrent(), -1);
  EXPECT_LT(Sprites().GetSpriteIndex(kStagePictureGroup, 1), 0);
  // Set id 5 is the picture's slot 1 plus 4.
  EXPECT_EQ(Sprites().GetSetSlot(kStagePictureGroup, 5), ui::kFreeSetSlot);
  EXPECT_EQ(Sprites().GetSetRecordsInUse(), setsBefore - 1);
  // The slot loads again.
  EXPECT_EQ(LoadStage(disc::kDiscPictureStage, 1), 1);
  EXPECT_TRUE(stages.IsPicture(1));
}

// The disc's 3D stage has eight children under its root (the lit floor,
// four pillars, the three prop nodes), so it loads as a group of up to
// eight stages.
TEST_F(StageManagerTest, LoadGroupFillsOnlySlotsThatExistFromTheRootsChildren) {
  struct Case {
    const char* name;
    int32_t file;
    int32_t first;
    int32_t count;
    int32_t result;
    int32_t firstUsed, lastUsed;  // the used slots after, -1 none
  };
  // The used range is cut by the last slot, 26, and by the limit of eight: first 23 with count 26
  // fills 23 to 26, and first 10 with count 9 fills 10 to 17. A result of 1 means only that the
  // load ran to its end, as the missing file also gives 1 with no slot used; -1 is an immediate
  // refusal.
  const Case kCases[] = {
      {"three children", disc::kDiscStageFile, 0, 3, 1, 0, 2},
      {"a count past the last slot stops at slot 26", disc::kDiscStageFile, 23, 26, 1, 23, 26},
      {"a count above the limit", disc::kDiscStageFile, 24, 40, 1, 24, 26},
      {"children the file lacks leave their slots free", disc::kDiscStageFile, 10, 9, 1, 10, 17},
      {"no count loads nothing", disc::kDiscStageFile, 4, 0, 1, -1, -1},
      {"a first slot above 26", disc::kDiscStageFile, 27, 1, -1, -1, -1},
      {"a negative first slot", disc::kDiscStageFile, -1, 1, -1, -1, -1},
      {"the first picture id", disc::kDiscPictureStage, 0, 1, -1, -1, -1},
      {"the last picture id but one", kCopiedPictureStage - 1, 0, 1, -1, -1, -1},
      {"the last picture id is read as a model file", kCopiedPictureStage, 0, 1, 1, -1, -1},
      {"a missing file", kMissingStageFile, 0, 2, 1, -1, -1},
      {"the two result stages", disc::kDiscResultStageFile, 25, 2, 1, 25, 26},
  };
  // The array has one entry per stage a group may hold. Cases with counts of 26 or 40 pass the
  // same array, so the count has to be limited before entries are read.
  PumpSelection selections[kStageGroupLimit];
  for (PumpSelection& selection : selections) selection = {0, -1, 3 * kStageSecond};
  EXPECT_EQ(stages.LoadGroup(disc::kDiscStageFile, 0, 1, selections), -1) << "before Init";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    stages.Init();
    EXPECT_EQ(LoadGroup(c.file, c.first, c.count, selections), c.result);
    for (int32_t slot = 0; slot < kStageSlotCount; ++slot) {
      const bool used = slot >= c.firstUsed && slot <= c.lastUsed && c.firstUsed >= 0;
      EXPECT_EQ(stages.IsUsed(slot), used) << "slot " << slot;
      if (!used) continue;
      EXPECT_FALSE(stages.IsPicture(slot));
      // The third value of the selection comes back as the model's end time, in each slot the
      // group filled.
      EXPECT_EQ(stages.GetModel(slot).GetEndTime(), 3 * kStageSecond);
      EXPECT_EQ(stages.GetModel(slot).GetPlayMode(), kPlayLoop);
      ASSERT_NE(stages.GetModel(slot).GetPumpInfos(), nullptr);
      EXPECT_EQ(stages.GetModel(slot).GetPumpInfos()->getCount(), 1);
    }
    // Also holds after refused and failed loads: none of them may leave the loader busy for the
    // next case.
    EXPECT_TRUE(loader->IsIdle());
    stages.ReleaseAll();
  }
}

TEST_F(StageManagerTest, AFailedGroupReadFreesTheSlotsItNamed) {
  LoadBothStages();
  ASSERT_TRUE(stages.Select(0, 0));
  // Kept from before the load, since the slot is free afterwards and can no longer give its node.
  const CStageManager::NodeRef shown = stages.GetCurrentNode();
  PumpSelection selections[2] = {{-1, -1, kStageSecond}, {-1, -1, kStageSecond}};
  // Both named slots are occupied and slot 0 is on screen. The failed read does not bring the old
  // stages back: the slots end up free, nothing is current and the old node is detached.
  EXPECT_EQ(LoadGroup(kMissingStageFile, 0, 2, selections), 1);
  EXPECT_FALSE(stages.IsUsed(0));
  EXPECT_FALSE(stages.IsUsed(1));
  EXPECT_EQ(stages.GetCurrent(), -1);
  EXPECT_FALSE(OnStageTarget(shown));
}

TEST_F(StageManagerTest, AStageLoadAndAGroupLoadWaitForEachOther) {
  stages.Init();
  PumpSelection selections[1] = {{0, -1, kStageSecond}};
  ASSERT_EQ(stages.Load(disc::kDiscPictureStage, 2), -1);
  // The answer 0 here means wait, not started: the picture load is still pending. Slot 0 stays
  // free afterwards, so the group call has to be made again.
  EXPECT_EQ(stages.LoadGroup(disc::kDiscStageFile, 0, 1, selections), 0);
  EXPECT_EQ(LoadStage(disc::kDiscPictureStage, 2), 2);
  EXPECT_TRUE(stages.IsPicture(2));
  EXPECT_FALSE(stages.IsUsed(0));
  ASSERT_EQ(stages.LoadGroup(disc::kDiscStageFile, 0, 1, selections), 0);
  // The same rule the other way round. This request is not queued behind the group: slot 3 is
  // still free once the group is done, and a caller that wants it must ask again.
  EXPECT_EQ(stages.Load(disc::kDiscPictureStage, 3), -1);
  EXPECT_EQ(LoadGroup(disc::kDiscStageFile, 0, 1, selections), 1);
  EXPECT_TRUE(stages.IsUsed(0));
  EXPECT_FALSE(stages.IsUsed(3));
}

}  // namespace
}  // namespace stage
