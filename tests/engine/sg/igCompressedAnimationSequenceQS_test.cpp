/*
 * Checks 16-bit packed animation tracks, from the time codec up to playback. The two time codec
 * tests call static functions and need no setup, while the tests that create objects call
 * startSgCore first. For playback, a helper makes an uncompressed sequence, buildFromSequence
 * packs it into a track, and the results are compared with the sequence itself or with numbers
 * worked out by hand. File reading is tested apart from that, on tracks whose lists are filled by
 * hand with chosen lengths.
 */
#include "engine/sg/igCompressedAnimationSequenceQS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/igMathEnums.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using Sg::igCompressedAnimationSequenceQS;
using Sg::igCompressedBezierAnimationSequenceQS;

// Bit 15 is the sign and the low 15 bits are the magnitude, so 0x8001 is -1 unit and 0x7FFF is the
// latest time, 32767 units. 0x8000 is a negative zero and has to decode to plain 0.
TEST(igCompressedAnimationSequenceQSTest, StoredKeyTimesAreSignAndMagnitudeInUnitsOfTwoToThe23Nanoseconds) {
  const struct {
    uint16_t stored;
    int64_t nanoseconds;
  } kCases[] = {
      {0x0000, 0}, {0x0001, 8388608}, {0x8001, -8388608}, {0x7FFF, 32767LL * 8388608}, {0x8000, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(igCompressedAnimationSequenceQS::decodeKeyTime(c.stored), c.nanoseconds);
}

TEST(igCompressedAnimationSequenceQSTest, ANewTrackHasAllDurationBitsSetAndItsKeyHintAtOne) {
  Sg::testing::startSgCore();
  for (const char* name : {"igCompressedAnimationSequenceQS", "igCompressedBezierAnimationSequenceQS"}) {
    auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>(name);
    ASSERT_NE(track, nullptr) << name;
    EXPECT_EQ(track->_animationDuration, UINT64_MAX);
    EXPECT_EQ(track->_lastTime, 1);
    EXPECT_EQ(track->_channels, 0);
    EXPECT_EQ(track->_compressedTimeList, nullptr);
    // The two channel bits are 1 for translation and 2 for rotation, hence the 3 expected from
    // getDrivenChannels.
    track->_channels = Sg::igTransformSource::kTranslationChannel | Sg::igTransformSource::kRotationChannel;
    EXPECT_EQ(track->getDrivenChannels(), 3u);
    track->_compressedTranslationList = Core::igUnsignedShortList::instantiateFromPool(nullptr);
    // Both the channel bit and the list have to go. A translation bit left set without its list is
    // a state that the reading test below expects to be refused.
    track->removeTranslation();
    EXPECT_EQ(track->_channels, Sg::igTransformSource::kRotationChannel);
    EXPECT_EQ(track->_compressedTranslationList, nullptr);
    track->setAnimationDuration(42);
    EXPECT_EQ(track->getAnimationDuration(), 42u);
    track->release();
  }
}

// Fills the list with 0 to count - 1, so that a value lost or moved in a round trip shows up in
// the deep comparison. A count of 0 gives an empty list, not null. The callers store the result
// straight in a track field and do not release it themselves.
Core::igUnsignedShortList* listOf(int count) {
  auto* list = Core::igUnsignedShortList::instantiateFromPool(nullptr);
  for (int i = 0; i < count; ++i) {
    const uint16_t value = static_cast<uint16_t>(i);
    list->appendArraySized(1, &value, sizeof value);
  }
  return list;
}

// Tracks from files whose lists do not hold 3 translation and 4 rotation
// values per key (and, for Bezier translation, 6 control values per key
// interval) would be decoded past their lists: such a file fails its read.
TEST(igCompressedAnimationSequenceQSTest, AFileWhoseListsLackValuesForTheirKeysFailsItsRead) {
  Sg::testing::startSgCore();
  // With 2 keys a track needs 2 * 3 = 6 translation and 2 * 4 = 8 rotation values. With 3 keys
  // there are 2 intervals, so Bezier translation needs 2 * 6 = 12 control values and 11 are too
  // few. For translations and rotations, -1 leaves the list null and 0 makes it empty; for
  // controls, 0 leaves it null.
  const struct {
    const char* name;
    uint8_t channels;
    int keys, translations, rotations, controls;
    uint8_t translationMethod;
    bool reads;
  } kCases[] = {
      {"igCompressedAnimationSequenceQS", 3, 2, 6, 8, 0, 1, true},
      {"igCompressedAnimationSequenceQS", 3, 2, 5, 8, 0, 1, false},
      {"igCompressedAnimationSequenceQS", 3, 2, 6, 7, 0, 1, false},
      {"igCompressedAnimationSequenceQS", 2, 2, 0, 8, 0, 1, true},    // no translation channel
      {"igCompressedAnimationSequenceQS", 1, 2, 6, -1, 0, 1, true},   // no rotation channel, no list
      {"igCompressedAnimationSequenceQS", 3, 2, -1, 8, 0, 1, false},  // no translation list
      {"igCompressedAnimationSequenceQS", 3, 0, 0, 0, 0, 1, true},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 12, 2, true},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 11, 2, false},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 0, 1, true},  // linear: no control points read
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.name << " keys " << c.keys << " t " << c.translations << " r " << c.rotations
                                      << " c " << c.controls);
    auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>(c.name);
    track->_channels = c.channels;
    // Index 0 is the method for translation and index 1 the one for rotation.
    track->_interpolationMethod[0] = c.translationMethod;
    track->_compressedTimeList = listOf(c.keys);
    if (c.translations >= 0) track->_compressedTranslationList = listOf(c.translations);
    if (c.rotations >= 0) track->_compressedQuaternionList = listOf(c.rotations);
    // The control list exists only in the Bezier class. The cast below holds because the rows with
    // controls above 0 name that class.
    if (c.controls > 0)
      static_cast<igCompressedBezierAnimationSequenceQS*>(track)->_compressedBezierTranslationData = listOf(c.controls);
    for (bool swap : {false, true}) {
      Sg::testing::igSgRoundTrip trip(track, swap);
      // Writing succeeds for the short lists too: the length check belongs to reading, so the bad
      // rows reach the reader as complete files.
      EXPECT_GT(trip.written, 0);
      if (c.reads) {
        EXPECT_GT(trip.read, 0);
        // The class asked of the trip is a template argument, so it has to be picked here by
        // comparing the track's meta object.
        igCompressedAnimationSequenceQS* read = track->getMeta() == igCompressedBezierAnimationSequenceQS::_Meta
                                                    ? trip.get<igCompressedBezierAnimationSequenceQS>()
                                                    : trip.get<igCompressedAnimationSequenceQS>();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getKeyCount(), c.keys);
        EXPECT_TRUE(read->isAlikeDeep(track));
      } else {
        // A refused file is reported as -1, not as 0 objects read.
        EXPECT_EQ(trip.read, -1);
      }
    }
    track->release();
  }
}

