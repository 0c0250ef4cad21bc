#include <gtest/gtest.h>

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
    ASSERT_EQ(base->_stripLengths != nullptr, c.strips);
    if (c.strips) {
      EXPECT_EQ(base->_stripLengths->_numStrips, 3u);
      base->setPrimitiveLength(2, 5);
      EXPECT_EQ(base->getPrimitiveLength(2), 5u);
      // A strip beyond the array is neither written nor read.
      base->setPrimitiveLength(3, 9);
      EXPECT_EQ(base->getPrimitiveLength(3), 0u);
    } else {
      EXPECT_EQ(base->getPrimitiveLength(0), 0u);
    }
    base->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
