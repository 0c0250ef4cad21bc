/*
 * Checks the morph weights that expressions, blinks and mouth, eye and hand shapes produce, on a
 * small graph built in code. The fixture makes six morph parts under one root; a test binds them
 * by name, makes a change and reads the weights back. Expressions and hand shapes write their
 * weights at once, while timed blinks, mouth shapes and eye shapes are only set up by their call
 * and written by the matching update, so a test must step the time first. Expression, eyelids and
 * mouth share the targets of the face part, which is why several tests also check that one leaves
 * the others as they should be.
 */
#include "game/stage/CSingerFace.h"

#include <gtest/gtest.h>

#include "engine/sg/igGroup.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igMorphSequence.h"
#include "game/app/RandomRange.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace stage {
namespace {

using Gap::Sg::igGroup;
using Gap::Sg::igMorphInstance2;
using F = CSingerFace;

// The blink timing in the last test is worked out for this step of 1/30 s.
constexpr float kFrame = 1.0f / 30.0f;

// Always the same value: 0xffffffff gives the largest rate of 1.99.
struct FixedRandom final : ui::IRandomSource {
  // Not constant, so that a test can change the rate midway; 0 gives a rate at which no automatic
  // blink comes.
  uint32_t value = 0xffffffffu;
  uint32_t Next() override { return value; }
};

// The name is what BindPart searches for, and the target count is the number of weights the part
// has.
struct PartShape {
  const char* name;
  int targets;
};
// The position of a row is the part's index: BindAll binds row n as part n, so the rows must keep
// the order of the part constants. The face's 17 targets are eight for expressions, one for the
// eyelids and eight for the mouth.
constexpr PartShape kParts[F::kPartCount] = {{"LhandShape", 8}, {"RhandShape", 8}, {"faceShape", 17},
                                             {"LeyeShape", 4},  {"ReyeShape", 4},  {"mayuShape", 6}};

// A body-and-head graph holding the six morph parts, each nested one group
// deep so that the search has to descend.
class SingerFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    // adopt takes over the reference from the pool, so the root needs no release here, unlike the
    // children below.
    root.adopt(igGroup::instantiateFromPool(nullptr));
    for (const PartShape& part : kParts) {
      igGroup* holder = igGroup::instantiateFromPool(nullptr);
      igMorphInstance2* morph = igMorphInstance2::instantiateFromPool(nullptr);
      morph->setName(part.name);
      morph->setCoefficientCount(part.targets);
      // Starts at 0.5 and not at 0, so that the zeros seen after binding prove that BindPart
      // cleared the weights.
      for (int i = 0; i < part.targets; ++i) morph->setCoefficient(i, 0.5f);
      holder->appendChild(morph);
      root->appendChild(holder);
      // The parents hold both nodes now; these calls give up the references from creation.
      morph->release();
      holder->release();
    }
  }

  // Binding also zeroes the weights, so a test that calls this first starts from a blank face.
  void BindAll() {
    for (int32_t n = 0; n < F::kPartCount; ++n) ASSERT_TRUE(face.BindPart(n, kParts[n].name, root)) << n;
  }
  float Face(int32_t t) const { return face.GetPartWeight(F::kFace, t); }
  float Lids() const { return Face(F::kEyelidTarget); }

  Gap::Core::igSmartPointer<igGroup> root;
  CSingerFace face;
};