// --- Building and evaluation ------------------------------------------------------------

using Sg::igTransformSequence1_5;
// 2^23 ns is about 8.4 ms, so the 15 magnitude bits reach about 274.9 seconds to either side of
// zero.
constexpr int64_t kU = int64_t{1} << 23;  // the packed time unit

// The sign is split off before the division: -3U - 5 has the magnitude 3U + 5, which gives 3 whole
// units and so 0x8003. A time of -1 keeps its sign bit over a zero magnitude. 2^40 ns is 131072
// units; cutting that to 15 bits would leave 0, so it is held at 32767 instead.
TEST(igCompressedAnimationSequenceQSTest, KeyTimesPackWithTheirSignRoundedTowardZero) {
  const struct {
    int64_t time;
    uint16_t stored;
    int64_t back;
  } kCases[] = {
      {0, 0x0000, 0},
      {3 * kU, 0x0003, 3 * kU},
      {-3 * kU, 0x8003, -3 * kU},
      {-3 * kU - 5, 0x8003, -3 * kU},  // rounded toward zero
      {kU - 1, 0x0000, 0},
      {-1, 0x8000, 0},
      {int64_t{1} << 40, 0x7FFF, 32767 * kU},  // beyond the packed range: kept at its end
      {-(int64_t{1} << 40), 0xFFFF, -32767 * kU},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(igCompressedAnimationSequenceQS::encodeKeyTime(c.time), c.stored) << c.time;
    EXPECT_EQ(igCompressedAnimationSequenceQS::decodeKeyTime(c.stored), c.back) << c.time;
  }
}

