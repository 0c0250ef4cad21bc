/*
 * Checks the packing of float vector lists into 16-bit codes, one code per component. The compress
 * functions find one minimum and one range over the components of the whole list and hand them
 * back; the quantize functions work from a minimum and range the caller gives. A code is (value -
 * minimum) x 65535 / range, truncated. The fixture keeps one list of each vector kind for its
 * helpers and releases them in TearDown, while codes go to arrays with a guard after the last slot
 * expected to be written.
 */
#include "engine/utils/igCompression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using Math::igVec3f;
using Math::igVec3fList;
using Math::igVec4f;
using Math::igVec4fList;

class CompressionTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
  void TearDown() override {
    Core::igObject::releaseIfSet(vec3);
    Core::igObject::releaseIfSet(vec4);
  }
  // The helper overwrites `vec3` without releasing what it held, so a test that needs a second
  // list must release the first one before calling again. vec4List() works the same way.
  igVec3fList* vec3List(std::initializer_list<igVec3f> values) {
    vec3 = igVec3fList::instantiateFromPool(nullptr);
    // The count is set first because the values are then stored straight into `_data` by index,
    // with no append to make room.
    vec3->setCountAndGrow(static_cast<int>(values.size()), igVec3fList::kElementSize);
    int i = 0;
    for (const igVec3f& v : values) static_cast<igVec3f*>(vec3->_data)[i++] = v;
    return vec3;
  }
  igVec4fList* vec4List(std::initializer_list<igVec4f> values) {
    vec4 = igVec4fList::instantiateFromPool(nullptr);
    vec4->setCountAndGrow(static_cast<int>(values.size()), igVec4fList::kElementSize);
    int i = 0;
    for (const igVec4f& v : values) static_cast<igVec4f*>(vec4->_data)[i++] = v;
    return vec4;
  }

  igVec3fList* vec3 = nullptr;
  igVec4fList* vec4 = nullptr;
};

// A guard code past the last one written shows that nothing more is.
constexpr uint16_t kGuard = 0xBEEF;

TEST_F(CompressionTest, Vec3fCodesShareOneMinimumAndRange) {
  struct Case {
    std::vector<igVec3f> values;
    float minimum;
    float range;
    std::vector<uint16_t> codes;
  } cases[] = {
      {{{0, 1, 2}, {3, 3, 3}}, 0.0f, 3.0f, {0, 21845, 43690, 65535, 65535, 65535}},
      {{{-1, 0, 1}}, -1.0f, 2.0f, {0, 32767, 65535}},
      // The first x starts both the minimum and the maximum.
      {{{5, 2, 9}}, 2.0f, 7.0f, {28086, 0, 65535}},
  };
  for (const Case& c : cases) {
    igVec3fList* list = igVec3fList::instantiateFromPool(nullptr);
    list->setCountAndGrow(static_cast<int>(c.values.size()), igVec3fList::kElementSize);
    for (std::size_t i = 0; i < c.values.size(); ++i) static_cast<igVec3f*>(list->_data)[i] = c.values[i];
    std::vector<uint16_t> codes(c.codes.size() + 1, kGuard);
    // Neither -99 is a valid result for these cases, so both outputs must really be written.
    float minimum = -99.0f, range = -99.0f;
    igCompression::compressVec3fList(list, codes.data(), minimum, range);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(range, c.range);
    EXPECT_EQ(codes.back(), kGuard);
    codes.pop_back();
    EXPECT_EQ(codes, c.codes);
    list->release();
  }
}

TEST_F(CompressionTest, Vec4fCodesCoverTheFourthComponent) {
  // Both extremes sit in the fourth component: without it the minimum would be 0 and the range 3.
  igVec4fList* list = vec4List({{1, 2, 3, -3}, {0, 0, 0, 5}});
  uint16_t codes[9];
  for (uint16_t& code : codes) code = kGuard;
  float minimum = 0.0f, range = 0.0f;
  igCompression::compressVec4fList(list, codes, minimum, range);
  EXPECT_EQ(minimum, -3.0f);
  EXPECT_EQ(range, 8.0f);
  // scale 8191.875: (v + 3) x scale, truncated.
  const uint16_t expected[9] = {32767, 40959, 49151, 0, 24575, 24575, 24575, 65535, kGuard};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
  // Quantising again against a given minimum and range.
  igCompression::quantizeVec4fList(list, codes, 0.0f, 5.0f);
  // The scale is now 65535 / 5 = 13107, so the value 1 gives 13107 and 5 reaches the top code.
  EXPECT_EQ(codes[0], 13107);
  EXPECT_EQ(codes[7], 65535);
}

TEST_F(CompressionTest, EqualAndEmptyListsAreDefined) {
  uint16_t codes[7];
  for (uint16_t& code : codes) code = kGuard;
  float minimum = -99.0f, range = -99.0f;
  // The range is 0 here, so a scale of 65535 / range would divide by zero.
  igCompression::compressVec3fList(vec3List({{4, 4, 4}, {4, 4, 4}}), codes, minimum, range);
  EXPECT_EQ(minimum, 4.0f);
  EXPECT_EQ(range, 0.0f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i], 0) << "every code decodes to the minimum";
  EXPECT_EQ(codes[6], kGuard);

  for (uint16_t& code : codes) code = kGuard;
  minimum = range = -99.0f;
  Core::igObject::releaseIfSet(vec4);
  igCompression::compressVec4fList(vec4List({}), codes, minimum, range);
  EXPECT_EQ(codes[0], kGuard) << "an empty list writes nothing";
  // The outputs keep what the caller put there, so code that may pass an empty list has to set
  // them beforehand.
  EXPECT_EQ(minimum, -99.0f);
  EXPECT_EQ(range, -99.0f);

  // Values outside a given range: the low bits of the truncation, or 0 past 32 bits.
  Core::igObject::releaseIfSet(vec3);
  igCompression::quantizeVec3fList(vec3List({{2, -1, 1e12f}}), codes, 0.0f, 1.0f);
  // 2 x 65535 = 131070 keeps its low 16 bits, 65534; in the same way -65535 becomes 1. The third
  // value, about 6.6e16, does not fit in 32 bits.
  EXPECT_EQ(codes[0], static_cast<uint16_t>(131070));
  EXPECT_EQ(codes[1], static_cast<uint16_t>(-65535));
  EXPECT_EQ(codes[2], 0);
}

}  // namespace
}  // namespace Gap::Utils::testing