TEST_F(SingerFaceTest, PartsBindByNameWithTheirSequenceOffAndEveryWeightZero) {
  auto* face2 = static_cast<igMorphInstance2*>(
      Gap::Sg::igNode::findNamedNode(root, "faceShape", igMorphInstance2::getClassMeta()));
  auto* sequence = Gap::Sg::igMorphSequence::instantiateFromPool(nullptr);
  // A sequence is set before binding, so that the null found afterwards shows that BindPart
  // removed it.
  face2->setMorphSequence(sequence, true);
  sequence->release();

  BindAll();
  for (int32_t n = 0; n < F::kPartCount; ++n) {
    ASSERT_NE(face.GetPart(n), nullptr);
    for (int t = 0; t < kParts[n].targets; ++t) EXPECT_EQ(face.GetPartWeight(n, t), 0.0f) << n << "/" << t;
  }
  EXPECT_EQ(face.GetPart(F::kFace), face2);
  EXPECT_EQ(face2->_morphSequence, nullptr) << "only the game drives the weights";

  // A name that is absent empties the part; indices outside 0..5 fail.
  EXPECT_FALSE(face.BindPart(F::kFace, "noShape", root));
  EXPECT_EQ(face.GetPart(F::kFace), nullptr);
  EXPECT_FALSE(face.BindPart(6, "faceShape", root));
  EXPECT_FALSE(face.BindPart(-1, "faceShape", root));
  // A null root is refused like a bad index.
  EXPECT_FALSE(face.BindPart(F::kFace, "faceShape", nullptr));
  // An index out of range reads as an empty part.
  EXPECT_EQ(face.GetPart(6), nullptr);
}

TEST_F(SingerFaceTest, PartWeightsAreSetClearedAndBoundedByTheTargets) {
  EXPECT_FALSE(face.SetPartWeight(F::kBrows, 0, 1.0f)) << "not bound";
  BindAll();
  EXPECT_TRUE(face.SetPartWeight(F::kBrows, 5, 0.75f));
  EXPECT_EQ(face.GetPartWeight(F::kBrows, 5), 0.75f);
  // The result tells whether the part is bound, not whether a weight was written. The brows have
  // targets 0 to 5, so 6 returns true, changes nothing and reads back as 0.
  EXPECT_TRUE(face.SetPartWeight(F::kBrows, 6, 0.25f)) << "past the targets: ignored";
  EXPECT_EQ(face.GetPartWeight(F::kBrows, 6), 0.0f);
  face.SetPartWeight(F::kBrows, 0, 0.5f);
  // Target -1 clears the whole part and ignores the weight passed: the 0.75 on target 5 and the
  // 0.5 on target 0 both go, and no 0.9 appears.
  EXPECT_TRUE(face.SetPartWeight(F::kBrows, -1, 0.9f));
  for (int t = 0; t < 6; ++t) EXPECT_EQ(face.GetPartWeight(F::kBrows, t), 0.0f) << t;
}

TEST(SingerFaceRulesTest, AutomaticBlinkingIsAllowedForEveryExpressionButFour) {
  // The range runs past both ends of the presets, 0 to 21, to check that numbers outside them are
  // not allowed either.
  for (int32_t e = -2; e <= 23; ++e) {
    const bool allowed = e >= 0 && e <= 21 && e != 1 && e != 2 && e != 4 && e != 14;
    EXPECT_EQ(CSingerFace::AutoBlinkAllowed(e), allowed) << e;
  }
}

