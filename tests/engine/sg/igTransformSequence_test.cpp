/*
 * Exercises a keyframed transform sequence from creation to sampling. Key times are nanoseconds in
 * one list, and translation, rotation and scale keys lie in parallel lists that exist while their
 * channel bit is driven; Bezier channels add two control points a key. Files are checked by
 * writing a sequence and reading it back, which fills a missing duration and converts the seconds
 * of older records. Evaluation folds a time onto the keys by play mode, finds the surrounding pair
 * from a hint and blends each channel by its own method. The rest edits keys and checks that
 * times, values and control points stay in step.
 */
#include "engine/sg/igTransformSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathEnums.h"
#include "engine/utils/igDataPumpSource.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using Sg::igTransformSequence1_5;

// Copies a list out so that it can be compared as a whole. The cast is unchecked: T must be the
// element type the list really stores. A null list, as an undriven channel has, reads as empty.
template <class T>
std::vector<T> valuesOf(Core::igDataList* list) {
  if (!list) return {};
  const T* data = static_cast<const T*>(list->getData());
  return std::vector<T>(data, data + list->getCount());
}

// Appends one element at a time and passes its byte size, so T must match the list's element type.
template <class T>
void append(Core::igDataList* list, std::initializer_list<T> values) {
  for (const T& value : values) list->appendArraySized(1, &value, sizeof value);
}

TEST(igTransformSequenceTest, TheAbstractSequenceIsCreatedAsTheNanosecondSequenceWithItsDefaults) {
  Sg::testing::startSgCore();
  // The source class has nothing concrete to stand in for it, so creation gives null, while the
  // abstract igTransformSequence resolves to the nanosecond class.
  EXPECT_EQ(Sg::testing::createByName("igTransformSource"), nullptr);
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->getMeta(), igTransformSequence1_5::_Meta);
  // 11 is 1 for translation, 2 for quaternion rotation and 8 for scale. Bit 4, Euler rotation, is
  // off, as the two rotation forms exclude each other.
  EXPECT_EQ(sequence->_drivenChannels, 11);
  // The order is translation, rotation, scale: linear, slerp, linear. The bytes are widened to int
  // so that a failure prints numbers rather than characters.
  EXPECT_EQ(std::vector<int>(sequence->_interpolationMethod, sequence->_interpolationMethod + 3),
            (std::vector<int>{1, 3, 1}));
  // -1 means no duration has been given. Reading a file replaces it with the span of the keys.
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
  // The span is last key minus first, not the last key's time: 2000000000 - 500000000 =
  // 1500000000. With no keys there is nothing to subtract and the duration is 0.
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
  // The old start time in seconds turns into the key time offset: 2.0 gives 2000000000. NaN
  // becomes 0 and -1e300 stops at the smallest int64_t, since converting either directly would be
  // undefined in C++.
  for (const auto& start : kStarts) {
    for (bool swap : {false, true}) {
      auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
      // A new nanosecond sequence has no seconds list, so one is made here to give the old record
      // something to hold.
      sequence->_timeList = Core::igDoubleList::instantiateFromPool(nullptr);
      append<double>(sequence->_timeList, {0.0, 1.25, kNaN, 1e300});
      sequence->_startTime = start.startTime;
      // Zeroes differ from the defaults, so finding 1, 3, 1 after reading shows that conversion
      // resets the methods.
      for (uint8_t& method : sequence->_interpolationMethod) method = 0;
      // Written as the older class, as old files hold it. (The writer's
      // directory then treats the written object as one of that class too,
      // so each write gets a sequence of its own.)
      igTransformSequence1_5::_Meta->_writeProxy = &Sg::igTransformSequence::getClassMeta;
      Sg::testing::igSgRoundTrip trip(sequence, swap);
      // The trip writes in its constructor, so the proxy can go now. Left on the shared meta
      // object, it would make later writes of this class use the old form too.
      igTransformSequence1_5::_Meta->_writeProxy = nullptr;
      auto* read = trip.get<igTransformSequence1_5>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->getMeta(), igTransformSequence1_5::_Meta);
      EXPECT_EQ(valuesOf<int64_t>(read->_timeListLong),
                (std::vector<int64_t>{0, 1250000000, 0, std::numeric_limits<int64_t>::max()}));
      ASSERT_NE(read->_timeList, nullptr);
      // The seconds list survives but is emptied, so the key times are held in one place after
      // conversion.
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
  // One call sizes the time list and the lists of the driven channels together, which keeps key k
  // at index k in each.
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

  // Set on the field directly, which skips the list handling of setDrivenChannels: the quaternion
  // list stays and now takes angles.
  sequence->_drivenChannels = Sg::igTransformSource::kEulerRotationChannel | Sg::igTransformSource::kScaleChannel |
                              Sg::igTransformSource::kTranslationChannel;
  sequence->setEulerKey(1, Math::igVec3f{4, 5, 6});
  // Euler keys share the quaternion list, with the angles in x, y and z and w set to 0. What an
  // element means therefore depends on the driven channel bits.
  const auto euler = valuesOf<Math::igQuaternionf>(sequence->_quatList)[1];
  EXPECT_EQ(euler.x, 4.0f);
  EXPECT_EQ(euler.w, 0.0f);
  EXPECT_EQ(sequence->getRotationKeyCount(), 2) << "three-component rotations count as rotation keys";

  // The later key moves down to index 0 in the time list and the channel lists alike.
  sequence->removeKey(0);
  EXPECT_EQ(valuesOf<int64_t>(sequence->_timeListLong), (std::vector<int64_t>{20}));
  EXPECT_EQ(sequence->getTranslationKeyCount(), 1);

  sequence->removeTranslation();
  sequence->removeScale();
  // Both rotation bits are now on. removeRotation clears the quaternion bit and drops the shared
  // list but leaves the Euler bit, so a driven bit does not prove that a list exists, and the key
  // count must cope with null.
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
  // The hint goes back to 1, the value a new sequence starts with.
  sequence->resetKeyHint();
  EXPECT_EQ(sequence->_lastTime, 1);
  sequence->release();
}

