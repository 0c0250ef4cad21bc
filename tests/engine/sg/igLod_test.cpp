// Level of detail: the child chosen by squared eye distance, its cached band
// and the hysteresis that widens it.
#include "engine/sg/igLod.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

void fill(Core::igFloatList* list, std::initializer_list<float> values) {
  list->setCount(static_cast<int>(values.size()), Core::igFloatList::kElementSize);
  int i = 0;
  for (float v : values) static_cast<float*>(list->getData())[i++] = v;
}

// The steps of a case run in order on one node, so a result may depend on the band the step before
// it left cached. Keep this an aggregate: the lists' backing arrays then live as long as kCases,
// whereas a constructor copying the lists would leave them dangling.
struct LodCase {
  const char* name;
  std::initializer_list<float> ranges;
  std::initializer_list<float> hysteresis;  // empty: no list
  int childCount;
  std::initializer_list<std::pair<float, int>> steps;  // squared distance, child (-1 null)
};

// A switching value belongs to the band above it: with {0, 100, 400}, 100 gives child 1. The
// hysteresis case is a switch at distance 10 widened by 1: going out, child 0 holds until 11 x 11
// = 121; coming back, child 1 holds at 82 and is lost at 80, either side of 9 x 9 = 81.
const LodCase kCases[] = {
    {"three bands, out and back", {0, 100, 400}, {}, 3, {{50, 0}, {100, 1}, {1000, 2}, {50, 0}, {399, 1}}},
    {"below the first switching value", {25, 100}, {}, 2, {{50, 0}, {10, -1}, {30, 0}}},
    {"hysteresis 1 at index 1", {0, 100}, {0, 1}, 2, {{50, 0}, {120, 0}, {121, 1}, {82, 1}, {80, 0}}},
    {"more ranges than children", {0, 100, 400}, {}, 2, {{500, -1}, {150, 1}}},
    {"no ranges", {}, {}, 2, {{10, -1}, {1000, -1}}},
};

TEST(igLodTest, TheChildFollowsTheDistanceWithHysteresis) {
  testing::startSgCore();
  for (const LodCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* lod = createByName<igLod>("igLod");
    fill(lod->_rangeList, c.ranges);
    if (c.hysteresis.size() > 0) {
      lod->_hysteresisList = Core::igFloatList::instantiateFromPool(nullptr);
      fill(lod->_hysteresisList, c.hysteresis);
    }
    std::vector<igNode*> children;
    for (int k = 0; k < c.childCount; ++k) {
      children.push_back(createByName<igNode>("igNode"));
      lod->appendChild(children.back());
    }
    for (const auto& [distance, child] : c.steps) {
      SCOPED_TRACE(distance);
      EXPECT_EQ(lod->selectChild(distance), child < 0 ? nullptr : children[child]);
      EXPECT_EQ(lod->getCurrentChildIndex(), child);
    }
    // The cached band must return to its empty state even though the node still has its children
    // and ranges.
    lod->releaseResources();
    EXPECT_EQ(lod->_lastRange, nullptr);
    EXPECT_EQ(lod->_lastIndex, -1);
    EXPECT_EQ(lod->_lastLower, 0.0f);
    EXPECT_EQ(lod->_lastUpper, 0.0f);
    for (igNode* child : children) child->release();
    lod->release();
  }
}

TEST(igLodTest, AMatrixMovesTheCentreAsAPoint) {
  testing::startSgCore();
  auto* lod = createByName<igLod>("igLod");
  lod->_center = Math::igVec3f(1.0f, 2.0f, 3.0f);
  Math::igMatrix44f m;
  // A point takes the translation, so x becomes 1 + 10 = 11; as a direction it would stay 1.
  Math::igMatrix44f::makeTranslation(m, Math::igVec3f(10.0f, 0.0f, 0.0f));
  lod->applyTransform(m);
  EXPECT_EQ(lod->_center.x, 11.0f);
  EXPECT_EQ(lod->_center.y, 2.0f);
  lod->release();
}

}  // namespace
}  // namespace Gap::Sg