// Keys at `times` with the translations, quarter turns about z, and each
// key's two control points, in a cycle of `duration`.
igTransformSequence1_5* makeTrackSource(const std::vector<int64_t>& times, int64_t duration, int translationMethod,
                                        int playMode) {
  auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
  const int n = static_cast<int>(times.size());
  sequence->setKeyCount(n);
  for (int k = 0; k < n; ++k) {
    sequence->setKeyTime(k, times[k]);
    // This is pi / 4 per key, half of the turn, because a quaternion holds the sine and cosine of
    // the half angle. Key 1 is thus turned by 90 degrees and key 2 by 180 degrees, which is (0, 0,
    // 1, 0).
    const float a = 0.7853982f * k;
    // The axes behave differently on purpose: x rises by 4 per key, y jumps between -1 and 1, and
    // z grows with the square, so mixed-up axes or keys give visibly wrong results.
    sequence->setTranslationKey(k, Math::igVec3f{4.0f * k, k % 2 ? 1.0f : -1.0f, 0.5f * k * k});
    sequence->setQuaternionKey(k, Math::igQuaternionf{0, 0, std::sin(a), std::cos(a)});
    sequence->setScaleKey(k, Math::igVec3f{1, 1, 1});
  }
  sequence->setInterpolationMethod(0, translationMethod);
  // The control points' y values of 3 and -3 lie outside the keys' y range of -1 to 1, so they
  // cannot be packed by reusing the limits of the keys' y. Key 0 gets x values 1 and 3, between
  // its own 0 and the next key's 4.
  if (translationMethod == Math::IG_MATH_INTERPOLATION_BEZIER)
    for (int k = 0; k < n; ++k)
      sequence->setInterpolationData(k, 0, Math::igVec3f{4.0f * k + 1, 3, -2}, Math::igVec3f{4.0f * k + 3, -3, 2});
  sequence->setAnimationDuration(duration);
  sequence->_playMode = playMode;
  return sequence;
}