// --- Evaluation ----------------------------------------------------------------

namespace evaluation {

constexpr int64_t kU = int64_t{1} << 23;  // a time unit that packed key times keep exactly

// The expected answer for one time: blend key i towards key j by f. {1, 2, 0.5f} is halfway from
// key 1 to key 2, and {2, 0, 0.5f} is halfway from the last key back to the first.
struct Span {
  int i, j;
  float f;  // a negative fraction: key i alone
};

const Math::igVec3f kTranslations[3] = {{0, 0, 0}, {4, 1, 0}, {8, 0, 2}};
// Key k owns entries 2k and 2k + 1, which shape the segment that leaves it. The last pair is used
// when a looping mode blends key 2 into key 0.
const Math::igVec3f kControls[6] = {{1, 2, 0}, {3, 2, 0}, {5, 0, 1}, {7, -1, 1}, {9, 0, 0}, {10, 0, 0}};
// Turns of 0, 90 and 180 degrees about z.
const Math::igQuaternionf kRotations[3] = {{0, 0, 0, 1}, {0, 0, 0.70710678f, 0.70710678f}, {0, 0, 1, 0}};
const Math::igVec3f kScales[3] = {{1, 1, 1}, {2, 2, 2}, {1, 3, 1}};

// Keys at 0, 4U and 8U in a cycle of 12U: Bezier translation, slerped
// quaternions and linear scale.
igTransformSequence1_5* makeSequence(int playMode) {
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  // The count must come before the keys, because the setters ignore an index outside the current
  // range.
  sequence->setKeyCount(3);
  for (int k = 0; k < 3; ++k) {
    sequence->setKeyTime(k, 4 * k * kU);
    sequence->setTranslationKey(k, kTranslations[k]);
    sequence->setQuaternionKey(k, kRotations[k]);
    sequence->setScaleKey(k, kScales[k]);
  }
  // Switching to Bezier creates the control point list, so the method is set before the points.
  sequence->setInterpolationMethod(0, Math::IG_MATH_INTERPOLATION_BEZIER);
  for (int k = 0; k < 3; ++k) sequence->setInterpolationData(k, 0, kControls[2 * k], kControls[2 * k + 1]);
  // The last key is at 8U, so 4U of the cycle lie beyond it. There the repeating modes hold key 2
  // and the looping ones blend towards key 0. The caller owns the returned sequence and must
  // release it.
  sequence->setAnimationDuration(12 * kU);
  sequence->_playMode = playMode;
  return sequence;
}

// Builds the expected pose from the shared math functions, then checks it against both ways of
// sampling: getMatrix, which searches from the sequence's own hint, and sampleTransform with a
// hint from the caller.
void expectSpan(igTransformSequence1_5* sequence, int64_t time, const Span& span) {
  Math::igVec3f translation, scale;
  Math::igQuaternionf rotation;
  if (span.f < 0) {
    translation = kTranslations[span.i];
    rotation = kRotations[span.i];
    scale = kScales[span.i];
  } else {
    Math::igVec3f::bezier(translation, kTranslations[span.i], kControls[2 * span.i], kControls[2 * span.i + 1],
                          kTranslations[span.j], span.f);
    Math::igQuaternionf::slerp(rotation, kRotations[span.i], kRotations[span.j], span.f);
    Math::igVec3f::lerp(scale, kScales[span.i], kScales[span.j], span.f);
  }
  Math::igMatrix44f expected;
  Math::igQuaternionf::getMatrix(rotation, expected);
  Math::igMatrix44f::setTranslation(expected, translation);
  // preScale scales the three axis rows and leaves the translation row alone, so a point is
  // scaled, then turned, then moved, and translation may be set before or after it.
  Math::igMatrix44f::preScale(expected, scale);
  Math::igMatrix44f matrix;
  EXPECT_EQ(sequence->getMatrix(matrix, time), 1);
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(matrix.m[e], expected.m[e], 1e-5f) << "element " << e;

  // The caller's hint is searched and kept; the sequence's own is not touched.
  int hint = 1;
  const int own = sequence->_lastTime;
  // No key or blend gives -1 throughout, so an output that was left unwritten shows up below.
  Math::igVec3f sampledTranslation{-1, -1, -1}, sampledScale{-1, -1, -1};
  Math::igQuaternionf sampledRotation{-1, -1, -1, -1};
  EXPECT_EQ(sequence->sampleTransform(&sampledRotation, &sampledTranslation, &sampledScale, time, &hint), 1);
  EXPECT_EQ(sequence->_lastTime, own);
  EXPECT_NEAR(sampledTranslation.x, translation.x, 1e-5f);
  EXPECT_NEAR(sampledTranslation.y, translation.y, 1e-5f);
  EXPECT_NEAR(sampledTranslation.z, translation.z, 1e-5f);
  // The rotations are all about z, so x and y stay 0 and prove nothing.
  EXPECT_NEAR(sampledRotation.z, rotation.z, 1e-5f);
  EXPECT_NEAR(sampledRotation.w, rotation.w, 1e-5f);
  // The keys' y scales are 1, 2 and 3, so this one component tells them apart.
  EXPECT_NEAR(sampledScale.y, scale.y, 1e-5f);
}

TEST(igTransformSequenceTest, EveryPlayModeFoldsTheTimeOntoTheKeysAndBlendsEachChannelByItsMethod) {
  Sg::testing::startSgCore();
  using namespace Utils;
  constexpr float kKey = -1.0f;
  // With a cycle of 12U, REPEAT at 30U drops two cycles to 6U, halfway between the keys at 4U and
  // 8U. LOOP at 23U becomes 11U, which is 3U into the 4U from key 2 back to key 0, hence 0.75.
  // REVERSE_LOOP at 2U counts from the end, 12U - 2U = 10U, so 0.5 on that same closing stretch.
  const struct {
    int mode;
    int64_t time;
    Span span;
  } kCases[] = {
      {IG_UTILS_PLAY_MODE_REPEAT, -kU, {0, 0, kKey}},
      {IG_UTILS_PLAY_MODE_REPEAT, 0, {0, 1, 0.0f}},
      {IG_UTILS_PLAY_MODE_REPEAT, 2 * kU, {0, 1, 0.5f}},
      {IG_UTILS_PLAY_MODE_REPEAT, 6 * kU, {1, 2, 0.5f}},
      {IG_UTILS_PLAY_MODE_REPEAT, 8 * kU, {1, 2, 1.0f}},
      {IG_UTILS_PLAY_MODE_REPEAT, 10 * kU, {2, 2, kKey}},
      {IG_UTILS_PLAY_MODE_REPEAT, 14 * kU, {0, 1, 0.5f}},
      {IG_UTILS_PLAY_MODE_REPEAT, 30 * kU, {1, 2, 0.5f}},
      {IG_UTILS_PLAY_MODE_CLAMP, 3 * kU, {0, 1, 0.75f}},
      {IG_UTILS_PLAY_MODE_CLAMP, 13 * kU, {2, 2, kKey}},
      {IG_UTILS_PLAY_MODE_BOUNCE, 22 * kU, {0, 1, 0.5f}},  // second cycle backwards: 12U - 10U
      {IG_UTILS_PLAY_MODE_BOUNCE, 26 * kU, {0, 1, 0.5f}},  // third forwards again
      {IG_UTILS_PLAY_MODE_LOOP, 10 * kU, {2, 0, 0.5f}},    // the last key blends into the first
      {IG_UTILS_PLAY_MODE_LOOP, 23 * kU, {2, 0, 0.75f}},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 22 * kU, {0, 1, 0.5f}},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 25 * kU, {0, 0, kKey}},
      {IG_UTILS_PLAY_MODE_MANUAL, 2 * kU, {0, 1, 0.5f}},
      {IG_UTILS_PLAY_MODE_MANUAL, 13 * kU, {0, 0, kKey}},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, -kU, {2, 2, kKey}},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 2 * kU, {2, 2, kKey}},  // 12U - 2U lies past the last key
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 6 * kU, {1, 2, 0.5f}},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 11 * kU, {0, 1, 0.25f}},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 23 * kU, {0, 1, 0.25f}},  // wrapped: 12U - 11U
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, -kU, {2, 2, kKey}},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 11 * kU, {0, 1, 0.25f}},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 13 * kU, {0, 0, kKey}},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 13 * kU, {0, 1, 0.25f}},  // odd cycle: forwards
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 25 * kU, {2, 2, kKey}},   // even: 12U - 1U
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, -kU, {0, 0, kKey}},
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 2 * kU, {2, 0, 0.5f}},
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 23 * kU, {0, 1, 0.25f}},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 13 * kU, {0, 1, 0.25f}},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 25 * kU, {2, 2, kKey}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " time " << c.time / kU << "U");
    igTransformSequence1_5* sequence = makeSequence(c.mode);
    expectSpan(sequence, c.time, c.span);
    // The same with the keys moved by an offset, searched from another hint.
    sequence->setKeyframeTimeOffset(5 * kU);
    sequence->_lastTime = 2;
    expectSpan(sequence, c.time + 5 * kU, c.span);
    sequence->release();
  }
}

