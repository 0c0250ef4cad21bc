/*
 * Follows a time through the key-framed sources: the play mode maps it into the source's window,
 * findKeyInterval() picks a pair of keys around the mapped time, and an interface blends their
 * values into `_tmp`. evaluate() answers 1 when it stored a value and 0 when the source cannot be
 * used, in which case `_tmp` stays as it was. The tests take these stages in that order, then
 * sources with bad windows, lists or classes, and last the Bezier interface with four control
 * points per key. The tables rebuild the shared source for each case through makeSource().
 */
#include "engine/utils/igDataPumpSource.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/utils/igDataPumpInterface.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;
using Math::igVec4f;

// The fixture and the linear interface each hold a reference to the current source. The interface
// itself is made once and kept when the source is replaced, so its `_tmp` carries over from case
// to case.
class DataPumpSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
  void TearDown() override {
    igObject::releaseIfSet(source);
    igObject::releaseIfSet(linear);
  }
  // A float source whose key values are the key times.
  void makeSource(std::initializer_list<int64_t> keys, int mode, int64_t start, int64_t end) {
    // Drops the fixture's reference to the previous source; the interface's reference goes
    // separately further down, so a table of cases leaks nothing.
    igObject::releaseIfSet(source);
    source = igDataPumpFloatSource::instantiateFromPool(nullptr);
    source->_timeList = igLongList::instantiateFromPool(nullptr);
    source->_floatList = igFloatList::instantiateFromPool(nullptr);
    for (int64_t key : keys) {
      // Time and value are appended together, which keeps the two lists equally long and lets
      // expected values be read off the key times.
      source->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
      const float value = static_cast<float>(key);
      source->_floatList->appendArraySized(1, &value, igFloatList::kElementSize);
    }
    source->_timeMode = static_cast<IG_UTILS_PLAY_MODE>(mode);
    source->_timeStart = start;
    // The field takes the window's end, not its length: with 5 and 15 the bounce-once cases turn
    // back at 15, so 24 maps to 15 - 9 = 6.
    source->_timeDuration = end;
    if (!linear) linear = igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
    igObject::releaseIfSet(linear->_source);
    linear->_source = source;
    // `source` now has two owners, the fixture and the interface, and each gives up its own
    // reference later.
    source->addRef();
  }
  // For times that must give a pair. A refusal is recorded as a failure but does not stop the
  // test, so the interval starts out zeroed.
  igDataPumpSource::KeyInterval keysAt(int64_t time) {
    igDataPumpSource::KeyInterval keys{};
    EXPECT_TRUE(source->findKeyInterval(time, keys));
    return keys;
  }

  igDataPumpFloatSource* source = nullptr;
  igDataPumpFloatLinearInterface* linear = nullptr;
};

TEST_F(DataPumpSourceTest, NewSourceRepeatsWithOneValuePerKey) {
  // Made directly because makeSource() would overwrite the mode and start that are checked here.
  igDataPumpVec4fSource* fresh = igDataPumpVec4fSource::instantiateFromPool(nullptr);
  EXPECT_EQ(fresh->_timeMode, IG_UTILS_PLAY_MODE_REPEAT);
  EXPECT_EQ(fresh->_timeStart, 0);
  EXPECT_EQ(fresh->_sourceCount, 1);
  EXPECT_EQ(fresh->_timeList, nullptr);
  fresh->release();
  igMetaEnum* modes = getMetaEnum_IG_UTILS_PLAY_MODE();
  // A second call must return the same object, so the enum is built once and pointers to it can be
  // compared.
  EXPECT_EQ(modes, getMetaEnum_IG_UTILS_PLAY_MODE());
  EXPECT_EQ(modes->getCount(), 11);
  EXPECT_STREQ(modes->getName(IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE).getString(),
               "IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE");
}