TEST(igCompressedAnimationSequenceQSTest, ABuiltTrackPlaysItsSequenceWithinOneQuantisationStep) {
  Sg::testing::startSgCore();
  const struct {
    const char* name;
    int translationMethod;
  } kTracks[] = {
      {"igCompressedAnimationSequenceQS", Math::IG_MATH_INTERPOLATION_LINEAR},
      {"igCompressedAnimationSequenceQS", Math::IG_MATH_INTERPOLATION_NONE},
      {"igCompressedBezierAnimationSequenceQS", Math::IG_MATH_INTERPOLATION_BEZIER},
      {"igCompressedBezierAnimationSequenceQS", Math::IG_MATH_INTERPOLATION_LINEAR},
  };
  for (const auto& t : kTracks) {
    for (int mode : {Utils::IG_UTILS_PLAY_MODE_REPEAT, Utils::IG_UTILS_PLAY_MODE_CLAMP,
                     Utils::IG_UTILS_PLAY_MODE_BOUNCE, Utils::IG_UTILS_PLAY_MODE_LOOP}) {
      SCOPED_TRACE(::testing::Message() << t.name << " method " << t.translationMethod << " mode " << mode);
      // The first key lies before time 0, which tests a negative key time, and the last key at 8U
      // leaves half of the 16U cycle without keys. There the play modes differ, for example LOOP
      // heads back to the first key.
      igTransformSequence1_5* sequence =
          makeTrackSource({-4 * kU, 0, 3 * kU, 8 * kU}, 16 * kU, t.translationMethod, mode);
      auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>(t.name);
      track->buildFromSequence(sequence);
      EXPECT_EQ(track->getKeyCount(), 4);
      EXPECT_EQ(track->_channels, sequence->_drivenChannels);
      EXPECT_EQ(track->getAnimationDuration(), static_cast<uint64_t>(16 * kU));
      EXPECT_EQ(track->_playMode, mode);
      EXPECT_EQ(track->_interpolationMethod[0], t.translationMethod);
      EXPECT_EQ(track->_interpolationMethod[1], Math::IG_MATH_INTERPOLATION_SLERP);
      EXPECT_TRUE(track->hasValuesForEveryKey());
      EXPECT_EQ(igCompressedAnimationSequenceQS::decodeKeyTime(
                    static_cast<const uint16_t*>(track->_compressedTimeList->getData())[0]),
                -4 * kU);
      // The step is the spacing of the packed values, so it bounds the rounding error of a decoded
      // key. A Bezier sample mixes keys and control points with weights that add up to 1, so its
      // error stays within the larger of the two steps.
      float translationStep = track->_translationRangeOverMaxUShort;
      if (t.translationMethod == Math::IG_MATH_INTERPOLATION_BEZIER)
        translationStep =
            std::max(translationStep,
                     static_cast<igCompressedBezierAnimationSequenceQS*>(track)->_bezierTranslationRangeOverMaxUShort);
      const float rotationStep = track->_quaternionRangeOverMaxUShort;
      // Quarter units give samples on the keys and between them. The range starts 2U before the
      // first key and runs to two and a half cycles, so that wrapping and bouncing back are both
      // covered.
      for (int64_t time = -6 * kU; time <= 40 * kU; time += kU / 4) {
        // The 99s make an output that getTransform leaves unwritten fail the comparison.
        Math::igVec3f expected, got{99, 99, 99};
        Math::igQuaternionf expectedRotation, gotRotation{99, 99, 99, 99};
        sequence->sampleTransform(&expectedRotation, &expected, nullptr, time, nullptr);
        track->getTransform(&gotRotation, &got, nullptr, time, nullptr);
        SCOPED_TRACE(::testing::Message() << "time " << static_cast<double>(time) / kU << "U");
        EXPECT_NEAR(got.x, expected.x, translationStep + 1e-5f);
        EXPECT_NEAR(got.y, expected.y, translationStep + 1e-5f);
        EXPECT_NEAR(got.z, expected.z, translationStep + 1e-5f);
        EXPECT_NEAR(gotRotation.z, expectedRotation.z, rotationStep + 1e-5f);
        EXPECT_NEAR(gotRotation.w, expectedRotation.w, rotationStep + 1e-5f);
        // The matrix holds the same rotation and translation.
        Math::igMatrix44f matrix, rotation;
        track->getMatrix(matrix, time);
        Math::igQuaternionf::getMatrix(gotRotation, rotation);
        // Compared exactly, not within a step: the matrix has to come from the same decoded values
        // as getTransform. Elements 12 and 14 are the x and z of the translation.
        EXPECT_EQ(matrix.m[12], got.x);
        EXPECT_EQ(matrix.m[14], got.z);
        EXPECT_EQ(matrix.m[0], rotation.m[0]);
        EXPECT_EQ(matrix.m[1], rotation.m[1]);
        EXPECT_EQ(matrix.m[15], 1.0f);
      }
      track->release();
      sequence->release();
    }
  }
}