TEST(igTransformSequenceTest, UniformKeysAreSpacedByTheFirstTimeAndZeroSpansGiveTheFirstKey) {
  Sg::testing::startSgCore();
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  // With translation as the one driven channel, sampling below can pass null for the other
  // outputs.
  sequence->setDrivenChannels(igTransformSequence1_5::kTranslationChannel);
  sequence->setKeyCount(17);
  // Key k lies at x = k, so the sampled x reads as a position among the keys: 15.5 is halfway from
  // key 15 to key 16.
  for (int k = 0; k < 17; ++k) sequence->setTranslationKey(k, Math::igVec3f{static_cast<float>(k), 0, 0});
  sequence->setKeyTime(0, 2 * kU);  // the spacing S
  sequence->setUniformTimeEnabled(true);
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_LOOP;
  sequence->setAnimationDuration(34 * kU);  // one more spacing after the last key
  // Seventeen keys spaced 2U apart end at 32U, and the 34U cycle adds one closing stretch. At 33U
  // that stretch is half done, so x falls from 16 towards 0 and gives 8. At 35U the time wraps to
  // 1U, half a spacing, so 0.5. A zero spacing or duration cannot be divided by and yields key 0.
  const struct {
    int64_t spacing, duration, time;
    float x;
  } kCases[] = {
      {2 * kU, 34 * kU, 31 * kU, 15.5f},  // 15.5 S: between keys 15 and 16
      {2 * kU, 34 * kU, 32 * kU, 16.0f},  // tN = 16 S
      {2 * kU, 34 * kU, 33 * kU, 8.0f},   // the last spacing blends key 16 into key 0
      {2 * kU, 34 * kU, 35 * kU, 0.5f},   // the next cycle
      {0, 34 * kU, 31 * kU, 0.0f},        // a spacing of 0: key 0
      {2 * kU, 0, 31 * kU, 0.0f},         // a duration of 0: key 0
  };
  for (const auto& c : kCases) {
    sequence->setKeyTime(0, c.spacing);
    sequence->setAnimationDuration(c.duration);
    Math::igVec3f translation{-1, -1, -1};
    // A null hint is accepted too.
    sequence->sampleTransform(nullptr, &translation, nullptr, c.time, nullptr);
    EXPECT_FLOAT_EQ(translation.x, c.x) << "spacing " << c.spacing / kU << "U time " << c.time / kU << "U";
  }
  // Non-uniform keys with a duration of 0: key 0 too.
  sequence->setUniformTimeEnabled(false);
  for (int k = 0; k < 17; ++k) sequence->setKeyTime(k, k * kU);
  sequence->setAnimationDuration(0);
  Math::igMatrix44f matrix;
  // With a usable duration, 7U would land on key 7 and give x = 7. Element 12 is the x of the
  // translation.
  sequence->getMatrix(matrix, 7 * kU);
  EXPECT_EQ(matrix.m[12], 0.0f);
  sequence->release();
}

