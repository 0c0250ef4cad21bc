// The note visuals: trail sizes and fills, the ribbon's advance, the
// flight with its wave, and the hit effects of the object pool.
#include <cmath>
#include <vector>

#include "engine/gfx/geometry/igVertexArray.h"
#include "game/app/CGameData.h"
#include "tests/game/play/NoteContainerFixture.h"

namespace play_test {
namespace {

// Steps notes frame by frame and reads back what they would draw: trail vertices, model positions
// and pool effects. The three helpers copy one vertex's colour, texture coordinate or position out
// of a slot's trail, where vertices 2n and 2n + 1 are the two sides of pair n and pair 0 is the
// head. Hold lengths have to be set before the hold note is added, because adding it sizes and
// fills the trail. A frame lasts 1/30 second unless the test passes another time.
Gap::Math::igVec4f Colour(CNoteSlot& slot, int32_t vertex) {
  Gap::Math::igVec4f c;
  slot.TrailVertices()->getColorVec4(static_cast<unsigned>(vertex), &c);
  return c;
}

Gap::Math::igVec2f Uv(CNoteSlot& slot, int32_t vertex) {
  Gap::Math::igVec2f uv;
  slot.TrailVertices()->getTextureCoord(0, static_cast<unsigned>(vertex), &uv);
  return uv;
}

Gap::Math::igVec3f Position(CNoteSlot& slot, int32_t vertex) {
  Gap::Math::igVec3f p;
  slot.TrailVertices()->getPosition(static_cast<unsigned>(vertex), &p);
  return p;
}

TEST_F(NoteContainerTest, AHoldTrailHasTwoVerticesPer1Over60SecondOfHoldBoundedTo60Seconds) {
  const struct {
    float hold;
    int32_t vertices;
  } kCases[] = {{1.0f, 62}, {1.01f, 62},   {1.03f, 64},         {0.5f, 32},        {0.0f, 2},
                {-3.0f, 2}, {60.0f, 3602}, {21474836.0f, 3602}, {std::nanf(""), 2}};
  // The count is 60 per second of hold plus 2 and stays even: 1.01 s still gives 62, while 1.03 s
  // gives 64. The bound gives 60 * 60 + 2 = 3602, and zero, negative and NaN lengths leave a
  // single pair.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hold);
    notes->Reset();
    notes->SetHoldLength(0, c.hold);
    ASSERT_EQ(Add(10, 1.0f), 0);
    CNoteSlot& slot = notes->GetSlot(0);
    EXPECT_EQ(slot.trailVertexCount, c.vertices);
    EXPECT_EQ(slot.builtVertexCount, c.vertices);
    EXPECT_EQ(slot.TrailVertices()->_numVerts, static_cast<unsigned>(c.vertices));
  }
  // Other notes keep 40; the write index moved once per hold note.
  notes->Reset();
  notes->SetHoldLength(0, 1.0f);
  notes->SetHoldLength(1, 2.0f);
  // Kind 0 is no hold note and uses up no length, so the first kind 8 note still gets 1 second.
  // The second gets 2 seconds, which makes 2 * 60 + 2 = 122 vertices.
  ASSERT_EQ(Add(0, 1.0f), 0);
  EXPECT_EQ(notes->GetSlot(0).trailVertexCount, 40);
  ASSERT_EQ(Add(8, 1.0f), 1);
  ASSERT_EQ(Add(8, 1.0f), 2);
  EXPECT_EQ(notes->GetSlot(1).trailVertexCount, 62);
  EXPECT_EQ(notes->GetSlot(2).trailVertexCount, 122);
}

TEST_F(NoteContainerTest, ANewTrailStartsAtTheFlyingModelWithKindColoursAndFadesAlongItsSecondHalf) {
  ASSERT_EQ(Add(1, 1.0f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  for (int32_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const Gap::Math::igVec3f p = Position(slot, i);
    EXPECT_EQ(p.y, slot.FlyingModel().GetPosition().y);
    const Gap::Math::igVec4f c = Colour(slot, i);
    EXPECT_NEAR(c.x, 0.9372f, 0.005f);
    EXPECT_NEAR(c.y, 0.2705f, 0.005f);
    const Gap::Math::igVec2f uv = Uv(slot, i);
    // The integer division gives both sides of a pair the same u: vertices 6 and 7 are pair 3, at
    // 1 - 3 * 0.05 = 0.85. The sides differ in v, which here spans the lower half of the texture.
    EXPECT_FLOAT_EQ(uv.x, 1.0f - static_cast<float>(i / 2) * 0.05f);
    EXPECT_EQ(uv.y, i % 2 == 0 ? 0.5f : 1.0f);
  }
  // Head pair clear, opaque up to vertex 20, then down by 0.1 a pair.
  EXPECT_EQ(Colour(slot, 0).w, 0.0f);
  EXPECT_EQ(Colour(slot, 1).w, 0.0f);
  EXPECT_EQ(Colour(slot, 19).w, 1.0f);
  EXPECT_NEAR(Colour(slot, 20).w, 0.9f, 0.005f);
  // Vertex 29 is in pair 14, the fifth of the fading pairs: 1 - 5 * 0.1 = 0.5. Pair 19 is the
  // tenth and reaches 0.
  EXPECT_NEAR(Colour(slot, 29).w, 0.5f, 0.005f);
  EXPECT_NEAR(Colour(slot, 39).w, 0.0f, 0.005f);
  // A hold trail is white in the upper texture row and stays opaque.
  notes->SetHoldLength(0, 1.0f);
  ASSERT_EQ(Add(8, 1.0f), 1);
  CNoteSlot& hold = notes->GetSlot(1);
  EXPECT_EQ(Colour(hold, 2).x, 1.0f);
  EXPECT_EQ(Colour(hold, 61).w, 1.0f);
  EXPECT_EQ(Uv(hold, 1).y, 0.5f);
  EXPECT_EQ(Uv(hold, 0).y, 0.0f);
}

TEST_F(NoteContainerTest, InsideABonusSectionEveryTrailIsWhiteInTheUpperTextureRow) {
  GetGameData().SetPlayVariant(1);
  ASSERT_EQ(Add(1, 1.0f), 0);
  // The variant is back at 0 before the vertices are read, so colour and row are settled when the
  // note is added.
  GetGameData().SetPlayVariant(0);
  CNoteSlot& slot = notes->GetSlot(0);
  EXPECT_EQ(Colour(slot, 2).x, 1.0f);
  EXPECT_EQ(Colour(slot, 2).y, 1.0f);
  EXPECT_EQ(Uv(slot, 0).y, 0.0f);
  EXPECT_EQ(Uv(slot, 1).y, 0.5f);
}

TEST_F(NoteContainerTest, TheRibbonAdvancesOnePairThirtyTimesASecondAndScrollsItsTexture) {
  ASSERT_EQ(Add(0, 1.0f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  const float u0 = Uv(slot, 4).x;
  std::vector<Gap::Math::igVec3f> heads;
  for (int frame = 0; frame < 4; ++frame) {
    // A step of 0.034 s is just over 1/30, so each frame advances one pair. The excess of four
    // frames, under 0.003 s, is too small to cause a fifth advance.
    Frame(0, 0.034f);
    heads.push_back(Position(slot, 0));
  }
  // After four advances the head of frame 1 is pair 3 (vertex 6), both
  // sides of it 0.7 apart across the flight.
  const Gap::Math::igVec3f old = Position(slot, 6), side = Position(slot, 7);
  EXPECT_FLOAT_EQ(old.y, heads[0].y);
  const float dx = old.x - side.x, dy = old.y - side.y, dz = old.z - side.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.7f, 1e-4f);
  // The travel is along y, so the ribbon lies across it.
  EXPECT_NEAR(dy, 0.0f, 1e-5f);
  // The scroll follows the frame time, 4 * 0.034 = 0.136. Counting advances of 1/30 would give
  // 0.133 and miss the tolerance.
  EXPECT_NEAR(Uv(slot, 4).x, u0 + 4 * 0.034f, 1e-5f);
}

TEST_F(NoteContainerTest, TheFlyingModelFollowsItsPathPlusASineAcrossIt) {
  const struct {
    int32_t halfCycles;
    float amplitude;
    float quarter, half, threeQuarters;  // of the sine, in amplitudes
  } kCases[] = {
      {2, 1.0f, 1.0f, 0.0f, -1.0f}, {-1, 2.0f, -0.70710678f, -1.0f, -0.70710678f}, {0, 1.0f, 0.0f, 0.0f, 0.0f}};
  const Gap::Math::igVec3f target{0.0f, 0.0f, -20.0f}, start{0.0f, -6.0f, -20.0f};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.halfCycles);
    notes->Reset();
    // 1.2 s is 36 frames, so each block of nine below covers a quarter of the path.
    notes->SetFlyTime(1.2f);
    const int32_t index = notes->AddTarget(0, target, start, Now(), false, 0.0f);
    ASSERT_EQ(index, 0);
    notes->SetTargetWave(index, c.amplitude, c.halfCycles);
    CNoteSlot& slot = notes->GetSlot(index);
    // Across the flight, in the screen plane.
    EXPECT_NEAR(slot.waveAxis.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(slot.waveAxis.x), 1.0f, 1e-5f);
    const float expected[] = {c.quarter, c.half, c.threeQuarters};
    for (int part = 0; part < 3; ++part) {
      for (int frame = 0; frame < 9; ++frame) Frame();
      const float done = 0.25f * static_cast<float>(part + 1);
      const Gap::Math::igVec3f p = slot.FlyingModel().GetPosition();
      EXPECT_NEAR(p.y, start.y + 6.0f * done, 1e-4f) << part;
      // The offset is amplitude * sin(half cycles * pi * done). With -1 half cycles and amplitude
      // 2, a quarter of the way gives 2 * sin(-pi / 4) = -1.414. The factor waveAxis.x lets the
      // check hold whichever way the axis points.
      EXPECT_NEAR(p.x, slot.waveAxis.x * c.amplitude * expected[part], 1e-4f) << part;
    }
  }
}

TEST_F(NoteContainerTest, ALateNoteShrinksToNothingOver013Seconds) {
  ASSERT_EQ(Add(0, 0.0f), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  // The first frame sees r = 0 and only the second sees -1/30, so a single frame would not show
  // the shrinking yet.
  Frame();
  Frame();
  // r = -1/30 at the fade: scale 1 - 0.256.
  const Gap::Math::igMatrix44f& m = slot.FlyingModel().GetNode()->_m;
  EXPECT_NEAR(m.m[0], 1.0f - (1.0f / 30.0f) / 0.13f, 1e-4f);
}

class HitEffectTest : public NoteContainerTest {
 protected:
  void SetUp() override { StartWith(Disc{true, true, true}); }
};

TEST_F(HitEffectTest, AGradedPressShowsItsGradesPoolEffectAtTheNoteInTarget8) {
  const struct {
    float r;
    int32_t group;
  } kCases[] = {{0.0f, 17}, {0.05f, 18}, {0.09f, 19}, {-0.12f, 20}};
  // The groups follow the grades in order, from grade 0 in group 17 to grade 3 in group 20.
  // Negative r is a late press, and -0.12 still earns grade 3.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.group);
    notes->Reset();
    ASSERT_GE(Add(2, c.r, false, {4.0f, 5.0f, -20.0f}), 0);
    const int32_t before = Children(CNoteContainer::kFlyingTarget);
    const JudgeFrame frame = Frame(kButtonDown);
    ASSERT_EQ(frame.grade, c.group - 17);
    // The note's two nodes left, the effect came.
    EXPECT_EQ(Children(CNoteContainer::kFlyingTarget), before - 2 + 1);
    ASSERT_TRUE(GetObjectPool().IsShown(c.group, 0));
    const stage::CModelObject* effect = GetObjectPool().GetModel(MakePoolHandle(c.group, 0));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetPosition().x, 4.0f);
    EXPECT_EQ(effect->GetPosition().y, 5.0f);
    Frame();
  }
  // Effect types outside 1 to 4 use group 21.
  notes->ShowHitEffect(0, {1, 1, 1}, 0.0f);
  EXPECT_TRUE(GetObjectPool().IsShown(21, 0));
}

TEST_F(NoteContainerTest, AHeldTrailStopsAtTheTargetAndDrainsIntoItPairByPair) {
  notes->SetHitSoundsOn(true);
  notes->SetHoldLength(0, 0.5f);
  const Gap::Math::igVec3f target{2.0f, 1.0f, -20.0f};
  ASSERT_EQ(Add(8, 0.1f, false, target), 0);
  CNoteSlot& slot = notes->GetSlot(0);
  ASSERT_EQ(slot.builtVertexCount, 32);
  ASSERT_EQ(Frame(kButtonTriangle).grade, 2);
  // The press came at r = 0.1, three frames early, so frame 4 is the one at r = 0, where the trail
  // stops following the model.
  for (int frame = 2; frame <= 4; ++frame) Frame(kButtonTriangle);
  EXPECT_FALSE(slot.holdTrailActive);
  const auto middle = [&](int32_t pair) {
    const Gap::Math::igVec3f a = Position(slot, 2 * pair), b = Position(slot, 2 * pair + 1);
    return Gap::Math::igVec3f{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  };
  // The head stays at the target while the flying model goes on.
  for (int frame = 5; frame <= 21; ++frame) {
    Frame(kButtonTriangle);
    EXPECT_NEAR(middle(0).y, target.y, 1e-4f) << frame;
  }
  EXPECT_LT(slot.FlyingModel().GetPosition().y, target.y - 5.0f);
  // The hold outlives its drained trail, so an empty ribbon must not be taken for the end of the
  // hold.
  ASSERT_TRUE(notes->IsHoldActive());
  // Seventeen advances later every pair is at the target.
  for (int32_t pair = 0; pair < 16; ++pair) {
    EXPECT_NEAR(middle(pair).x, target.x, 1e-4f) << pair;
    EXPECT_NEAR(middle(pair).y, target.y, 1e-4f) << pair;
  }
}

}  // namespace
}  // namespace play_test
