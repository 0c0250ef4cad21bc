/*
 * Checks the data that morph nodes work from: the primitive set-up of a morph base and the
 * evaluation of a sequence into a list of weights. A sequence holds one track per output element
 * plus key times the tracks can share; evaluate measures the time from the key-frame offset, folds
 * it by play mode and duration, finds the surrounding keys and interpolates the track's values. A
 * track with key times of its own uses those instead. The cases reach the ends of this path, such
 * as times outside the keys, a duration of 0 and an output list shorter than the tracks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphSequence.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

TEST(igMorphTest, NewSequencesAndTracksStartFromTheirDefaults) {
  startSgCore();
  EXPECT_EQ(createByName("igMorphSequenceSource"), nullptr);

  auto* sequence = createByName<igMorphSequence>("igMorphSequence");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->_keyCount, -1);
  EXPECT_EQ(sequence->_playMode, Utils::IG_UTILS_PLAY_MODE_REPEAT);
  EXPECT_EQ(sequence->_interpolationMethod, Math::IG_MATH_INTERPOLATION_LINEAR);
  ASSERT_NE(sequence->_coefList, nullptr);
  ASSERT_NE(sequence->_timeList, nullptr);
  EXPECT_EQ(sequence->_coefList->getCount(), 0);
  EXPECT_EQ(sequence->_startTime, 0.0f);
  sequence->release();

  auto* track = createByName<igMorphSequenceData>("igMorphSequenceData");
  ASSERT_NE(track, nullptr);
  // Having 0 keys of its own is what sends a track to the sequence's shared keys; the evaluation
  // test leaves it so for track 0.
  EXPECT_EQ(track->_keyCount, 0);
  EXPECT_EQ(track->_lastKey, -1);
  EXPECT_NE(track->_timeList, nullptr);
  EXPECT_NE(track->_dataList, nullptr);
  EXPECT_NE(track->_interpList, nullptr);
  track->release();

  auto* base = createByName<igMorphBase>("igMorphBase");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->_primType, Gfx::IG_GFX_DRAW_POINTS);
  EXPECT_EQ(base->_vertexArray, nullptr);
  EXPECT_EQ(base->_stripLengths, nullptr);
  base->release();
}

TEST(igMorphTest, OnlyStripAndFanPrimitivesGiveTheMorphBaseStripLengths) {
  startSgCore();
  const struct {
    Gfx::IG_GFX_DRAW type;
    bool strips;
  } kCases[] = {
      {Gfx::IG_GFX_DRAW_POINTS, false},        {Gfx::IG_GFX_DRAW_LINES, false},
      {Gfx::IG_GFX_DRAW_LINE_STRIP, true},     {Gfx::IG_GFX_DRAW_TRIANGLES, false},
      {Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, true}, {Gfx::IG_GFX_DRAW_TRIANGLE_FAN, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    auto* base = createByName<igMorphBase>("igMorphBase");
    base->setPrimitives(c.type, 3, 7);
    EXPECT_EQ(base->_primType, c.type);
    EXPECT_EQ(base->_numPrims, 3u);
    EXPECT_EQ(base->_offset, 7u);
    // A strip or fan needs a vertex count per primitive; for points, lines and separate triangles
    // the count follows from the type, so no array is made.
    ASSERT_EQ(base->_stripLengths != nullptr, c.strips);
    if (c.strips) {
      EXPECT_EQ(base->_stripLengths->_numStrips, 3u);
      base->setStripLength(2, 5);
      EXPECT_EQ(base->getStripLength(2), 5u);
      // A strip beyond the array is neither written nor read.
      base->setStripLength(3, 9);
      EXPECT_EQ(base->getStripLength(3), 0u);
    } else {
      // Without an array the length reads as 0 instead of following a null pointer.
      EXPECT_EQ(base->getStripLength(0), 0u);
    }
    base->release();
  }
}

// T sets both the element size and how the bits are written, so the literals must match the list:
// 0u for times, 0.0f for values. A plain {0, 30} would store int bits in a float list.
template <class List, class T>
void fill(List* list, std::initializer_list<T> values) {
  list->setCount(static_cast<int>(values.size()), static_cast<int>(sizeof(T)));
  int i = 0;
  for (T v : values) static_cast<T*>(list->getData())[i++] = v;
}

struct SequenceCase {
  const char* name;
  Utils::IG_UTILS_PLAY_MODE mode;
  Math::IG_MATH_INTERPOLATION method;
  std::initializer_list<uint32_t> times;  // shared key times
  uint32_t duration;
  // Key times and the duration use this unit of 262144 ns too; a negative value lies before the
  // offset.
  int64_t units;  // 2^18 ns after the key-frame offset
  // Expected from track 0. At 50, halfway between the values 1 and 10, that is 5.5. Repeat takes
  // 350 to 50. Bounce runs backwards after 300, so 450 reads as 600 - 450 = 150, halfway from 10
  // to 20. Loop blends the last key towards key 0 up to the duration: at 250, halfway from 20 to
  // 1, it gives 10.5, and at 299 it gives 20 - 19 x 0.99 = 1.19.
  float value;
};

// Values (1, 10, 20) at the keys; a duration of 300 units.
const SequenceCase kSequences[] = {
    {"linear", Utils::IG_UTILS_PLAY_MODE_REPEAT, Math::IG_MATH_INTERPOLATION_LINEAR, {0, 100, 200}, 300, 50, 5.5f},
    {"repeat folds",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     350,
     5.5f},
    {"after the last key",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     250,
     20.0f},
    {"loop closes on key 0",
     Utils::IG_UTILS_PLAY_MODE_LOOP,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     250,
     10.5f},
    {"loop just before the end",
     Utils::IG_UTILS_PLAY_MODE_LOOP,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     299,
     1.19f},
    {"clamp holds the last",
     Utils::IG_UTILS_PLAY_MODE_CLAMP,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     300,
     20.0f},
    {"clamp within",
     Utils::IG_UTILS_PLAY_MODE_CLAMP,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     150,
     15.0f},
    {"bounce comes back",
     Utils::IG_UTILS_PLAY_MODE_BOUNCE,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     450,
     15.0f},
    {"bounce twice",
     Utils::IG_UTILS_PLAY_MODE_BOUNCE,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     650,
     5.5f},
    {"bounce once, back",
     Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     450,
     15.0f},
    {"bounce once, over",
     Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     600,
     1.0f},
    {"at the offset",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     0,
     1.0f},
    {"before the offset",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     300,
     -9,
     1.0f},
    {"no interpolation",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_NONE,
     {0, 100, 200},
     300,
     150,
     10.0f},
    // Controls (2, 3) between the first two keys: (1 + 3 x 2 + 3 x 3 + 10) / 8.
    {"bezier", Utils::IG_UTILS_PLAY_MODE_REPEAT, Math::IG_MATH_INTERPOLATION_BEZIER, {0, 100, 200}, 300, 50, 3.25f},
    {"no shared keys", Utils::IG_UTILS_PLAY_MODE_REPEAT, Math::IG_MATH_INTERPOLATION_LINEAR, {}, 300, 150, 1.0f},
    // A duration of 0 holds the first values instead of dividing by it.
    {"duration 0", Utils::IG_UTILS_PLAY_MODE_REPEAT, Math::IG_MATH_INTERPOLATION_LINEAR, {0, 100, 200}, 0, 50, 1.0f},
    {"duration 0, bounce",
     Utils::IG_UTILS_PLAY_MODE_BOUNCE,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200},
     0,
     50,
     1.0f},
    // Two keys at one time: the lower key's value.
    {"two keys at one time",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 100},
     300,
     100,
     10.0f},
    // More keys than values: the last value.
    {"keys past the values",
     Utils::IG_UTILS_PLAY_MODE_REPEAT,
     Math::IG_MATH_INTERPOLATION_LINEAR,
     {0, 100, 200, 250},
     300,
     225,
     20.0f},
};

TEST(igMorphTest, ASequenceEvaluatesItsTracksByPlayModeAndInterpolation) {
  startSgCore();
  // A nonzero offset shows that evaluate measures the time from it: otherwise 50 units would read
  // as about 77.
  const int64_t kOffset = 7000000;
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.name);
    auto* sequence = createByName<igMorphSequence>("igMorphSequence");
    sequence->_playMode = c.mode;
    sequence->_interpolationMethod = c.method;
    sequence->_animationDuration = c.duration;
    sequence->_keyFrameTimeOffset = kOffset;
    // Set by hand, as fill only sizes the time list. For the case without shared keys it is 0, and
    // track 0 then holds its first value.
    sequence->_keyCount = static_cast<int>(c.times.size());
    fill(sequence->_timeList, c.times);
    // Track 0 uses the shared keys; track 1 has keys of its own (0, 300)
    // and goes 0 -> 30; track 2 has no values and keeps its element.
    for (int t = 0; t < 3; ++t) {
      auto* track = createByName<igMorphSequenceData>("igMorphSequenceData");
      if (t == 0) {
        fill(track->_dataList, {1.0f, 10.0f, 20.0f});
        fill(track->_interpList, {2.0f, 3.0f});
      } else if (t == 1) {
        track->_keyCount = 2;
        fill(track->_timeList, {0u, 300u});
        fill(track->_dataList, {0.0f, 30.0f});
      }
      sequence->_coefList->append(track);
      track->release();
    }
    auto* out = Core::igFloatList::instantiateFromPool(nullptr);
    // -1 is none of the expected weights, so an element that evaluate leaves alone can be told
    // apart.
    fill(out, {-1.0f, -1.0f, -1.0f});
    // The 5 ns are far less than one unit and must not count: with two keys at 100, a time just
    // past them would give 20 instead of the expected 10.
    sequence->evaluate(out, kOffset + (c.units << 18) + 5);
    const auto* values = static_cast<const float*>(out->getData());
    EXPECT_NEAR(values[0], c.value, 1e-4);
    EXPECT_EQ(values[2], -1.0f) << "a track without values leaves its element";
    // An output shorter than the tracks takes only what it holds.
    out->setCount(1, 4);
    // Tracks 1 and 2 now have no element to write to; track 0 must still give the same value.
    sequence->evaluate(out, kOffset + (c.units << 18) + 5);
    EXPECT_NEAR(static_cast<const float*>(out->getData())[0], c.value, 1e-4);
    out->release();
    sequence->release();
  }
}

TEST(igMorphTest, ATrackWithItsOwnKeysIgnoresTheSharedOnes) {
  startSgCore();
  auto* sequence = createByName<igMorphSequence>("igMorphSequence");
  sequence->_animationDuration = 300;
  sequence->_keyCount = 2;
  // The shared keys end at 10, so following them at time 150 would hold the last value, 30. The
  // track's own keys give 30 x 150 / 300 = 15.
  fill(sequence->_timeList, {0u, 10u});
  auto* track = createByName<igMorphSequenceData>("igMorphSequenceData");
  track->_keyCount = 2;
  fill(track->_timeList, {0u, 300u});
  fill(track->_dataList, {0.0f, 30.0f});
  sequence->_coefList->append(track);
  track->release();
  auto* out = Core::igFloatList::instantiateFromPool(nullptr);
  fill(out, {0.0f});
  sequence->evaluate(out, int64_t{150} << 18);
  EXPECT_FLOAT_EQ(static_cast<const float*>(out->getData())[0], 15.0f);
  out->release();
  sequence->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