// Repeat and manual count both ends, a period of 11 for 0 to 10, so 11 maps to 0 and -1 to 10; the
// unknown mode 42 does the same, 23 - 22 = 1. Loop has a period of 10, so 11 maps to 1. Reverse
// modes mirror the forward result: bounce-once takes 18 to 12 in 5 to 15, and 5 + 15 - 12 = 8.
// Reverse repeat subtracts from its period, so 0 gives 11, one past the window's end.
TEST_F(DataPumpSourceTest, PlayModesMapTimesIntoTheWindow) {
  struct Case {
    int mode;
    int64_t start, end, time, mapped;
  };
  const Case cases[] = {
      {IG_UTILS_PLAY_MODE_CLAMP, 0, 10, -5, 0},
      {IG_UTILS_PLAY_MODE_CLAMP, 0, 10, 15, 10},
      {IG_UTILS_PLAY_MODE_CLAMP, 0, 10, 4, 4},
      {IG_UTILS_PLAY_MODE_REPEAT, 0, 10, 11, 0},
      {IG_UTILS_PLAY_MODE_REPEAT, 0, 10, -1, 10},
      {IG_UTILS_PLAY_MODE_MANUAL, 0, 10, 11, 0},
      {IG_UTILS_PLAY_MODE_MANUAL, 0, 10, -1, 10},
      {42, 0, 10, 23, 1},
      {IG_UTILS_PLAY_MODE_LOOP, 0, 10, 11, 1},
      {IG_UTILS_PLAY_MODE_LOOP, 0, 10, -1, 9},
      {IG_UTILS_PLAY_MODE_BOUNCE, 0, 10, 12, 8},
      {IG_UTILS_PLAY_MODE_BOUNCE, 0, 10, -3, 3},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 0, 10, 20, 0},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 0, 10, 21, 0},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 5, 15, 24, 6},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 5, 15, 26, 5},
      {IG_UTILS_PLAY_MODE_BOUNCEONCE, 5, 15, 4, 5},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 100, 200, 120, 180},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 100, 200, 250, 100},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 100, 200, 50, 200},
      {IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 100, 200, 100, 200},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 5, 15, 3, 15},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 5, 15, 5, 15},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 5, 15, 25, 15},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 5, 15, 18, 8},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 0, 10, 0, 11},
      {IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 0, 10, 10, 1},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 0, 10, 12, 2},
      {IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 0, 10, 3, 7},
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 0, 10, 3, 7},
      {IG_UTILS_PLAY_MODE_REVERSE_LOOP, 0, 10, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " window " << c.start << ".." << c.end << " time "
                                      << c.time);
    // The two keys are there so that a pair can be found; the result of interest is the mapped
    // time, which comes back in the interval.
    makeSource({0, 10}, c.mode, c.start, c.end);
    EXPECT_EQ(keysAt(c.time).time, c.mapped);
  }
}