TEST_F(SingerFaceTest, ExpressionPresetsWriteFaceLidsAndBrows) {
  // Rows of the preset tables; `lids` is the eyelid weight after the call:
  // the expression's own for 9 and 12, 0 for the others (the stopped blink).
  const struct {
    int32_t e;
    float face[8];
    float lids;
    float brows[6];
  } kCases[] = {
      {0, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {1, 0, 0, 0, 0, 0}},
      {5, {0, 0, 0, 0, 0, 1, 0, 0}, 0, {0, 0, 1, 0, 0, 0}},
      {6, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 0}},
      {7, {0, 0.086f, 0, 0.344f, 0, 0.28f, 0, 0}, 0, {0.484f, 0.226f, 0.097f, 0, 0, 0}},
      {9, {0, 0, 0, 0.591f, 0, 0.763f, 0, 0}, 0.226f, {0, 0, 0, 0, 0, 0}},
      {12, {0.237f, 0.172f, 0, 1, 0, 0, 0, 0}, 0.043f, {0.204f, 0.419f, 0, 0, 0, 0}},
      {14, {0, 0, 0, 0, 0, 0, 0, 1}, 0, {0, 0, 0, 0, 0, 0}},
      {16, {0.57f, 0.086f, 0, 0, 0, 0, 0, 0}, 0, {0.602f, 0.258f, 0.366f, 0, 0, 0}},
      {20, {0.43f, 0, 0, 0.23f, 0, 0, 0, 0}, 0, {0, 0, 1, 0, 0, 0.1f}},
  };
  BindAll();
  for (const auto& c : kCases) {
    // All rows use the same face, so a row's zeros also check that the preset before it was
    // cleared: preset 5 leaves target 5 at 1 and preset 6 expects it at 0.
    face.SetExpression(c.e);
    EXPECT_EQ(face.GetExpression(), c.e);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Face(i), c.face[i]) << "preset " << c.e << " face " << i;
    EXPECT_FLOAT_EQ(Lids(), c.lids) << "preset " << c.e;
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(face.GetPartWeight(F::kBrows, i), c.brows[i]) << c.e << " brow " << i;
    // Among these rows only 14 forbids automatic blinking. The row after it, 16, shows that the
    // next allowed expression turns it on again.
    EXPECT_EQ(face.GetAutoBlink(), CSingerFace::AutoBlinkAllowed(c.e)) << c.e;
  }
  // 21 clears expressions and brows; its preset leaves the lids, but the
  // stopped blink then opens them.
  face.SetExpression(9);
  face.SetExpression(21);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Face(i), 0.0f) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(face.GetPartWeight(F::kBrows, i), 0.0f) << i;
  EXPECT_EQ(Lids(), 0.0f);
}

TEST_F(SingerFaceTest, ExpressionsOutsideThePresetsOrWithoutTheirPartsDoNothing) {
  BindAll();
  // Preset 3 raises face target 3 to 1, which the refused numbers below must leave in place.
  face.SetExpression(3);
  for (int32_t e : {-1, 22, 1000}) {
    face.SetExpression(e);
    EXPECT_EQ(face.GetExpression(), 3) << e;
    EXPECT_EQ(Face(3), 1.0f) << e;
  }
  CSingerFace bare;
  ASSERT_TRUE(bare.BindPart(F::kFace, "faceShape", root));
  bare.SetExpression(3);
  // 21 is the expression of a face that has none set yet, so it shows that the call was dropped as
  // a whole and not only its brows.
  EXPECT_EQ(bare.GetExpression(), 21) << "needs the brows too";
}

TEST_F(SingerFaceTest, AnExpressionChangeStopsABlinkAndTheSameExpressionDoesNot) {
  BindAll();
  face.SetExpression(0);
  face.Blink(F::kBlinkClose, 1.0f);
  face.SetExpression(0);
  EXPECT_TRUE(face.IsBlinking()) << "the current expression changes nothing";
  // An update writes the weights before it advances the timer. This one writes 0 and moves the
  // timer to 0.5 s of 1 s; the next, with no time passing, writes the 0.5.
  face.UpdateBlink(0.5f);
  face.UpdateBlink(0.0f);
  EXPECT_FLOAT_EQ(Lids(), 0.5f);
  face.SetExpression(12);
  EXPECT_FALSE(face.IsBlinking());
  EXPECT_TRUE(face.AreEyesOpen());
  EXPECT_FLOAT_EQ(Lids(), 0.043f) << "12 keeps its own lids";
  EXPECT_TRUE(face.GetAutoBlink());
  face.SetExpression(2);
  EXPECT_FALSE(face.GetAutoBlink()) << "2 blinks only when told";
  // The request is refused and returns false as long as the current expression forbids automatic
  // blinking.
  EXPECT_FALSE(face.SetAutoBlink(true));
  face.SetExpression(8);
  EXPECT_TRUE(face.GetAutoBlink());
}

