// The set-up (with and without the note files), adding notes and their
// limits, attaching to the render layers, hiding and reset.
#include <cmath>

#include "engine/attrs/igAttrLists.h"
#include "tests/game/play/NoteContainerFixture.h"

namespace play_test {
namespace {

// Follows a container from set-up to reset. The set-up builds the models and trail sets once,
// adding a note claims the lowest free slot and hangs its nodes in the render layers, frames run
// its timers, and hiding or Reset takes the nodes out again. The tests read a note's state from
// its slot and use the child counts of the layer groups to see what is attached. Two further
// fixtures choose other disc contents before the container is set up.
TEST_F(NoteContainerTest, TheSetUpBuildsModelsFromTheNoteFileAndTexturedTrailSets) {
  EXPECT_TRUE(notes->IsInitialized());
  EXPECT_EQ(notes->GetFlyTime(), 1.0f);
  // Slot 14 is the last of the 15, so the checks also show that the set-up reaches the end of the
  // slots.
  CNoteSlot& slot = notes->GetSlot(14);
  // Each model is its own child of the file's scene: child i stands at x = i.
  const auto childOf = [](const stage::CModelObject& model) {
    return Gap::Sg::igNode::findNamedNode(model.GetSceneInfo()->_sceneGraph, "note00", nullptr) ? 0 : -1;
  };
  EXPECT_EQ(childOf(slot.appearModel), 0);
  for (int32_t kind = 0; kind < kNoteKindCount; ++kind) {
    char target[16], flying[16];
    // Scene 0 is the appear effect, 1 to 12 are the targets and 13 to 24 the flying models, so
    // kind 11 uses note12 and note24.
    std::snprintf(target, sizeof target, "note%02d", kind + 1);
    std::snprintf(flying, sizeof flying, "note%02d", kind + 13);
    EXPECT_NE(Gap::Sg::igNode::findNamedNode(slot.targetModels[kind].GetSceneInfo()->_sceneGraph, target, nullptr),
              nullptr);
    EXPECT_NE(Gap::Sg::igNode::findNamedNode(slot.flyingModels[kind].GetSceneInfo()->_sceneGraph, flying, nullptr),
              nullptr);
    EXPECT_EQ(slot.targetModels[kind].GetPlayMode(), stage::kPlayStop);
    EXPECT_EQ(slot.flyingModels[kind].GetPlayMode(), stage::kPlayLoop);
  }
  EXPECT_EQ(slot.appearModel.GetPlayMode(), stage::kPlayOnce);
  EXPECT_TRUE(slot.appearModel.HasBillboard());
  EXPECT_EQ(slot.builtVertexCount, kDefaultTrailVertices);
  for (int32_t set = 0; set < kTrailSetCount; ++set) {
    SCOPED_TRACE(set);
    ASSERT_NE(notes->GetTrailSet(set), nullptr);
    Gap::Attrs::igTextureAttr* texture = notes->GetTrailTexture(set);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->_magFilter, Gap::Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
    EXPECT_EQ(texture->_minFilter, Gap::Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
    // The u coordinate of a trail starts at up to 1 and grows with time, so S has to repeat. The v
    // coordinate stays within 0 to 1 and can be clamped.
    EXPECT_EQ(texture->_wrapS, Gap::Gfx::IG_GFX_TEXTURE_WRAP_REPEAT);
    EXPECT_EQ(texture->_wrapT, Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
    EXPECT_EQ(notes->GetTrailSet(set)->_attributes->getCount(), 4);
  }
}

TEST_F(NoteContainerTest, ASecondSetUpOnlyResetsThePlayState) {
  notes->SetFlyTime(2.0f);
  notes->SetHitSoundsOn(true);
  Gap::Sg::igAttrSet* set = notes->GetTrailSet(0);
  // Init answers 0 here and 1 on the next call. The fly time falls back to 1.0 while trail set 0
  // stays the same object, so a pointer taken before still matches.
  EXPECT_EQ(notes->Init(), 0);
  EXPECT_EQ(notes->Init(), 1);
  EXPECT_EQ(notes->GetFlyTime(), 1.0f);
  EXPECT_EQ(notes->GetTrailSet(0), set);
}

class MissingNoteFilesTest : public NoteContainerTest {
 protected:
  void SetUp() override { StartWith(Disc{false, false, false}); }
};

TEST_F(MissingNoteFilesTest, WithoutTheNoteFilesTheSetUpGoesOnWithEmptyModelsAndUntexturedTrails) {
  ASSERT_TRUE(notes->IsInitialized());
  for (int32_t set = 0; set < kTrailSetCount; ++set) {
    EXPECT_EQ(notes->GetTrailTexture(set), nullptr);
    ASSERT_NE(notes->GetTrailSet(set), nullptr);
  }
  // Notes still fly and are judged.
  notes->SetHitSoundsOn(true);
  ASSERT_EQ(Add(2, 0.0f), 0);
  // The target's node is attached even though its model is empty, so this count is the same as
  // with the files present.
  EXPECT_EQ(Children(CNoteContainer::kTargetTarget), 1);
  EXPECT_EQ(Frame(kButtonCross).grade, 0);
  EXPECT_FALSE(notes->HasNotes());
}

TEST_F(NoteContainerTest, AddingTakesTheFirstFreeSlotAndRefusesA16thNoteAndUnknownKinds) {
  for (int32_t i = 0; i < kNoteSlotCount; ++i) ASSERT_EQ(Add(i % kNoteKindCount, 1.0f), i);
  EXPECT_EQ(Add(0, 1.0f), -1);
  EXPECT_EQ(notes->GetAttachedCount(), kNoteSlotCount);
  notes->Reset();
  EXPECT_FALSE(notes->HasNotes());
  EXPECT_EQ(notes->GetAttachedCount(), 0);
  for (int32_t kind : {-1, 12, 1000}) EXPECT_EQ(Add(kind, 1.0f), -1) << kind;
  // Slot 0 is still free after the refusals: an unknown kind uses up no slot.
  EXPECT_EQ(Add(11, 1.0f), 0);
}

TEST_F(NoteContainerTest, ANoteIsPlacedAndClockedForItsFlight) {
  notes->SetFlyTime(1.0f);
  const int64_t start = 5 * kNanoseconds;
  ASSERT_EQ(notes->AddTarget(3, {1, 2, 3}, {4, 6, 8}, start, false, 0.2f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  // The lateness of 0.2 s comes off the fly time: 1.0 - 0.2 = 0.8. The model rates are fitted to
  // what is left, 1 / 0.8 = 1.25 for the target and 2 / 0.8 = 2.5 for the flying model.
  EXPECT_FLOAT_EQ(slot.remainingTime, 0.8f);
  EXPECT_FLOAT_EQ(slot.flightTime, 0.8f);
  // The two indices can differ for one kind, here 9 against 3, so neither may be taken for the
  // kind itself.
  EXPECT_EQ(slot.targetIndex, 9);
  EXPECT_EQ(slot.flyingIndex, 3);
  EXPECT_EQ(slot.TargetModel().GetPosition().z, 3.0f);
  EXPECT_EQ(slot.FlyingModel().GetPosition().y, 6.0f);
  EXPECT_FLOAT_EQ(slot.TargetModel().GetRate(), 1.0f / 0.8f);
  EXPECT_FLOAT_EQ(slot.FlyingModel().GetRate(), 2.0f / 0.8f);
  EXPECT_EQ(slot.TargetModel().GetAnchor(), start);
  EXPECT_EQ(slot.travel.x, -3.0f);
  EXPECT_EQ(slot.travel.y, -4.0f);
  EXPECT_EQ(slot.travel.z, -5.0f);
}

TEST_F(NoteContainerTest, ANoteEventLaterThanTheFlyTimeStillGetsAFlightOfOneFrame) {
  for (float lateness : {1.0f, 1.5f, 100.0f}) {
    SCOPED_TRACE(lateness);
    notes->Reset();
    notes->SetFlyTime(1.0f);
    ASSERT_EQ(notes->AddTarget(0, {0, 0, -20}, {0, 5, -20}, 0, false, lateness), 0);
    CNoteSlot& slot = notes->GetSlot(0);
    // The remaining time is not clamped and becomes 0, -0.5 and -99; only the flight time has a
    // floor. The target's rate is 1 / flight time, so without the floor a lateness of 1.0 would
    // divide by zero. With it the rate is 60.
    EXPECT_EQ(slot.remainingTime, 1.0f - lateness);
    EXPECT_EQ(slot.flightTime, CNoteContainer::kMinFlightTime);
    EXPECT_FLOAT_EQ(slot.TargetModel().GetRate(), 60.0f);
    Frame();
    EXPECT_TRUE(std::isfinite(slot.FlyingModel().GetPosition().y));
  }
}

TEST_F(NoteContainerTest, ANoteHangsItsNodesInTargets6To8AndLeavesThemWhenRemoved) {
  ASSERT_EQ(Add(9, 1.0f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  // Hold kinds 8 to 11 use trail sets 1 to 4.
  EXPECT_EQ(Children(CNoteContainer::kTrailTarget), 1);
  // Kind 9 uses set 9 - 7 = 2. The layer group holds the set and the set holds the note's trail
  // node, so the set's attributes apply to the trail below it.
  EXPECT_EQ(stage::GetRenderLayers().GetTargetGroup(CNoteContainer::kTrailTarget)->getChild(0), notes->GetTrailSet(2));
  EXPECT_EQ(notes->GetTrailSet(2)->getChildCount(), 1);
  EXPECT_EQ(notes->GetTrailSet(2)->getChild(0), slot.trailNode.get());
  EXPECT_EQ(Children(CNoteContainer::kTargetTarget), 1);
  // The flying model and the appear effect.
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 2);
  // An end marker has no trail.
  ASSERT_EQ(Add(9, 1.5f, true), 1);
  EXPECT_EQ(notes->GetTrailSet(2)->getChildCount(), 1);
  EXPECT_EQ(Children(CNoteContainer::kTrailTarget), 1);
  notes->HideNotes();
  EXPECT_EQ(Children(CNoteContainer::kTrailTarget), 0);
  EXPECT_EQ(Children(CNoteContainer::kTargetTarget), 0);
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 0);
  const Gap::Math::igVec3f before = slot.FlyingModel().GetPosition();
  // Hiding keeps the slots in use, so both notes come back without being added again: 2 targets, 2
  // flying models with 2 appear effects, and one trail, since the end marker has none.
  notes->ShowNotes();
  EXPECT_EQ(Children(CNoteContainer::kTargetTarget), 2);
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 4);
  EXPECT_EQ(notes->GetTrailSet(2)->getChildCount(), 1);
  EXPECT_EQ(slot.FlyingModel().GetPosition().y, before.y);
  notes->Reset();
  EXPECT_EQ(Children(CNoteContainer::kTrailTarget), 0);
  EXPECT_EQ(Children(CNoteContainer::kTargetTarget), 0);
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 0);
  EXPECT_EQ(notes->GetTrailSet(2)->getChildCount(), 0);
}

TEST_F(NoteContainerTest, TheAppearEffectLeavesTarget8WhenItHasPlayedOnce) {
  ASSERT_EQ(Add(0, 2.0f), 0);
  ASSERT_EQ(Children(CNoteContainer::kFlyingTarget), 2);
  // It lasts 0.633 s: 19 frames.
  int frames = 0;
  while (notes->GetSlot(0).appearPlaying && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 1);
}

TEST_F(NoteContainerTest, TheTargetPopsAfter005SecondsAndSettlesAfter02More) {
  ASSERT_EQ(Add(0, 2.0f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  Frame();
  // The delay of 0.05 s is tested before the frame's time comes off: it reads 0.05, then 0.017,
  // then -0.017 on the third frame, which moves on to state 2.
  EXPECT_EQ(slot.popState, 1);
  Frame();
  Frame();  // 0.05 - 2/30 <= 0
  EXPECT_EQ(slot.popState, 2);
  // Five frames use 5/30 = 0.167 s of the 0.2 s, so state 2 has to last through them.
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(slot.popState, 2);
  // 0.2 less six frames lands at 0 give or take rounding.
  Frame();
  Frame();
  EXPECT_EQ(slot.popState, 3);
}

TEST_F(NoteContainerTest, TheEditScreenFreezesTargetsAndStopsAppearEffects) {
  ASSERT_EQ(Add(0, 1.0f), 0);
  notes->UpdateStill(Now());
  CNoteSlot& slot = notes->GetSlot(0);
  EXPECT_FALSE(slot.appearPlaying);
  EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), 1);
  EXPECT_EQ(slot.TargetModel().GetRate(), 0.0f);
  EXPECT_EQ(slot.TargetModel().GetAnchor(), 0);
}

class GeneratedNoteModelTest : public NoteContainerTest {
 protected:
  void SetUp() override { StartWith(Disc{true, true, false, true}); }
};

TEST_F(GeneratedNoteModelTest, TheDiscsNoteModelFileGivesEveryKindItsModels) {
  ASSERT_TRUE(notes->IsInitialized());
  CNoteSlot& slot = notes->GetSlot(7);
  const auto named = [](const stage::CModelObject& model, const std::string& name) {
    // The null check makes a model without a scene fail the expectation instead of crashing the
    // test.
    return model.GetSceneInfo() &&
           Gap::Sg::igNode::findNamedNode(model.GetSceneInfo()->_sceneGraph, name.c_str(), nullptr) != nullptr;
  };
  EXPECT_TRUE(named(slot.appearModel, Gap::Sg::discgen::noteSceneName(0)));
  for (int32_t kind = 0; kind < kNoteKindCount; ++kind) {
    EXPECT_TRUE(named(slot.targetModels[kind], Gap::Sg::discgen::noteSceneName(kind + 1))) << kind;
    EXPECT_TRUE(named(slot.flyingModels[kind], Gap::Sg::discgen::noteSceneName(kind + 13))) << kind;
  }
  // A note through them: its appear effect ends with its 0.633 s animation.
  notes->SetHitSoundsOn(true);
  ASSERT_EQ(Add(6, 1.0f), 0);
  int frames = 0;
  while (notes->GetSlot(0).appearPlaying && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 19);
  int32_t grade = kGradeNone;
  // Nineteen frames have already run, so pass 10 is the 30th frame, and 29 frames of time have
  // come off when the press is judged.
  for (int frame = 0; frame < 20 && grade == kGradeNone; ++frame)
    grade = Frame(frame == 10 ? kButtonCross | kButtonDown : 0).grade;
  EXPECT_EQ(grade, 1);  // r = 1 - 29/30 = 0.033
}

TEST(NoteContainerProgram, TheProgramHasOneContainerThatStartsNotSetUp) {
  CNoteContainer& notes = GetNoteContainer();
  EXPECT_EQ(&notes, &GetNoteContainer());
  // This holds only while nothing else in the same program has set up the shared container before.
  EXPECT_FALSE(notes.IsInitialized());
  EXPECT_EQ(notes.GetFlyTime(), 1.0f);
  EXPECT_FALSE(notes.HasNotes());
}

}  // namespace
}  // namespace play_test
