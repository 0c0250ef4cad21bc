// Morphed geometry: target and weight limits, the blend of positions and
// normals into the array not drawn, the swap of the two arrays, and blends
// bounded by the vertices present whatever a file's vertex count claims.
#include "engine/attrs/igMorphedGeometryAttr2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/attrs/igGeometryAttr2.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::IG_VERTEX_COMPONENT_NORMAL;
using Gfx::IG_VERTEX_COMPONENT_POSITION;
using Gfx::RecordingVisualContext;
using Math::igVec3f;

// The size check returns from this helper only, not from the calling test, and keeps the loop from
// indexing past a shorter result.
void expectVectors(const Vectors& actual, const Vectors& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(actual[i].z, expected[i].z) << i;
  }
}

// Sets up a geometry with one vertex array, and a morph holding a base of three vertices and two
// targets, the second with only two vertices. Tests blend and then read whichever array the
// geometry holds at that moment. The fixture keeps its own references to the geometry and the
// first array, so both outlive a swap.
class MorphedGeometryAttr2 : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    RecordingVisualContext::clearAll();
    context = newRecordingContext();
    geometry = igGeometryAttr2::instantiateFromPool(nullptr);
    // Positions of 9 occur in neither the base nor the targets, so an array that was never blended
    // is easy to tell apart.
    drawn = streamArray({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    geometry->setVertexArray(drawn);
    geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 1, 0);
    morph = igMorphedGeometryAttr2::instantiateFromPool(nullptr);
    morph->_geometry = geometry;
    // The field is assigned directly, so the morph's reference is added by hand. Without it the
    // geometry would be released once too often in TearDown.
    geometry->addRef();
    igMorphVertexArrayList* list = morph->_morphVertexArrayList;
    // The list takes over the reference that streamArray returns, so there is no release here,
    // unlike for the targets appended below.
    list->_baseVertexArray = streamArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    for (const auto& [positions, normals] :
         {std::pair<Vectors, Vectors>{{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
          std::pair<Vectors, Vectors>{{{0, 0, 2}, {0, 0, 2}}, {{0, 0, 1}, {0, 0, 1}}}}) {
      Gfx::igVertexArray2* target = streamArray(positions, normals);
      list->append(target);
      target->release();
    }
  }
  void TearDown() override {
    morph->release();
    geometry->release();
    drawn->release();
    context->release();
  }
  // Configures, sets both targets with the weights, and applies.
  void blend(float w0, float w1) {
    // Must come before setTarget: a target's normals are only taken once the base has its own, and
    // they stay null if the morph is not configured.
    morph->configure(context);
    morph->setTarget(0, 0);
    morph->setTarget(1, 1);
    morph->setTargetCount(2);
    morph->setCoefficient(0, w0);
    morph->setCoefficient(1, w1);
    morph->apply(context);
  }
  // Goes through the geometry each time, because an update exchanges the array it draws from.
  Vectors positions(unsigned int n = 3) {
    return readComponent(geometry->_vertexArray, IG_VERTEX_COMPONENT_POSITION, n);
  }
  Vectors normals(unsigned int n = 3) { return readComponent(geometry->_vertexArray, IG_VERTEX_COMPONENT_NORMAL, n); }

  RecordingVisualContext* context = nullptr;
  igGeometryAttr2* geometry = nullptr;
  Gfx::igVertexArray2* drawn = nullptr;
  igMorphedGeometryAttr2* morph = nullptr;
};

TEST_F(MorphedGeometryAttr2, TargetsAndWeightsStayWithinTheirLimits) {
  // Valid slots are therefore 0 to 14, while a count of 15 is still allowed.
  EXPECT_EQ(igMorphedGeometryAttr2::getMaxTargetCount(), 15);
  EXPECT_TRUE(morph->setCoefficient(14, 0.5f));
  EXPECT_FALSE(morph->setCoefficient(15, 0.5f));
  EXPECT_FALSE(morph->setCoefficient(-1, 0.5f));
  EXPECT_EQ(morph->getCoefficient(14), 0.5f);
  EXPECT_EQ(morph->getCoefficient(15), 0.0f);
  morph->setTargetCount(15);
  EXPECT_EQ(morph->_targetCount, 15);
  // A refused count leaves the earlier 15 in place and is not clamped to the nearest limit.
  for (int refused : {16, -1}) {
    morph->setTargetCount(refused);
    EXPECT_EQ(morph->_targetCount, 15) << refused;
  }
  // The first index is a slot and the second an entry in the target list. Slot 15 is past the last
  // slot, and entries 2 and -1 lie outside the two targets, so none of these calls may store
  // anything.
  morph->setTarget(15, 0);
  morph->setTarget(0, 2);  // past the list
  morph->setTarget(0, -1);
  for (void* entry : morph->_targetPositionResourceList) EXPECT_EQ(entry, nullptr);
  morph->setTarget(1, 0);
  EXPECT_NE(morph->_targetPositionResourceList[1], nullptr);
  EXPECT_EQ(morph->_targetNormalResourceList[1], nullptr) << "normals only once the base has them";
}

TEST_F(MorphedGeometryAttr2, ApplyingBlendsTheWeightedTargetsOverTheVerticesEveryArrayHolds) {
  // Vertex 0 is (0, 0, 0) + 0.5 * (1, 0, 0) + 2 * (0, 0, 2) = (0.5, 0, 4), and vertex 1 starts
  // from x = 1 and so gives 1.5.
  blend(0.5f, 2.0f);
  // Target 1 holds two vertices: the blend stops there.
  expectVectors(positions(2), {{0.5f, 0, 4}, {1.5f, 0, 4}});
  const Vectors n = normals(2);
  ASSERT_EQ(n.size(), 2u);
  // The sum for normal 0 is (1, 0, 0) + 0.5 * (0, 1, 0) + 2 * (0, 0, 1) = (1, 0.5, 2), whose
  // length is the root of 5.25.
  const float len = std::sqrt(0.5f * 0.5f + 2.0f * 2.0f + 1.0f);
  EXPECT_FLOAT_EQ(n[0].x, 1.0f / len) << "blended normals are renormalised";
  EXPECT_FLOAT_EQ(n[0].z, 2.0f / len);
}

TEST_F(MorphedGeometryAttr2, NegligibleWeightsCopyTheBaseAndNormalsCanBeLeftAlone) {
  morph->_normalBlendingState = false;
  // Both weights count as zero, whatever their sign. Blending them would leave 5e-7 in the x of
  // vertex 0, which does not compare equal to 0.
  blend(5e-7f, -4e-7f);
  expectVectors(positions(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // These are the normals the geometry started with, not those of the base, so the blend has not
  // touched them.
  expectVectors(normals(), {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
}

TEST_F(MorphedGeometryAttr2, AnActiveVertexCountPastTheVerticesIsBounded) {
  morph->_morphVertexArrayList->_activeVertexCount = 100000;
  blend(1.0f, 0.0f);
  // All three vertices are blended although target 1 holds two: with a weight of 0 it does not
  // shorten the blend.
  expectVectors(positions(), {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
  // A smaller count blends only the leading vertices.
  morph->_morphVertexArrayList->_activeVertexCount = 1;
  morph->setCoefficient(0, 2.0f);
  // Marks a blend as pending, since an apply without one keeps the arrays as they are.
  morph->_isDirty = true;
  morph->apply(context);
  EXPECT_FLOAT_EQ(positions()[0].x, 2.0f);
}

TEST_F(MorphedGeometryAttr2, EachUpdateDrawsFromTheOtherArray) {
  blend(1.0f, 0.0f);
  Gfx::igVertexArray2* first = geometry->_vertexArray;
  EXPECT_NE(first, drawn) << "the first blend goes into the second array";
  EXPECT_EQ(morph->_vertexArrayDouble, drawn);
  morph->apply(context);
  EXPECT_EQ(geometry->_vertexArray, first) << "no blend pending, no swap";
  morph->_isDirty = true;
  morph->apply(context);
  EXPECT_EQ(geometry->_vertexArray, drawn);
  // Drops the second array and the target entries and marks the blend as pending, so a later apply
  // has to start afresh.
  morph->releaseResources();
  EXPECT_EQ(morph->_vertexArrayDouble, nullptr);
  EXPECT_TRUE(morph->_isDirty);
  for (void* entry : morph->_targetNormalResourceList) EXPECT_EQ(entry, nullptr);
}

TEST_F(MorphedGeometryAttr2, WithoutGeometryNothingHappens) {
  // Gives up the morph's reference only; the fixture's own keeps the geometry alive until
  // TearDown.
  morph->_geometry->release();
  morph->_geometry = nullptr;
  morph->apply(context);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  EXPECT_EQ(morph->_vertexArrayDouble, nullptr);
}

}  // namespace
}  // namespace Gap::Attrs::testing