TEST(igTransformSequenceTest, StartAndEndTimesCountTheOffsetOnce) {
  Sg::testing::startSgCore();
  // Any play mode would do, as the start and end times come from the keys, the offset and the
  // duration.
  igTransformSequence1_5* sequence = makeSequence(0);
  sequence->setKeyTime(0, kU);
  sequence->setKeyframeTimeOffset(5 * kU);
  // The first key at 1U plus the offset of 5U. The end adds the 12U duration to that start, 18U,
  // and must not add the offset again.
  EXPECT_EQ(sequence->getStartTime(), 6 * kU);
  EXPECT_EQ(sequence->getEndTime(), 18 * kU);
  sequence->setUniformTimeEnabled(true);  // the first entry is a spacing: keys start at 0
  EXPECT_EQ(sequence->getStartTime(), 5 * kU);
  sequence->setKeyCount(0);
  // Without keys the start is the offset alone.
  EXPECT_EQ(sequence->getStartTime(), 5 * kU);
  Math::igMatrix44f matrix;
  // Marks the matrix so that the identity below is known to have been written by getMatrix.
  matrix.m[0] = 7.0f;
  sequence->getMatrix(matrix, 0);
  EXPECT_EQ(matrix.m[0], 1.0f) << "no keys: the identity";
  sequence->release();
}

}  // namespace evaluation

