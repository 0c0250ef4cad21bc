#include "engine/sg/igTransformSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using Sg::igTransformSequence1_5;

template <class T>
std::vector<T> valuesOf(Core::igDataList* list) {
  if (!list) return {};
  const T* data = static_cast<const T*>(list->getData());
  return std::vector<T>(data, data + list->getCount());
}

template <class T>
void append(Core::igDataList* list, std::initializer_list<T> values) {
  for (const T& value : values) list->appendArraySized(1, &value, sizeof value);
}

TEST(igTransformSequenceTest, TheAbstractSequenceIsCreatedAsTheNanosecondSequenceWithItsDefaults) {
  Sg::testing::startSgCore();
  EXPECT_EQ(Sg::testing::createByName("igTransformSource"), nullptr);
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->getMeta(), igTransformSequence1_5::_Meta);
  EXPECT_EQ(sequence->_drivenChannels, 11);
  EXPECT_EQ(std::vector<int>(sequence->_interpolationMethod, sequence->_interpolationMethod + 3),
            (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(sequence->_animationDuration, -1);
  EXPECT_EQ(sequence->_startTime, -1.0);
  EXPECT_EQ(sequence->_lastTime, 1);
  EXPECT_EQ(sequence->_timeList, nullptr) << "the seconds list is not made for the nanosecond sequence";
  EXPECT_NE(sequence->_timeListLong, nullptr);
  EXPECT_NE(sequence->_xlateList, nullptr);
  EXPECT_NE(sequence->_quatList, nullptr);
  EXPECT_NE(sequence->_scaleList, nullptr);
  EXPECT_EQ(sequence->_compressedDataObject, nullptr);
  sequence->release();
}

TEST(igTransformSequenceTest, AMissingDurationBecomesTheSpanOfTheKeysAfterReading) {
  Sg::testing::startSgCore();
  const struct {
    std::vector<int64_t> keys;
    int64_t duration;
    int64_t expected;
  } kCases[] = {
      {{500000000, 2000000000}, -1, 1500000000},
      {{}, -1, 0},
      {{500000000, 2000000000}, 7, 7},  // a stored duration stands
  };
  for (const auto& c : kCases) {
    auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
    for (int64_t key : c.keys) sequence->_timeListLong->appendArraySized(1, &key, sizeof key);
    sequence->_animationDuration = c.duration;
    for (bool swap : {false, true}) {
      Sg::testing::igSgRoundTrip trip(sequence, swap);
      auto* read = trip.get<igTransformSequence1_5>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->_animationDuration, c.expected);
      EXPECT_EQ(valuesOf<int64_t>(read->_timeListLong), c.keys);
    }
    sequence->release();
  }
}

TEST(igTransformSequenceTest, OldRecordsMoveTheirSecondTimesToNanosecondsAndClampWhatNoLongHolds) {
  Sg::testing::startSgCore();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double startTime;
    int64_t offset;
  } kStarts[] = {{2.0, 2000000000}, {0.0, 0}, {kNaN, 0}, {-1e300, std::numeric_limits<int64_t>::min()}};
  for (const auto& start : kStarts) {
    for (bool swap : {false, true}) {
      auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
      sequence->_timeList = Core::igDoubleList::instantiateFromPool(nullptr);
      append<double>(sequence->_timeList, {0.0, 1.25, kNaN, 1e300});
      sequence->_startTime = start.startTime;
      for (uint8_t& method : sequence->_interpolationMethod) method = 0;
      // Written as the older class, as old files hold it. (The writer's
      // directory then treats the written object as one of that class too,
      // so each write gets a sequence of its own.)
      igTransformSequence1_5::_Meta->_writeProxy = &Sg::igTransformSequence::getClassMeta;
      Sg::testing::igSgRoundTrip trip(sequence, swap);
      igTransformSequence1_5::_Meta->_writeProxy = nullptr;
      auto* read = trip.get<igTransformSequence1_5>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getMeta(), igTransformSequence1_5::_Meta);
      EXPECT_EQ(valuesOf<int64_t>(read->_timeListLong),
                (std::vector<int64_t>{0, 1250000000, 0, std::numeric_limits<int64_t>::max()}));
      ASSERT_NE(read->_timeList, nullptr);
      EXPECT_EQ(read->_timeList->getCount(), 0);
      EXPECT_EQ(read->_keyframeTimeOffset, start.offset);
      EXPECT_EQ(std::vector<int>(read->_interpolationMethod, read->_interpolationMethod + 3),
                (std::vector<int>{1, 3, 1}));
      sequence->release();
    }
  }
}