TEST_F(SingerFaceTest, BlinkHalvesMoveTheLidsAgainstTheExpression) {
  BindAll();
  // Expression 7 raises three face targets, 1, 3 and 5, so the fade can be checked on several
  // weights at once.
  face.SetExpression(7);
  const float row7[8] = {0, 0.086f, 0, 0.344f, 0, 0.28f, 0, 0};
  // Closing half of 0.2 s: f = timer / duration, the timer grows after the
  // weights are written.
  face.Blink(F::kBlinkClose, 0.2f);
  EXPECT_FALSE(face.GetAutoBlink()) << "a scripted blink stops automatic blinking";
  const struct {
    float dt;
    float f;  // fraction written by this update
    bool blinking;
  } kClosing[] = {{0.05f, 0.0f, true}, {0.05f, 0.25f, true}, {0.1f, 0.5f, true}, {0.05f, 1.0f, false}};
  for (const auto& c : kClosing) {
    face.UpdateBlink(c.dt);
    EXPECT_FLOAT_EQ(Lids(), c.f);
    // The expression fades out as the lids close, so the two do not add up: at a fraction of 0.25,
    // target 3 stands at 0.75 x 0.344 = 0.258.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Face(i), (1.0f - c.f) * row7[i]) << c.f << " face " << i;
    EXPECT_EQ(face.IsBlinking(), c.blinking) << c.f;
  }
  EXPECT_FALSE(face.AreEyesOpen()) << "the next half opens them";
  // Closed eyes stay closed: no automatic blink opens them.
  FixedRandom rng;
  // 300 frames are 10 s; at this rate an automatic blink would start at the 76th frame if it were
  // still on.
  for (int i = 0; i < 300; ++i) face.Update(kFrame, rng);
  EXPECT_FLOAT_EQ(Lids(), 1.0f);

  // Mode 0 opens now; a duration of 0 ends the half in its first update.
  face.Blink(F::kBlinkKeep, 0.0f);
  face.UpdateBlink(kFrame);
  EXPECT_FLOAT_EQ(Lids(), 0.0f);
  EXPECT_FLOAT_EQ(Face(3), 0.344f);
  EXPECT_TRUE(face.AreEyesOpen());
  EXPECT_FALSE(face.IsBlinking());

  // Mode 2 opens from closed, halfway after half the duration.
  face.Blink(F::kBlinkOpen, 0.1f);
  // The eyes are open already, yet the opening half starts from closed: this update writes 1 and
  // moves the timer to 0.05 s, and the next writes 1 - 0.05 / 0.1 = 0.5.
  face.UpdateBlink(0.05f);
  face.UpdateBlink(kFrame);
  EXPECT_FLOAT_EQ(Lids(), 0.5f);
}

TEST_F(SingerFaceTest, ANegativeBlinkOpensTheEyesAtOnceAndResumesAutomaticBlinking) {
  BindAll();
  // Each case closes the eyes fully first; 9 and 12 leave the lids as they
  // are when the blink stops.
  const struct {
    int32_t e;
    float lids;
    bool autoBlink;
  } kCases[] = {{21, 0.0f, true}, {9, 1.0f, true}, {4, 0.0f, false}, {16, 0.0f, true}};
  for (const auto& c : kCases) {
    face.SetExpression(c.e);
    // With a duration of 0 the single update below closes the eyes completely, whatever the
    // expression.
    face.Blink(F::kBlinkClose, 0.0f);
    face.UpdateBlink(kFrame);
    EXPECT_FLOAT_EQ(Lids(), 1.0f) << c.e;
    // A negative duration acts inside the call, with no update needed. Automatic blinking comes
    // back only where the expression allows it, so it stays off for 4.
    face.Blink(F::kBlinkKeep, -1.0f);
    EXPECT_FLOAT_EQ(Lids(), c.lids) << c.e;
    EXPECT_TRUE(face.AreEyesOpen());
    EXPECT_FALSE(face.IsBlinking());
    EXPECT_EQ(face.GetAutoBlink(), c.autoBlink) << c.e;
  }
  // Without a face part a blink only clears the flag.
  CSingerFace bare;
  bare.Blink(F::kBlinkClose, 1.0f);
  EXPECT_FALSE(bare.IsBlinking());
}