// --- Key operations ----------------------------------------------------------------

TEST(igTransformSequenceTest, InsertingAKeyCopiesItWithItsControlPointsAndRemovingDropsThem) {
  Sg::testing::startSgCore();
  igTransformSequence1_5* sequence = evaluation::makeSequence(0);
  // Key 1 is duplicated in place, time included, so two keys share 4U until the caller moves one.
  sequence->insertKey(1);
  // There are four keys by now, so 4 is one past the end: insertKey cannot be used to append.
  sequence->insertKey(4);   // out of range: ignored
  sequence->insertKey(-1);  // ignored
  EXPECT_EQ(sequence->getKeyCount(), 4);
  EXPECT_EQ(valuesOf<int64_t>(sequence->_timeListLong),
            (std::vector<int64_t>{0, 4 * evaluation::kU, 4 * evaluation::kU, 8 * evaluation::kU}));
  EXPECT_EQ(sequence->getTranslationKey(2)->x, 4.0f);
  EXPECT_EQ(sequence->getQuaternionKey(2)->w, evaluation::kRotations[1].w);
  EXPECT_EQ(sequence->getScaleKey(2)->x, 2.0f);
  const auto controls = valuesOf<Math::igVec3f>(sequence->_interpolationDataTranslation);
  // Four keys with two points each. Key 1's pair (5 and 7) now stands at 2 and 3 and again at 4
  // and 5, and key 2's pair has moved from index 4 to 6.
  ASSERT_EQ(controls.size(), 8u);
  EXPECT_EQ(controls[2].x, 5.0f);
  EXPECT_EQ(controls[4].x, 5.0f);
  EXPECT_EQ(controls[5].x, 7.0f);
  EXPECT_EQ(controls[6].x, 9.0f);

  // Key 0's pair goes with it, so the points now begin with those of the old key 1. Had only the
  // times and values moved, each segment would bend by its neighbour's points.
  sequence->removeKey(0);
  EXPECT_EQ(sequence->getKeyCount(), 3);
  EXPECT_EQ(valuesOf<Math::igVec3f>(sequence->_interpolationDataTranslation)[0].x, 5.0f);
  EXPECT_EQ(sequence->_interpolationDataTranslation->getCount(), 6);
  sequence->setKeyCount(2);
  EXPECT_EQ(sequence->_interpolationDataTranslation->getCount(), 4);
  EXPECT_EQ(sequence->getKeyTime(1), 4 * evaluation::kU);
  // A time outside the keys reads as 0, which is also a valid time, so callers must check the
  // index themselves. The value getters return null instead.
  EXPECT_EQ(sequence->getKeyTime(2), 0) << "outside the keys";
  EXPECT_EQ(sequence->getTranslationKey(2), nullptr);
  sequence->release();
}