// Odd and even in the bounce cases count trips across the window. Time 11 is on trip 1, the way
// back, and maps to 9, after the last key at 8; time 9 is on trip 0 and also lies after that key,
// yet gets a different second key.
TEST_F(DataPumpSourceTest, KeyPairsByModeFamily) {
  struct Case {
    int mode;
    int64_t end, time;
    int first;
    int64_t firstTime;
    int second;
    // Not always the second key's own time: when loop wraps to key 0 it gives the window's end,
    // 10, so that an interval from 8 to 10 is left to blend over. Repeat gives key 0's real time,
    // 0.
    int64_t secondTime;
  };
  // Keys at 0, 4 and 8 in the window 0 .. end.
  const Case cases[] = {
      // An exact hit repeats the key except in the clamp modes.
      {IG_UTILS_PLAY_MODE_REPEAT, 10, 4, 1, 4, 1, 4},
      {IG_UTILS_PLAY_MODE_CLAMP, 10, 4, 1, 4, 2, 8},
      {IG_UTILS_PLAY_MODE_CLAMP, 10, 8, 2, 8, 2, 8},
      {IG_UTILS_PLAY_MODE_LOOP, 10, 4, 1, 4, 1, 4},
      {IG_UTILS_PLAY_MODE_BOUNCE, 10, 4, 1, 4, 1, 4},
      // After the last key: repeat wraps to key 0, loop runs to E with key 0.
      {IG_UTILS_PLAY_MODE_REPEAT, 10, 9, 2, 8, 0, 0},
      {IG_UTILS_PLAY_MODE_LOOP, 10, 9, 2, 8, 0, 10},
      {IG_UTILS_PLAY_MODE_CLAMP, 10, 9, 2, 8, 2, 8},
      // Bounce: odd ends at E, even goes back a key.
      {IG_UTILS_PLAY_MODE_BOUNCE, 10, 11, 2, 8, 2, 10},
      {IG_UTILS_PLAY_MODE_BOUNCE, 10, 9, 2, 8, 1, 4},
      {IG_UTILS_PLAY_MODE_BOUNCE, 10, 2, 0, 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " time " << c.time);
    makeSource({0, 4, 8}, c.mode, 0, c.end);
    const igDataPumpSource::KeyInterval keys = keysAt(c.time);
    EXPECT_EQ(keys.firstIndex, c.first);
    EXPECT_EQ(keys.firstTime, c.firstTime);
    EXPECT_EQ(keys.secondIndex, c.second);
    EXPECT_EQ(keys.secondTime, c.secondTime);
  }

  // A time before the first key takes key 0 and no exact hit.
  makeSource({2, 4}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  igDataPumpSource::KeyInterval keys = keysAt(1);
  EXPECT_EQ(keys.firstIndex, 0);
  EXPECT_EQ(keys.secondIndex, 1);

  // A single key in a bounce pairs with itself.
  makeSource({5}, IG_UTILS_PLAY_MODE_BOUNCE, 0, 10);
  keys = keysAt(3);
  EXPECT_EQ(keys.firstIndex, 0);
  EXPECT_EQ(keys.secondIndex, 0);
  EXPECT_EQ(keys.secondTime, 5);
  // The bounce takes 3 to a pair made of key 0 twice, so the result is that key's value, with no
  // second value to blend in.
  EXPECT_EQ(linear->evaluate(3), 1);
  EXPECT_EQ(linear->_tmp, 5.0f);
}

// The value is v1 + f x (v2 - v1) with f = (time - t1) / (t2 - t1). Loop at 6 has t1 = 4 and t2 =
// 8, so f = 0.5 and 4 + 0.5 x (0 - 4) = 2. Repeat at 6 has t2 = 0, so f = 2 / -4 and 4 - 0.5 x (0
// - 4) = 6.
TEST_F(DataPumpSourceTest, LinearValuesFollowTheKeyPair) {
  struct Case {
    int mode;
    int64_t end, time;
    float value;
  };
  // Keys 0 and 4 with the values 0 and 4.
  const Case cases[] = {
      {IG_UTILS_PLAY_MODE_LOOP, 8, 6, 2.0f},     // halfway from key 1 back to key 0
      {IG_UTILS_PLAY_MODE_CLAMP, 8, -5, 0.0f},   // before the window: key 0
      {IG_UTILS_PLAY_MODE_CLAMP, 8, 1, 1.0f},    // between the keys
      {IG_UTILS_PLAY_MODE_REPEAT, 8, 6, 6.0f},   // pairs with key 0 at time 0: f = -0.5, extrapolated
      {IG_UTILS_PLAY_MODE_BOUNCE, 8, 10, 4.0f},  // odd, mapped to 6: key 1 toward E keeps key 1's value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " time " << c.time);
    makeSource({0, 4}, c.mode, 0, c.end);
    EXPECT_EQ(linear->evaluate(c.time), 1);
    EXPECT_EQ(linear->_tmp, c.value);
  }
  // Equal key times give the first key's value.
  makeSource({3, 3}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  // Both values would otherwise be 3 and either key would pass. With equal times f would be 0 / 0,
  // so this case needs its own answer.
  static_cast<float*>(source->_floatList->_data)[0] = 7.0f;
  EXPECT_EQ(linear->evaluate(3), 1);
  EXPECT_EQ(linear->_tmp, 7.0f);
}

// Sources read from files are used as they come: none of these may divide
// by zero or read outside its lists; each counts as no source.
TEST_F(DataPumpSourceTest, SourcesThatCannotBeEvaluatedCountAsNoSource) {
  struct Case {
    const char* what;
    int mode;
    int64_t start, end;
  };
  // Loop and bounce need end - start above 0. Repeat needs end - start + 1 above 0: 5 to 4 gives
  // exactly 0, 5 to 0 gives -4, and the span from INT64_MIN to INT64_MAX does not fit in 64 bits.
  const Case windows[] = {
      {"loop window of 0", IG_UTILS_PLAY_MODE_LOOP, 5, 5},
      {"reverse loop window below 0", IG_UTILS_PLAY_MODE_REVERSE_LOOP, 5, 2},
      {"bounce window of 0", IG_UTILS_PLAY_MODE_BOUNCE, 0, 0},
      {"bounce-once window below 0", IG_UTILS_PLAY_MODE_BOUNCEONCE, 0, -4},
      {"reverse bounce window of 0", IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 3, 3},
      {"reverse bounce-once window of 0", IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 3, 3},
      {"repeat period of 0", IG_UTILS_PLAY_MODE_REPEAT, 5, 4},
      {"reverse repeat period below 0", IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 5, 0},
      {"repeat window overflowing", IG_UTILS_PLAY_MODE_REPEAT, INT64_MIN, INT64_MAX},
  };
  for (const Case& c : windows) {
    SCOPED_TRACE(c.what);
    makeSource({0, 4}, c.mode, c.start, c.end);
    // A marker no key holds: it must still be there after the refusal, which shows that evaluate()
    // writes nothing when it answers 0.
    linear->_tmp = -1.0f;
    igDataPumpSource::KeyInterval keys{};
    EXPECT_FALSE(source->findKeyInterval(3, keys));
    EXPECT_EQ(linear->evaluate(3), 0);
    EXPECT_EQ(linear->_tmp, -1.0f);
  }
  // Windows that give a period still evaluate.
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_REPEAT, 5, 5);
  // A repeat window from 5 to 5 has a period of 1, and clamp, next, divides by no period, so equal
  // ends are valid for both.
  EXPECT_EQ(linear->evaluate(123), 1);
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_CLAMP, 5, 5);
  EXPECT_EQ(linear->evaluate(123), 1);
  // The window is 3 x 2^61 long, which fits in 64 bits, but twice that length does not, and
  // neither does INT64_MAX minus the start. The mapping has to get through both ends of the time
  // range without relying on such sums.
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_BOUNCEONCE, -(int64_t{1} << 61), int64_t{1} << 62);
  EXPECT_EQ(linear->evaluate(INT64_MIN), 1);
  EXPECT_EQ(linear->evaluate(INT64_MAX), 1);
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_LOOP, -(int64_t{1} << 61), int64_t{1} << 62);
  EXPECT_EQ(linear->evaluate(INT64_MAX), 1);

  // No keys, or fewer values than keys.
  makeSource({}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  EXPECT_EQ(linear->evaluate(1), 0);
  igObject::releaseIfSet(source->_timeList);
  // The source gave up its count on the list, so the field is cleared as well; a source with no
  // time list must then answer like one with no keys.
  source->_timeList = nullptr;
  EXPECT_EQ(linear->evaluate(1), 0);
  makeSource({0, 4, 8}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  // Three keys but two values: clamp takes time 9 to key 2, whose value would lie past the end of
  // the list.
  source->_floatList->_count = 2;
  linear->_tmp = -1.0f;
  EXPECT_EQ(linear->evaluate(9), 0);
  EXPECT_EQ(linear->_tmp, -1.0f);
  igObject::releaseIfSet(linear->_source);
  linear->_source = nullptr;
  EXPECT_EQ(linear->evaluate(1), 0);

  // Lists and sources of other classes than the fields name.
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  igIntList* ints = igIntList::instantiateFromPool(nullptr);
  const int32_t times[] = {0, 4};
  ints->appendArraySized(2, times, igIntList::kElementSize);
  igObject::releaseIfSet(source->_timeList);
  // The source takes over the test's reference to the int list. Two 32-bit elements fill half the
  // bytes that two 64-bit times would, so the class of the list has to be checked at run time
  // before its count is believed.
  source->_timeList = reinterpret_cast<igLongList*>(ints);
  EXPECT_EQ(source->getKeyCount(), 0);
  EXPECT_EQ(linear->evaluate(1), 0);
  makeSource({0, 4}, IG_UTILS_PLAY_MODE_CLAMP, 0, 10);
  igObject::releaseIfSet(source->_floatList);
  source->_floatList = reinterpret_cast<igFloatList*>(igIntList::instantiateFromPool(nullptr));
  EXPECT_EQ(source->getValueCount(), 0);
  EXPECT_EQ(linear->evaluate(1), 0);
  igDataPumpVec3fSource* vectors = igDataPumpVec3fSource::instantiateFromPool(nullptr);
  igObject::releaseIfSet(linear->_source);
  // The interface now owns the vector source, and the fixture still holds the float source it
  // replaced. The cast hides the mismatch from the compiler, so evaluate() has to find it.
  linear->_source = reinterpret_cast<igDataPumpFloatSource*>(vectors);
  EXPECT_EQ(linear->evaluate(1), 0);
}

// Adds a Bezier interface whose source has one group of control points per key. The inherited
// `source` and `linear` stay null in these tests, which the base TearDown accepts.
class BezierTest : public DataPumpSourceTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it starts the utils library that the pools below belong
    // to.
    DataPumpSourceTest::SetUp();
    bezier = igDataPumpVec4fBezierInterface::instantiateFromPool(nullptr);
    points = igDataPumpVec4fSource::instantiateFromPool(nullptr);
    points->_timeList = igLongList::instantiateFromPool(nullptr);
    points->_v4fList = Math::igVec4fList::instantiateFromPool(nullptr);
    for (int64_t key : {0, 10}) points->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
    // With four values per key, the group of key k begins at index 4k in the list.
    points->_sourceCount = 4;
    // Two groups of four control points; group g's point p is (g, p, 0, 1) x 1 .. 4.
    for (int g = 0; g < 2; ++g)
      for (int p = 0; p < 4; ++p) {
        const igVec4f point(static_cast<float>(g), static_cast<float>(p), 0.0f, 1.0f);
        points->_v4fList->appendArraySized(1, &point, Math::igVec4fList::kElementSize);
      }
    // Hands over the one reference to `points`. TearDown therefore releases just the interface,
    // and a release of `points` as well would be one too many.
    bezier->_source = points;
  }
  void TearDown() override {
    bezier->release();
    DataPumpSourceTest::TearDown();
  }
  igDataPumpVec4fBezierInterface* bezier = nullptr;
  igDataPumpVec4fSource* points = nullptr;
};