TEST_F(SingerFaceTest, MouthShapesCrossFadeFromTheirStartWeights) {
  BindAll();
  face.SetMouthShape(2, 0.0f);
  face.UpdateMouth(kFrame);
  EXPECT_EQ(Face(F::kMouthTarget + 2), 1.0f) << "a time of 0 applies at the next update";
  EXPECT_FALSE(face.IsMouthTweening());
  // Shape 2 does not use this target. The weight shows that a fade starts from whatever the mouth
  // targets hold and not from the old shape's own values.
  face.SetPartWeight(F::kFace, F::kMouthTarget + 5, 0.4f);

  // From shape 2 (plus a stray 0.4 on 5) to shape 6 over 1 s.
  face.SetMouthShape(6, 1.0f);
  // The mouth advances its time before it writes, unlike the blink, so the first step of 0.25 s
  // already shows a quarter. The stray weight falls with the rest: 0.4 x 0.75 = 0.3, then 0.4 x
  // 0.25 = 0.1. The last step reaches 1.25 s and stops at the full shape.
  const struct {
    float dt;
    float m2, m5, m6;
    bool tweening;
  } kSteps[] = {{0.25f, 0.75f, 0.3f, 0.25f, true}, {0.5f, 0.25f, 0.1f, 0.75f, true}, {0.5f, 0.0f, 0.0f, 1.0f, false}};
  for (const auto& s : kSteps) {
    face.UpdateMouth(s.dt);
    EXPECT_FLOAT_EQ(Face(F::kMouthTarget + 2), s.m2);
    EXPECT_FLOAT_EQ(Face(F::kMouthTarget + 5), s.m5);
    EXPECT_FLOAT_EQ(Face(F::kMouthTarget + 6), s.m6);
    EXPECT_EQ(face.IsMouthTweening(), s.tweening);
  }
  // The current shape does not restart; shapes outside 0..8 are refused.
  face.SetMouthShape(6, 1.0f);
  EXPECT_FALSE(face.IsMouthTweening());
  for (int32_t shape : {-1, 9, 100}) {
    face.SetMouthShape(shape, 0.0f);
    EXPECT_EQ(face.GetMouthShape(), 6) << shape;
  }
  // 8 closes the mouth.
  face.SetMouthShape(8, 0.5f);
  face.UpdateMouth(0.25f);
  EXPECT_FLOAT_EQ(Face(F::kMouthTarget + 6), 0.5f);
  face.UpdateMouth(0.25f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Face(F::kMouthTarget + i), 0.0f) << i;
  EXPECT_EQ(Lids(), 0.0f) << "the mouth leaves the lids alone";
}