TEST(igTransformSequenceTest, DrivenChannelsAndMethodsAcceptOnlyWhatTheChannelHolds) {
  Sg::testing::startSgCore();
  using Math::IG_MATH_INTERPOLATION_BEZIER;
  using Math::IG_MATH_INTERPOLATION_LINEAR;
  using Math::IG_MATH_INTERPOLATION_NONE;
  using Math::IG_MATH_INTERPOLATION_SLERP;
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  sequence->setKeyCount(3);
  sequence->setDrivenChannels(6);  // both rotation forms: refused
  EXPECT_EQ(sequence->_drivenChannels, 11);

  // Undriving a channel frees its list, and its method then reads as -1. Channel 3 does not exist
  // and answers the same way.
  sequence->setDrivenChannels(igTransformSequence1_5::kRotationChannel);
  EXPECT_EQ(sequence->_xlateList, nullptr);
  EXPECT_EQ(sequence->_scaleList, nullptr);
  EXPECT_EQ(sequence->getInterpolationMethod(0), -1);
  EXPECT_EQ(sequence->getInterpolationMethod(2), -1);
  EXPECT_EQ(sequence->getInterpolationMethod(3), -1);
  EXPECT_EQ(sequence->getTranslationList(), nullptr);
  EXPECT_EQ(sequence->getRotationList(), sequence->_quatList);

  sequence->setDrivenChannels(igTransformSequence1_5::kTranslationChannel |
                              igTransformSequence1_5::kEulerRotationChannel | igTransformSequence1_5::kScaleChannel);
  ASSERT_NE(sequence->_xlateList, nullptr);
  EXPECT_EQ(valuesOf<Math::igVec3f>(sequence->_xlateList).size(), 3u) << "a new channel gets a key per key";
  // New scale keys start at 0, not 1, so a channel that has just been switched on flattens the
  // object until its keys are set.
  EXPECT_EQ(valuesOf<Math::igVec3f>(sequence->_scaleList)[2].y, 0.0f);
  // The list is the same, but the getter checks which rotation form is driven, so angles are not
  // handed out as a quaternion.
  EXPECT_EQ(sequence->getQuaternionKey(0), nullptr) << "the rotation keys are angles now";
  EXPECT_NE(sequence->getEulerKey(0), nullptr);

  const struct {
    unsigned int channels;
    int channel, method;
    bool taken;
    bool controlPoints;
  } kCases[] = {
      {13, 0, IG_MATH_INTERPOLATION_BEZIER, true, true},   {13, 0, IG_MATH_INTERPOLATION_SLERP, false, true},
      {13, 0, IG_MATH_INTERPOLATION_NONE, true, false},    {13, 1, IG_MATH_INTERPOLATION_BEZIER, true, true},
      {13, 2, IG_MATH_INTERPOLATION_BEZIER, true, true},   {13, 2, 7, false, true},
      {11, 1, IG_MATH_INTERPOLATION_BEZIER, false, false}, {11, 1, IG_MATH_INTERPOLATION_SLERP, true, false},
      {11, 1, IG_MATH_INTERPOLATION_LINEAR, true, false},  {9, 1, IG_MATH_INTERPOLATION_LINEAR, false, false},
  };
  // The cases run in order on one sequence, and what one sets carries into the next. Slerp is
  // refused for a translation, so its Bezier method and points remain, and NONE then takes both
  // away. Quaternions accept slerp or linear but not Bezier, which needs angle keys.
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "channels " << c.channels << " channel " << c.channel << " method "
                                      << c.method);
    sequence->setDrivenChannels(c.channels);
    // Read after the channels change, since that call can itself alter the method.
    const int before = sequence->getInterpolationMethod(c.channel);
    sequence->setInterpolationMethod(c.channel, c.method);
    EXPECT_EQ(sequence->getInterpolationMethod(c.channel), c.taken ? c.method : before);
    Math::igVec3fList* controls = c.channel == 0   ? sequence->_interpolationDataTranslation
                                  : c.channel == 1 ? sequence->_interpolationDataRotation
                                                   : sequence->_interpolationDataScale;
    EXPECT_EQ(controls != nullptr, c.controlPoints);
    if (controls) { EXPECT_EQ(controls->getCount(), 6) << "two control points a key"; }
  }
  // The scale channel is still driven and still Bezier from the fifth case, so it is what keeps
  // the sequence from being plain.
  EXPECT_FALSE(sequence->isPlain()) << "control points";
  sequence->setDrivenChannels(igTransformSequence1_5::kRotationChannel);
  EXPECT_EQ(sequence->_interpolationDataTranslation, nullptr);
  EXPECT_EQ(sequence->_interpolationDataScale, nullptr);
  EXPECT_TRUE(sequence->isPlain());
  // A pivot away from the origin is enough by itself to end plainness, even with no control
  // points.
  sequence->_centerOfRotation = {0, 1, 0};
  EXPECT_FALSE(sequence->isPlain());
  sequence->release();
}

