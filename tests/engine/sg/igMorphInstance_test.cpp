/*
 * Checks how a morph node carries weights from its coefficient list to the geometry attribute,
 * along with the defaults of the morph classes and the named sequences of the info object. Weights
 * are set by hand or evaluated from an attached sequence during update; either way the ones that
 * are not near 0 are packed, in order, into the attribute's targets. The node remembers the
 * weights it last passed on, and without a sequence it marks the attribute dirty only when they
 * differ. The coefficient count has to be set before the weights, since changing it clears them
 * and an index outside the list is ignored.
 */
#include "engine/sg/igMorphInstance.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igMorphSequence.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// Fills the remembered list so that a weight in normal use differs from it, which makes the next
// update pass the weights on.
constexpr float kLargest = std::numeric_limits<float>::max();

// Does no range check: i must be below the list's count.
float at(Core::igFloatList* list, int i) { return static_cast<float*>(list->getData())[i]; }

TEST(igMorphInstanceTest, NewMorphNodesAndInfosStartFromTheirDefaults) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(instance->_coefficientList, nullptr);
  ASSERT_NE(instance->_oldCoefficientList, nullptr);
  EXPECT_EQ(instance->getCoefficientCount(), 0);
  EXPECT_EQ(instance->_morphSequence, nullptr);
  EXPECT_EQ(instance->_morphGeometry, nullptr);
  EXPECT_TRUE(instance->_trigger);
  EXPECT_FALSE(instance->canApplyTransform());
  EXPECT_TRUE(instance->isSpecialGroup());
  instance->release();

  auto* old = createByName<igMorphInstance>("igMorphInstance");
  ASSERT_NE(old, nullptr);
  EXPECT_NE(old->_dirty, nullptr);
  EXPECT_NE(old->_dirtyNormal, nullptr);
  // The older node gets its coefficient list from setBase, which sizes it by the base's targets.
  EXPECT_EQ(old->_coef, nullptr);
  EXPECT_EQ(old->_base, nullptr);
  EXPECT_TRUE(old->isSpecialGroup());
  old->release();

  auto* info = createByName<igMorphInstance2Info>("igMorphInstance2Info");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->_morphInstance2List, nullptr);
  ASSERT_NE(info->_morphSequenceStringMap, nullptr);
  EXPECT_EQ(info->getMorphSequenceCount(), 0);
  info->release();

  auto* list = createByName<Core::igObjectList>("igMorphInstance2List");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->getElementMeta()->getName(), "igMorphInstance2");
  list->release();
}

TEST(igMorphInstanceTest, CoefficientsAreCountedSetAndResetWithinTheirList) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  instance->setCoefficientCount(3);
  ASSERT_EQ(instance->getCoefficientCount(), 3);
  ASSERT_EQ(instance->_oldCoefficientList->getCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(at(instance->_coefficientList, i), 0.0f);
    EXPECT_EQ(at(instance->_oldCoefficientList, i), kLargest);
  }
  const struct {
    int index;
    float value;
    float read;  // what getCoefficient(index) answers afterwards
  } kCases[] = {{0, 0.5f, 0.5f}, {2, 1.0f, 1.0f}, {3, 7.0f, 0.0f}, {-1, 7.0f, 0.0f}};
  for (const auto& c : kCases) {
    // Indices 3 and -1 lie outside the three coefficients: the write is ignored and the read
    // answers 0, not 7.
    instance->setCoefficient(c.index, c.value);
    EXPECT_EQ(instance->getCoefficient(c.index), c.read) << c.index;
  }
  // A negative count is refused and the length stays 3, while a valid new count starts the list
  // again from 0: coefficient 0 held 0.5 before.
  instance->setCoefficientCount(-1);
  EXPECT_EQ(instance->getCoefficientCount(), 3);
  instance->setCoefficientCount(2);
  EXPECT_EQ(instance->getCoefficientCount(), 2);
  EXPECT_EQ(instance->getCoefficient(0), 0.0f);

  // The coefficients that are not 0 become the attribute's targets, in
  // order, and are remembered.
  auto* geometry = createByName<Attrs::igMorphedGeometryAttr2>("igMorphedGeometryAttr2");
  // No reference is added here: the instance takes over the one from createByName, so the test
  // doesn't release the geometry.
  instance->_morphGeometry = geometry;
  instance->setCoefficient(1, 0.25f);
  instance->updateMorphGeometry();
  // Coefficient 0 is 0 and is passed over, so coefficient 1 lands in target 0.
  EXPECT_EQ(geometry->getCoefficient(0), 0.25f);
  EXPECT_EQ(geometry->_targetCount, 1);
  EXPECT_TRUE(geometry->_isDirty);
  EXPECT_EQ(at(instance->_oldCoefficientList, 1), 0.25f);
  instance->release();
}