TEST(igCompressedAnimationSequenceQSTest, TimesBeyondTheCycleFollowThePlayMode) {
  Sg::testing::startSgCore();
  using namespace Utils;
  // Keys at 0, 4U, 8U, a cycle of 12U: the translations' x is 0, 4, 8.
  const struct {
    // Between the keys x equals the time in units, so each expected x shows the time that was
    // really played. REPEAT at 14U wraps to 2U and gives 2. LOOP at 11U is 3/4 of the way from the
    // key at 8U to the end of the cycle at 12U, so x falls from 8 to 2.
    int mode;
    uint64_t duration;
    int64_t time;
    float x;
  } kCases[] = {
      {IG_UTILS_PLAY_MODE_CLAMP, 12 * kU, 8 * kU, 8.0f},  // on the last key: fraction 1 of the last segment
      {IG_UTILS_PLAY_MODE_CLAMP, 12 * kU, 13 * kU, 8.0f},
      {IG_UTILS_PLAY_MODE_BOUNCE, 12 * kU, 12 * kU + 5 * kU, 7.0f},  // D + x plays as D - x
      {IG_UTILS_PLAY_MODE_LOOP, 12 * kU, 11 * kU, 2.0f},             // from the last key towards the first
      {IG_UTILS_PLAY_MODE_REPEAT, 12 * kU, 10 * kU, 8.0f},
      {IG_UTILS_PLAY_MODE_REPEAT, 12 * kU, 14 * kU, 2.0f},
      {IG_UTILS_PLAY_MODE_REPEAT, 12 * kU, -kU, 0.0f},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 12 * kU, 13 * kU, 0.0f},  // modes 4 to 10: the first key
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 12 * kU, 13 * kU, 0.0f},
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 12 * kU, 2 * kU, 2.0f},
      // A cycle of 0: the first key instead of a division by zero; CLAMP
      // does not divide and stays on the last.
      {IG_UTILS_PLAY_MODE_REPEAT, 0, 5 * kU, 0.0f},
      {IG_UTILS_PLAY_MODE_LOOP, 0, 5 * kU, 0.0f},
      {IG_UTILS_PLAY_MODE_BOUNCE, 0, 5 * kU, 0.0f},
      {IG_UTILS_PLAY_MODE_CLAMP, 0, 5 * kU, 8.0f},
      {IG_UTILS_PLAY_MODE_REPEAT, 0, 0, 0.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " time " << c.time / kU << "U");
    igTransformSequence1_5* sequence = makeTrackSource({0, 4 * kU, 8 * kU}, 12 * kU, 1, c.mode);
    auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>("igCompressedAnimationSequenceQS");
    track->buildFromSequence(sequence);
    // Set after building, so the rows with a cycle of 0 change only the track and still pack from
    // a sequence with a normal cycle.
    track->setAnimationDuration(c.duration);
    Math::igVec3f translation{99, 99, 99};
    track->getTransform(nullptr, &translation, nullptr, c.time, nullptr);
    EXPECT_NEAR(translation.x, c.x, 2e-4f);
    track->release();
    sequence->release();
  }
}

// Equal values have a range of 0, so packing must not divide by it. The stored numbers become 0
// and decoding gives the base alone, 2.5 + 0 * 0.
TEST(igCompressedAnimationSequenceQSTest, EqualValuesQuantiseToZeroWithAZeroStep) {
  Sg::testing::startSgCore();
  // The last two keys share the time 4U, which makes a segment of length 0 for the check further
  // down.
  igTransformSequence1_5* sequence = makeTrackSource({0, 4 * kU, 4 * kU}, 12 * kU, 1, 0);
  for (int k = 0; k < 3; ++k) {
    sequence->setTranslationKey(k, Math::igVec3f{2.5f, 2.5f, 2.5f});
    sequence->setQuaternionKey(k, Math::igQuaternionf{0.5f, 0.5f, 0.5f, 0.5f});
  }
  auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>("igCompressedAnimationSequenceQS");
  track->buildFromSequence(sequence);
  EXPECT_EQ(track->_translationBase, 2.5f);
  EXPECT_EQ(track->_translationRangeOverMaxUShort, 0.0f);
  EXPECT_EQ(track->_quaternionBase, 0.5f);
  EXPECT_EQ(track->_quaternionRangeOverMaxUShort, 0.0f);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(static_cast<const uint16_t*>(track->_compressedTranslationList->getData())[i], 0);
  Math::igVec3f translation;
  Math::igQuaternionf rotation;
  track->getTransform(&rotation, &translation, nullptr, 2 * kU, nullptr);
  EXPECT_EQ(translation.y, 2.5f);
  EXPECT_FLOAT_EQ(rotation.w, 0.5f);
  // Two keys at one time: fraction 0, the first of them.
  track->getTransform(nullptr, &translation, nullptr, 4 * kU, nullptr);
  EXPECT_EQ(translation.x, 2.5f);

  track->getTranslationKey(1, translation);
  EXPECT_EQ(translation.z, 2.5f);
  // Key 3 is one past the end. The output still holds 2.5 from the call before, so the 0 shows
  // that it is overwritten and not just left alone.
  track->getTranslationKey(3, translation);
  EXPECT_EQ(translation.z, 0.0f) << "no such key";
  // Each call hands out the same vector, so a result lasts only until the next call and must be
  // copied to be kept. Reading x after asking for key 2 works here because the keys are equal.
  Math::igVec3f* shared = track->getTranslationKeyShared(0);
  EXPECT_EQ(shared, track->getTranslationKeyShared(2));
  EXPECT_EQ(shared->x, 2.5f);
  track->release();
  sequence->release();
}

}  // namespace