void expectMatricesNear(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(a.m[e], b.m[e], 1e-5f) << "element " << e;
}

TEST(igTransformSequenceTest, KeyMatricesSplitIntoScaleRotationAndTranslationAndComeBackWhole) {
  Sg::testing::startSgCore();
  Math::igMatrix44f rotation, expected;
  // Three different angles, none a right angle, so that an exchanged axis or sign would show in
  // the result.
  Math::igMatrix44f::makeEulerRotation(rotation, 0.3f, -0.5f, 1.1f);
  const struct {
    unsigned int channels;
    Math::igVec3f scale;
  } kCases[] = {
      {11, {2, 3, 4}},
      {11, {-2, -3, -4}},  // mirrored: the scales come out negative, the rotation proper
      {13, {1.5f, 1.5f, 1.5f}},
      {3, {1, 1, 1}},
  };
  // A mirrored matrix has a negative determinant, which no quaternion can hold, so the split moves
  // the sign into the scales. The last case drives no scale channel and uses unit scales, because
  // any other scale would be lost.
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "channels " << c.channels << " scale " << c.scale.x);
    auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
    // Channels come before the key count, so the lists that are sized are the ones this case uses.
    sequence->setDrivenChannels(c.channels);
    sequence->setKeyCount(1);
    expected = rotation;
    Math::igMatrix44f::preScale(expected, c.scale);
    Math::igMatrix44f::setTranslation(expected, Math::igVec3f{1, 2, 3});
    sequence->setKeyMatrix(0, expected);
    if (c.channels & igTransformSequence1_5::kScaleChannel) {
      EXPECT_NEAR(sequence->getScaleKey(0)->x, c.scale.x, 1e-5f);
      EXPECT_NEAR(sequence->getScaleKey(0)->z, c.scale.z, 1e-5f);
    }
    Math::igMatrix44f back;
    sequence->getKeyMatrix(0, back);
    // Compares the rebuilt matrix rather than the keys themselves, since a rotation can be written
    // as either of two opposite quaternions.
    expectMatricesNear(back, expected);
    sequence->release();
  }
}

TEST(igTransformSequenceTest, ApplyingATransformMovesEveryKeyAndFoldsThePivotIn) {
  Sg::testing::startSgCore();
  igTransformSequence1_5* sequence = evaluation::makeSequence(0);
  sequence->_centerOfRotation = {1, 0, 0};
  // About the pivot: key 1 (a quarter turn about z) leaves (1, 0, 0) in place.
  Math::igMatrix44f key;
  sequence->getKeyMatrix(1, key);
  Math::igVec3f pivot;
  Math::igMatrix44f::transformPoint(key, Math::igVec3f{0.5f, 0, 0}, pivot);  // scaled by 2 first
  // Scaled by 2, the point lands on the pivot (1, 0, 0). The quarter turn leaves it there, and key
  // 1's translation (4, 1, 0) brings it to (5, 1, 0).
  EXPECT_NEAR(pivot.x, 1.0f + 4.0f, 1e-5f);
  EXPECT_NEAR(pivot.y, 1.0f + 1.0f - 1.0f, 1e-5f);

  Math::igMatrix44f move;
  Math::igMatrix44f::makeEulerRotation(move, 0.0f, 0.0f, 0.5f);
  // The move has no scale, so each product still splits into scale, rotation and translation. A
  // move that scaled the axes unevenly after a rotation could shear, which the keys cannot store.
  Math::igMatrix44f::setTranslation(move, Math::igVec3f{0, 0, 7});
  Math::igMatrix44f before[3], after;
  for (int k = 0; k < 3; ++k) {
    sequence->getKeyMatrix(k, key);
    // The expected matrices are taken first, because applyTransform rewrites the keys. With row
    // vectors, the key on the left acts before the move.
    Math::igMatrix44f::multiply(before[k], key, move);
  }
  sequence->applyTransform(move);
  // The pivot's effect now sits in the translation keys. If the pivot stayed as well, it would
  // count twice.
  EXPECT_EQ(sequence->_centerOfRotation.x, 0.0f);
  for (int k = 0; k < 3; ++k) {
    sequence->getKeyMatrix(k, after);
    expectMatricesNear(after, before[k]);
  }
  sequence->release();
}