TEST_F(SingerFaceTest, EyeShapesRaiseTheirTargetsOnBothEyes) {
  // Shapes 0 to 3 raise one target each, 4 to 7 pair one of targets 0 and 1 with one of 2 and 3,
  // and 8 raises none.
  const struct {
    int32_t shape;
    float raised[4];
  } kShapes[] = {{0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 0, 1, 0}}, {3, {0, 0, 0, 1}}, {4, {1, 0, 1, 0}},
                 {5, {1, 0, 0, 1}}, {6, {0, 1, 1, 0}}, {7, {0, 1, 0, 1}}, {8, {0, 0, 0, 0}}};
  BindAll();
  for (const auto& c : kShapes) {
    // The last argument is the weight a raised target gets, so each expected value is 0.8 or 0.
    face.SetEyeShape(c.shape, 0.0f, 0.8f);
    face.UpdateEyeShape(kFrame);
    EXPECT_EQ(face.GetEyeShape(), c.shape);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(face.GetPartWeight(F::kLeftEye, i), 0.8f * c.raised[i]) << c.shape << " target " << i;
      EXPECT_FLOAT_EQ(face.GetPartWeight(F::kRightEye, i), 0.8f * c.raised[i]) << c.shape << " target " << i;
    }
  }
  // A timed change from 4 (0 and 2 at 1.0) to 7 (1 and 3 at 0.5), halfway.
  face.SetEyeShape(4, 0.0f, 1.0f);
  face.UpdateEyeShape(kFrame);
  face.SetEyeShape(7, 2.0f, 0.5f);
  face.UpdateEyeShape(1.0f);
  // After 1 s of 2, targets 0 and 2 have gone from 1 halfway to 0, and targets 1 and 3 from 0
  // halfway to 0.5.
  const float halfway[4] = {0.5f, 0.25f, 0.5f, 0.25f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(face.GetPartWeight(F::kRightEye, i), halfway[i]) << i;
  EXPECT_TRUE(face.IsEyeTweening());
  // Neither the new weight nor the new time is taken, and the change under way goes on: it ends
  // only with the further second stepped below.
  face.SetEyeShape(7, 0.0f, 1.0f);
  EXPECT_EQ(face.GetEyeWeight(), 0.5f) << "the current shape changes nothing";
  face.SetEyeShape(9, 0.0f, 1.0f);
  face.SetEyeShape(-1, 0.0f, 1.0f);
  EXPECT_EQ(face.GetEyeShape(), 7);
  face.UpdateEyeShape(1.0f);
  EXPECT_FALSE(face.IsEyeTweening());
  EXPECT_FLOAT_EQ(face.GetPartWeight(F::kLeftEye, 3), 0.5f);

  // Without the left eye nothing happens.
  CSingerFace bare;
  ASSERT_TRUE(bare.BindPart(F::kRightEye, "ReyeShape", root));
  bare.SetEyeShape(1, 0.0f, 1.0f);
  // 8 is the shape of a face that has none set yet, so the call was dropped although the right eye
  // is bound.
  EXPECT_EQ(bare.GetEyeShape(), 8);
}

TEST_F(SingerFaceTest, HandShapesAreImmediateAndOnlyForTheTwoHands) {
  BindAll();
  face.SelectPartShape(F::kRightHand, 3);
  // No update is called in this test: a hand shape takes effect inside the call.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(face.GetPartWeight(F::kRightHand, t), t == 3 ? 1.0f : 0.0f) << t;
  // A weight the shape would not leave there; it survives the next call only if choosing the
  // current shape writes nothing.
  face.SetPartWeight(F::kRightHand, 0, 0.5f);
  face.SelectPartShape(F::kRightHand, 3);
  EXPECT_EQ(face.GetPartWeight(F::kRightHand, 0), 0.5f) << "the current shape changes nothing";
  face.SelectPartShape(F::kRightHand, 8);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(face.GetPartWeight(F::kRightHand, t), 0.0f) << t;
  // GetHandShape counts the hands, 0 for the left and 1 for the right, while SelectPartShape takes
  // the index of the part.
  EXPECT_EQ(face.GetHandShape(1), 8);
  face.SelectPartShape(F::kFace, 1);
  EXPECT_EQ(Face(1), 0.0f) << "not a hand";
  EXPECT_EQ(face.GetHandShape(0), 8);
}