// An exact hit in repeat pairs the key with itself and takes the end of its curve, while clamp
// pairs key 0 with key 1 and starts at u = 0. At u = 0.5 the weights are 1, 3, 3 and 1 eighths, so
// y = (0 + 3 + 6 + 3) / 8 = 1.5.
TEST_F(BezierTest, CurveOfTheFirstKeysGroup) {
  struct Case {
    int mode;
    int64_t time;
    float x, y;
  };
  const Case cases[] = {
      {IG_UTILS_PLAY_MODE_REPEAT, 0, 0.0f, 3.0f},  // exact hit: P3 of group 0
      {IG_UTILS_PLAY_MODE_CLAMP, 0, 0.0f, 0.0f},   // clamp exact hit before the last key: P0
      {IG_UTILS_PLAY_MODE_CLAMP, 10, 1.0f, 3.0f},  // the last key pairs with itself: P3 of group 1
      {IG_UTILS_PLAY_MODE_CLAMP, 5, 0.0f, 1.5f},   // u = 0.5 over the points 0, 1, 2, 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " time " << c.time);
    points->_timeMode = static_cast<IG_UTILS_PLAY_MODE>(c.mode);
    points->_timeDuration = 10;
    EXPECT_EQ(bezier->evaluate(c.time), 1);
    EXPECT_EQ(bezier->_tmp.x, c.x);
    EXPECT_EQ(bezier->_tmp.y, c.y);
    EXPECT_EQ(bezier->_tmp.w, 1.0f);
  }
  // A group past the end of the list counts as no source.
  points->_v4fList->_count = 6;
  points->_timeMode = IG_UTILS_PLAY_MODE_CLAMP;
  bezier->_tmp = igVec4f(9, 9, 9, 9);
  // Time 10 needs group 1, indices 4 to 7, and the list now ends at 6. Time 5 below needs just
  // group 0, indices 0 to 3, and still evaluates.
  EXPECT_EQ(bezier->evaluate(10), 0);
  EXPECT_EQ(bezier->_tmp.x, 9.0f);
  EXPECT_EQ(bezier->evaluate(5), 1);
  // A negative group size would put the group of key 1 before the start of the list.
  points->_sourceCount = -1;
  EXPECT_EQ(bezier->evaluate(10), 0);
}

}  // namespace
}  // namespace Gap::Utils::testing