TEST(igTransformSequenceTest, ContinuousQuaternionsFlipOnlyNearlyOppositeNeighbours) {
  Sg::testing::startSgCore();
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  // A quaternion and its negative are the same turn, but blending between them can take a needless
  // detour. Key 1 is the negative of key 0 and flips. Key 2 is compared with the flipped key 1 and
  // stays; against the old one it would have flipped. Key 3 has a dot product of -0.8 with key 2,
  // not close enough to -1 to flip.
  const Math::igQuaternionf keys[4] = {{0, 0, 0, 1}, {0, 0, 0, -1}, {0, 0, 0, 1}, {0, 0.6f, 0, -0.8f}};
  sequence->setKeyCount(4);
  for (int k = 0; k < 4; ++k) sequence->setQuaternionKey(k, keys[k]);
  sequence->makeQuaternionsContinuous();
  const auto made = valuesOf<Math::igQuaternionf>(sequence->_quatList);
  EXPECT_EQ(made[1].w, 1.0f) << "opposite to the first";
  EXPECT_EQ(made[2].w, 1.0f) << "follows the flipped key";
  EXPECT_EQ(made[3].w, -0.8f) << "a plain obtuse neighbour stays";
  sequence->release();
}

TEST(igTransformSequenceTest, AngleKeysBlendByTheirMethodInDegrees) {
  Sg::testing::startSgCore();
  const struct {
    int method;
    float degrees;  // about z, halfway between 0 and 90
  } kCases[] = {
      {Math::IG_MATH_INTERPOLATION_NONE, 0.0f},
      {Math::IG_MATH_INTERPOLATION_LINEAR, 45.0f},
      {Math::IG_MATH_INTERPOLATION_BEZIER, 78.75f},  // control points both at 90
  };
  // NONE holds the earlier key, giving 0. For Bezier, the start at 0 weighs 1/8 at the halfway
  // point and the other three points are at 90, so the result is 90 * 7/8 = 78.75.
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "method " << c.method);
    auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
    sequence->setDrivenChannels(igTransformSequence1_5::kEulerRotationChannel);
    sequence->setKeyCount(2);
    // Key 0 is left as setKeyCount made it, with a time of 0 and no angles, so sampling at 1U is
    // exactly halfway.
    sequence->setKeyTime(1, 2 * evaluation::kU);
    sequence->setEulerKey(1, Math::igVec3f{0, 0, 90});
    sequence->setAnimationDuration(2 * evaluation::kU);
    sequence->setInterpolationMethod(1, c.method);
    sequence->setInterpolationData(0, 1, Math::igVec3f{0, 0, 90}, Math::igVec3f{0, 0, 90});
    Math::igMatrix44f matrix, expected;
    sequence->getMatrix(matrix, evaluation::kU);
    // Euler keys hold degrees and makeEulerRotation takes radians, hence the factor of pi / 180.
    Math::igMatrix44f::makeEulerRotation(expected, 0, 0, c.degrees * 0.017453292f);
    expectMatricesNear(matrix, expected);
    // sampleTransform leaves the rotation output alone when the keys are angles, so a caller must
    // not read it without checking which rotation form is driven.
    Math::igQuaternionf untouched{9, 9, 9, 9};
    sequence->sampleTransform(&untouched, nullptr, nullptr, evaluation::kU, nullptr);
    EXPECT_EQ(untouched.w, 9.0f) << "angles give no quaternion";
    sequence->release();
  }
}

}  // namespace