TEST(igTransformSequenceTest, KeySettersTouchOnlyDrivenChannelsAndIndicesInRange) {
  Sg::testing::startSgCore();
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  sequence->setKeyCount(2);
  sequence->setKeyCount(-1);  // ignored
  EXPECT_EQ(sequence->_timeListLong->getCount(), 2);
  EXPECT_EQ(sequence->getTranslationKeyCount(), 2);
  EXPECT_EQ(sequence->getRotationKeyCount(), 2);
  EXPECT_EQ(sequence->getScaleKeyCount(), 2);

  sequence->setKeyTime(0, 10);
  sequence->setKeyTime(1, 20);
  sequence->setKeyTime(2, 30);  // out of range
  sequence->setTranslationKey(1, Math::igVec3f{1, 2, 3});
  sequence->setTranslationKey(-1, Math::igVec3f{9, 9, 9});
  sequence->setQuaternionKey(0, Math::igQuaternionf{0, 0, 0, 1});
  sequence->setEulerKey(1, Math::igVec3f{4, 5, 6});  // bit 4 not driven: ignored
  sequence->setScaleKey(1, Math::igVec3f{2, 2, 2});
  EXPECT_EQ(valuesOf<int64_t>(sequence->_timeListLong), (std::vector<int64_t>{10, 20}));
  const auto translations = valuesOf<Math::igVec3f>(sequence->_xlateList);
  EXPECT_EQ(translations[1].y, 2.0f);
  EXPECT_EQ(valuesOf<Math::igQuaternionf>(sequence->_quatList)[0].w, 1.0f);
  EXPECT_NE(valuesOf<Math::igQuaternionf>(sequence->_quatList)[1].x, 4.0f);
  EXPECT_EQ(valuesOf<Math::igVec3f>(sequence->_scaleList)[1].z, 2.0f);

  sequence->_drivenChannels = Sg::igTransformSource::kEulerRotationChannel | Sg::igTransformSource::kScaleChannel |
                              Sg::igTransformSource::kTranslationChannel;
  sequence->setEulerKey(1, Math::igVec3f{4, 5, 6});
  const auto euler = valuesOf<Math::igQuaternionf>(sequence->_quatList)[1];
  EXPECT_EQ(euler.x, 4.0f);
  EXPECT_EQ(euler.w, 0.0f);
  EXPECT_EQ(sequence->getRotationKeyCount(), 2) << "three-component rotations count as rotation keys";

  sequence->removeKey(0);
  EXPECT_EQ(valuesOf<int64_t>(sequence->_timeListLong), (std::vector<int64_t>{20}));
  EXPECT_EQ(sequence->getTranslationKeyCount(), 1);

  sequence->removeTranslation();
  sequence->removeScale();
  sequence->_drivenChannels |= Sg::igTransformSource::kRotationChannel;
  sequence->removeRotation();
  EXPECT_EQ(sequence->_drivenChannels, Sg::igTransformSource::kEulerRotationChannel);
  EXPECT_EQ(sequence->_xlateList, nullptr);
  EXPECT_EQ(sequence->_scaleList, nullptr);
  EXPECT_EQ(sequence->_quatList, nullptr);
  EXPECT_EQ(sequence->getTranslationKeyCount(), 0);
  EXPECT_EQ(sequence->getRotationKeyCount(), 0);
  sequence->setTranslationKey(0, Math::igVec3f{1, 1, 1});  // absent channel: ignored

  sequence->setAnimationDuration(99);
  sequence->setUniformTimeEnabled(true);
  sequence->_keyframeTimeOffset = 5;
  EXPECT_EQ(sequence->_animationDuration, 99);
  EXPECT_TRUE(sequence->_uniformTimeEnabled);
  EXPECT_EQ(sequence->getKeyframeTimeOffset(), 5);
  sequence->_lastTime = 7;
  sequence->resetKeyHint();
  EXPECT_EQ(sequence->_lastTime, 1);
  sequence->release();
}

}  // namespace