TEST_F(SingerFaceTest, AnAnimatedResetGivesTheNeutralFace) {
  BindAll();
  face.SetExpression(16);
  face.SetMouthShape(3, 0.0f);
  face.SetEyeShape(5, 0.0f, 1.0f);
  FixedRandom rng;
  // Writes the mouth and eye weights set up above, so that the reset has raised targets to clear.
  face.Update(kFrame, rng);
  face.Blink(F::kBlinkClose, 1.0f);
  face.ResetFace(true);

  EXPECT_EQ(face.GetExpression(), 21);
  EXPECT_EQ(face.GetMouthShape(), 8);
  EXPECT_EQ(face.GetEyeShape(), 8);
  // The animated reset puts both hands in shape 2, not in 8, the shape without a raised target.
  EXPECT_EQ(face.GetHandShape(0), 2);
  EXPECT_EQ(face.GetHandShape(1), 2);
  EXPECT_FALSE(face.IsBlinking());
  EXPECT_FALSE(face.IsMouthTweening());
  EXPECT_FALSE(face.IsEyeTweening());
  EXPECT_TRUE(face.GetAutoBlink());
  for (int t = 0; t < 17; ++t) EXPECT_EQ(Face(t), 0.0f) << t;
  for (int t = 0; t < 4; ++t) EXPECT_EQ(face.GetPartWeight(F::kLeftEye, t), 0.0f) << t;
  for (int t = 0; t < 6; ++t) EXPECT_EQ(face.GetPartWeight(F::kBrows, t), 0.0f) << t;
  EXPECT_EQ(face.GetPartWeight(F::kLeftHand, 2), 1.0f);

  // Not animated: the fields go back, the weights stay; Release drops the
  // parts as well.
  face.SetMouthShape(1, 0.0f);
  face.UpdateMouth(kFrame);
  // This reset changes only the fields, so they no longer match the weights: the mouth shape reads
  // 8 while the target of shape 1 is still at 1.
  face.ResetFace(false);
  EXPECT_EQ(face.GetMouthShape(), 8);
  EXPECT_EQ(face.GetHandShape(0), 8);
  EXPECT_EQ(Face(F::kMouthTarget + 1), 1.0f);
  face.Release();
  for (int32_t n = 0; n < F::kPartCount; ++n) EXPECT_EQ(face.GetPart(n), nullptr) << n;
  EXPECT_EQ(face.GetEyeWeight(), 1.0f);
}

TEST_F(SingerFaceTest, AutomaticBlinksCloseAndOpenInTwoShortHalves) {
  BindAll();
  face.ResetFace(true);
  FixedRandom rng;  // rate 1.99: the accumulator grows by dt x 1.99
  int frame = 0;
  float lids[200] = {};
  int firstClosing = -1;
  for (; frame < 200; ++frame) {
    // Read before the update, so that the frame in which a blink starts shows as a change from
    // false to true.
    const bool before = face.IsBlinking();
    face.Update(kFrame, rng);
    lids[frame] = Lids();
    if (!before && face.IsBlinking() && firstClosing < 0) firstClosing = frame;
    EXPECT_TRUE(face.GetAutoBlink()) << "on throughout, frame " << frame;
  }
  // 5 / (1.99 / 30) = 75.4: the 76th frame starts the blink.
  EXPECT_EQ(firstClosing, 75);
  // Closing over 0.05 s at 1/30 s frames: 0, 2/3, then closed; the opening
  // half starts in the frame the eyes closed: 1, 1/3, then open.
  const float kExpected[] = {0.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f / 3.0f, 0.0f, 0.0f};
  // In the third frame the timer is at 2/30 s, which over 0.05 s would be 4/3 and is held at 1.
  // The second 1.0 is the first write of the opening half, made before its timer has moved.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(lids[firstClosing + i], kExpected[i], 1e-5f) << "frame +" << i;
  EXPECT_EQ(lids[firstClosing - 1], 0.0f);

  // A rate of 0 never blinks; an expression without blinking neither.
  CSingerFace still;
  // The face part alone is enough here, since the eyelids are one of its targets.
  ASSERT_TRUE(still.BindPart(F::kFace, "faceShape", root));
  rng.value = 0;
  // 500 frames are far more than the 76 needed at the largest rate. With a rate of 0 each frame
  // adds nothing, so the timer stays at exactly 0.
  for (int i = 0; i < 500; ++i) still.Update(kFrame, rng);
  EXPECT_EQ(still.GetBlinkTimer(), 0.0f);
  EXPECT_FALSE(still.IsBlinking());
}

}  // namespace
}  // namespace stage
