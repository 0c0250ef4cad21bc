/*
 * Tests two random number generators: a Mersenne twister, checked against known outputs, and a
 * small generator whose results lie between 0 and 1. Both expose their state, so the tests can
 * check what a draw or a seeding did to it as well as the value returned. They differ across
 * files: the twister starts over from its default seed, while the other resumes where it was.
 */
#include "engine/utils/igRandomNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/object/igMetaObject.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class RandomNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

// The published MT19937 outputs under the 1998 seeding.
TEST_F(RandomNumberTest, TwisterFollowsTheReferenceSequence) {
  struct Case {
    igMetaObject* created;
    bool seedZero;
    uint32_t first[3];
  } cases[] = {
      {igMersenneTwisterRandomNumber::getClassMeta(), false, {3451403731u, 3506832599u, 4045271892u}},
      {igRandomNumber::getClassMeta(), false, {3451403731u, 3506832599u, 4045271892u}},
      {igMersenneTwisterRandomNumber::getClassMeta(), true, {477480905u, 3667282373u, 2229421029u}},
  };
  for (const Case& c : cases) {
    igObject* object = igMetaObject::createInstance(c.created);
    ASSERT_NE(object, nullptr);
    // Asserted before the downcast to the twister below, which would be invalid for an object of
    // another class.
    ASSERT_EQ(object->getMeta(), igMersenneTwisterRandomNumber::getClassMeta()) << "the abstract class's proxy";
    auto* random = static_cast<igRandomNumber*>(object);
    auto* twister = static_cast<igMersenneTwisterRandomNumber*>(object);
    if (c.seedZero) {
      random->setSeed(0);
      EXPECT_EQ(twister->_mt[0], 0u);
    }
    EXPECT_EQ(twister->_mti, 624) << "the first call regenerates";
    for (uint32_t expected : c.first) EXPECT_EQ(random->getRandom(), expected) << c.created->getName();
    // _mti is the next state word to use. At 624 all words are spent, so the first draw rebuilds
    // them and starts from 0; three draws then leave 3.
    EXPECT_EQ(twister->_mti, 3);
    object->release();
  }
}

TEST_F(RandomNumberTest, TwisterRegeneratesAfterEveryStateWord) {
  auto* twister = igMersenneTwisterRandomNumber::instantiateFromPool(nullptr);
  uint32_t value = 0;
  // Draws 1 and 625 both regenerate the state, so the 1000th output also depends on the second
  // rebuild.
  for (int i = 0; i < 1000; ++i) value = twister->getRandom();
  EXPECT_EQ(value, 3567471260u) << "the 1000th output of seed 5150";
  twister->setSeed(5150);
  EXPECT_EQ(twister->getRandom(), 3451403731u) << "seeding starts over";
  twister->release();
}

// The reset hook seeds whenever the object system calls it, also after a
// file's fields were read: a generator read back starts over from 5150.
TEST_F(RandomNumberTest, TwisterReadFromAFileStartsFromTheDefaultSeed) {
  for (bool swap : {false, true}) {
    auto* twister = igMersenneTwisterRandomNumber::instantiateFromPool(nullptr);
    twister->setSeed(77);
    for (int i = 0; i < 5; ++i) twister->getRandom();
    igRoundTrip trip(twister, swap);
    auto* read = trip.get<igMersenneTwisterRandomNumber>();
    ASSERT_NE(read, nullptr) << swap;
    EXPECT_EQ(read->_mti, 624);
    EXPECT_EQ(read->getRandom(), 3451403731u);
    twister->release();
  }
}

TEST_F(RandomNumberTest, NormalizedGeneratorStaysInTheUnitRange) {
  auto* random = igNormalizedRandomNumber::instantiateFromPool(nullptr);
  EXPECT_EQ(random->_seed, 1u);
  EXPECT_EQ(random->getRandom(), 0.031379938f);
  EXPECT_EQ(random->_seed, 134775814u);
  // The value is the state divided by 2^32, rounded to a float. Just below 2^32 floats are 256
  // apart: 0xFFFFFF80 lies midway and the tie goes up to 2^32, giving 1.0, while 0xFFFFFF7F goes
  // down to 0xFFFFFF00, giving 0.99999994.
  struct Case {
    uint32_t seed;  // gives the state below
    uint32_t state;
    float value;
  } cases[] = {
      {0x7EDBF0B3u, 0xFFFFFF80u, 1.0f},
      {0xA58C47E6u, 0xFFFFFF7Fu, 0.99999994f},
      {0u, 1u, 0x1p-32f},
  };
  for (const Case& c : cases) {
    random->setSeed(c.seed);
    EXPECT_EQ(random->getRandom(), c.value) << c.seed;
    EXPECT_EQ(random->_seed, c.state);
  }
  for (int i = 0; i < 10000; ++i) {
    const float value = random->getRandom();
    ASSERT_GE(value, 0.0f);
    // The upper bound is included because rounding can reach 1.0, as in the first case above.
    ASSERT_LE(value, 1.0f);
  }
  for (bool swap : {false, true}) {
    igRoundTrip trip(random, swap);
    auto* read = trip.get<igNormalizedRandomNumber>();
    ASSERT_NE(read, nullptr);
    // Both generators advance by one draw from the same state, so equal values mean that the seed
    // went through the file.
    EXPECT_EQ(read->getRandom(), random->getRandom());
  }
  random->release();
}

}  // namespace
}  // namespace Gap::Utils::testing