TEST(igMorphInstanceTest, UpToFifteenCoefficientsBecomeTargetsAndOnlyChangesMarkTheAttribute) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  auto* geometry = createByName<Attrs::igMorphedGeometryAttr2>("igMorphedGeometryAttr2");
  instance->_morphGeometry = geometry;
  instance->setCoefficientCount(18);
  // Coefficient 0 stays 0 and 1 is below 5e-7; 2 to 17 are 16 weights.
  instance->setCoefficient(1, 4e-7f);
  for (int j = 2; j < 18; ++j) instance->setCoefficient(j, 0.01f * static_cast<float>(j));
  instance->updateMorphGeometry();
  // Coefficients 2 to 16 fill the 15 targets, so target k holds coefficient k + 2; the sixteenth
  // weight, 0.17, has no place left.
  EXPECT_EQ(geometry->_targetCount, 15) << "coefficient 17 is dropped";
  for (int k = 0; k < 15; ++k) EXPECT_FLOAT_EQ(geometry->getCoefficient(k), 0.01f * static_cast<float>(k + 2));
  EXPECT_TRUE(geometry->_isDirty);
  geometry->_isDirty = false;
  instance->updateMorphGeometry();
  EXPECT_FALSE(geometry->_isDirty) << "nothing changed";
  instance->setCoefficient(3, 0.0f);
  instance->updateMorphGeometry();
  EXPECT_TRUE(geometry->_isDirty);
  // Coefficient 3 leaves and 17 moves in, so the count stays 15: the targets are now 2, 4, 5 and
  // so on up to 17.
  EXPECT_EQ(geometry->_targetCount, 15);
  EXPECT_FLOAT_EQ(geometry->getCoefficient(1), 0.04f) << "the targets close up";
  instance->release();
}

TEST(igMorphInstanceTest, ASequenceDrivesTheCoefficientsFromTheFirstUpdatesTime) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  auto* geometry = createByName<Attrs::igMorphedGeometryAttr2>("igMorphedGeometryAttr2");
  instance->_morphGeometry = geometry;
  instance->setCoefficientCount(2);
  auto* sequence = createByName<igMorphSequence>("igMorphSequence");
  sequence->_animationDuration = 100;
  sequence->_keyCount = 2;
  sequence->_timeList->setCount(2, 4);
  static_cast<uint32_t*>(sequence->_timeList->getData())[1] = 100;
  auto* track = createByName<igMorphSequenceData>("igMorphSequenceData");
  track->_dataList->setCount(2, 4);
  static_cast<float*>(track->_dataList->getData())[0] = 0.0f;
  static_cast<float*>(track->_dataList->getData())[1] = 1.0f;
  sequence->_coefList->append(track);
  track->release();
  // Passing true asks the first update to take its own time as the start, so the sequence begins
  // at 0 however late that update comes.
  instance->setMorphSequence(sequence, true);
  const int64_t start = int64_t{1000} << 18;
  instance->update(start);
  EXPECT_EQ(instance->_timeOffset, start);
  EXPECT_FALSE(instance->_initTimeOffset);
  EXPECT_EQ(instance->getCoefficient(0), 0.0f);
  EXPECT_EQ(geometry->_targetCount, 0);
  geometry->_isDirty = false;
  // 25 of the 100 units between the keys have passed, so the weight is 0 + 1 x 25 / 100 = 0.25.
  // The shift turns units of 2^18 ns into nanoseconds.
  instance->update(start + (int64_t{25} << 18));
  EXPECT_FLOAT_EQ(instance->getCoefficient(0), 0.25f);
  EXPECT_EQ(geometry->_targetCount, 1);
  EXPECT_TRUE(geometry->_isDirty);
  geometry->_isDirty = false;
  instance->update(start + (int64_t{25} << 18));
  EXPECT_TRUE(geometry->_isDirty) << "a sequence marks every update";
  sequence->release();
  instance->release();
}

TEST(igMorphInstanceTest, AReadInstanceWillPassEveryCoefficientOnItsFirstUpdate) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  instance->setCoefficientCount(3);
  for (int i = 0; i < 3; ++i) instance->setCoefficient(i, 0.1f * i);
  // Emptied so that the remembered values can't come from the written object; reading has to
  // rebuild them at the length of the coefficient list.
  instance->_oldCoefficientList->setCount(0, 4);
  for (const bool swap : {false, true}) {
    igSgRoundTrip trip(instance, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igMorphInstance2>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCoefficientCount(), 3);
    // Exact comparison works because doubling 0.1f changes only its exponent and gives 0.2f.
    EXPECT_EQ(read->getCoefficient(2), 0.2f);
    ASSERT_EQ(read->_oldCoefficientList->getCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(read->_oldCoefficientList, i), kLargest);
    EXPECT_FALSE(read->canApplyTransform());
  }
  instance->release();
}

TEST(igMorphInstanceTest, SettingASequenceKeepsOrClearsTheTimeOffset) {
  startSgCore();
  auto* instance = createByName<igMorphInstance2>("igMorphInstance2");
  auto* sequence = createByName<igMorphSequence>("igMorphSequence");
  instance->_timeOffset = 5;
  // Passing true leaves the offset alone until an update replaces it; false sets it to 0 at once.
  instance->setMorphSequence(sequence, true);
  EXPECT_EQ(instance->_morphSequence, sequence);
  EXPECT_TRUE(instance->_initTimeOffset);
  EXPECT_EQ(instance->_timeOffset, 5);
  instance->setMorphSequence(sequence, false);
  EXPECT_FALSE(instance->_initTimeOffset);
  EXPECT_EQ(instance->_timeOffset, 0);
  // One reference is the test's and one the instance's; setting the same sequence twice must not
  // add a third.
  EXPECT_EQ(sequence->getRefCount(), 2);
  instance->setMorphSequence(nullptr, false);
  EXPECT_EQ(sequence->getRefCount(), 1);

  auto* info = createByName<igMorphInstance2Info>("igMorphInstance2Info");
  info->addMorphSequence("smile", sequence);
  EXPECT_EQ(info->getMorphSequenceCount(), 1);
  EXPECT_EQ(info->findMorphSequence("smile"), sequence);
  EXPECT_EQ(info->findMorphSequence("frown"), nullptr);
  EXPECT_EQ(info->getMorphSequence(0), sequence);
  EXPECT_EQ(info->getMorphSequence(1), nullptr);
  info->release();
  sequence->release();
  instance->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
