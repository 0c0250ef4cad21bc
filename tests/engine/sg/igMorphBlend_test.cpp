// The older morph node: its base set-up and the blend of weighted targets
// into the morphed copy, also with target lists that overrun the arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphInstance.h"
#include "engine/sg/igMorphSequence.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using Math::igVec3f;
using testing::createByName;

// Closes an index list. At 2^30 it can't be mistaken for a vertex index used here, the largest of
// which is 99.
constexpr int kSentinel = 1 << 30;

// Targets as (indices, displacements); the sentinel ends each index list
// that has indices.
struct Target {
  // Entry j of displacements belongs to entry j of indices, not to vertex j. The two may differ in
  // length, which the overrun test uses on purpose.
  std::vector<int> indices;
  std::vector<igVec3f> displacements;
};

// Points both fields at fresh lists with one inner list per target, in the same order, so that
// target t sits at position t in each.
void addTargets(Core::igIntListList*& indexLists, Math::igVec3fListList*& displacementLists,
                std::initializer_list<Target> targets) {
  indexLists = Core::igIntListList::instantiateFromPool(nullptr);
  displacementLists = Math::igVec3fListList::instantiateFromPool(nullptr);
  for (const Target& target : targets) {
    auto* indices = Core::igIntList::instantiateFromPool(nullptr);
    // A target without indices gets a list of length 0, without even a sentinel, so the blend
    // meets a list it can't simply scan to its end.
    if (!target.indices.empty()) {
      indices->setCount(static_cast<int>(target.indices.size()) + 1, 4);
      for (size_t j = 0; j < target.indices.size(); ++j) static_cast<int*>(indices->getData())[j] = target.indices[j];
      static_cast<int*>(indices->getData())[target.indices.size()] = kSentinel;
    }
    indexLists->append(indices);
    indices->release();
    auto* displacements = Math::igVec3fList::instantiateFromPool(nullptr);
    displacements->setCount(static_cast<int>(target.displacements.size()), 12);
    for (size_t j = 0; j < target.displacements.size(); ++j)
      static_cast<igVec3f*>(displacements->getData())[j] = target.displacements[j];
    displacementLists->append(displacements);
    displacements->release();
  }
}

// A unit square of four vertices facing +z, drawn as one strip.
igMorphBase* squareBase(std::initializer_list<Target> positions, std::initializer_list<Target> normals) {
  auto* base = createByName<igMorphBase>("igMorphBase");
  base->_vertexArray = Attrs::testing::streamArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                                   {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  // The count comes from the position targets alone, so a base may be built with no normal targets
  // at all.
  base->_coefCount = static_cast<int>(positions.size());
  addTargets(base->_posIndexList, base->_posDispList, positions);
  addTargets(base->_normIndexList, base->_normDispList, normals);
  // This comes before setStripLength because it creates the strip lengths, for strip and fan
  // types, with room for the given number of primitives.
  base->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
  base->setStripLength(0, 4);
  return base;
}

class MorphBlend : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::startSgCore();
    instance = createByName<igMorphInstance>("igMorphInstance");
  }
  void TearDown() override { instance->release(); }
  // Writes the list directly, so setBase must have run with a base of two targets: a new instance
  // has no list yet, and its length is the base's target count.
  void setCoefficients(float a, float b) {
    static_cast<float*>(instance->_coef->getData())[0] = a;
    static_cast<float*>(instance->_coef->getData())[1] = b;
  }
  Attrs::testing::Vectors morphed(Gfx::IG_VERTEX_COMPONENT_TYPE type) {
    return Attrs::testing::readComponent(instance->_morphVa, type, 4);
  }
  void expectVertex(const igVec3f& actual, const igVec3f& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
  }
  igMorphInstance* instance = nullptr;
};

TEST_F(MorphBlend, SettingTheBaseCopiesItsVerticesAndDrawsThemWithItsPrimitives) {
  igMorphBase* base = squareBase({{{1}, {{0, 0, 1}}}, {{2}, {{0, 0, 1}}}}, {});
  instance->appendAttr(Attrs::igGeometryAttr2::instantiateFromPool(nullptr));
  // appendAttr took a reference of its own; this drops the one from the pool, so the node alone
  // keeps the old attribute until setBase removes it.
  instance->_attributes->get(0)->release();
  instance->setBase(base);
  EXPECT_EQ(instance->_base, base);
  ASSERT_NE(instance->_morphVa, nullptr);
  EXPECT_NE(instance->_morphVa, base->_vertexArray);
  EXPECT_EQ(morphed(Gfx::IG_VERTEX_COMPONENT_POSITION).size(), 4u);
  for (Core::igDataList* list :
       {static_cast<Core::igDataList*>(instance->_coef), static_cast<Core::igDataList*>(instance->_oldCoef),
        static_cast<Core::igDataList*>(instance->_coefSource)})
    EXPECT_EQ(list->getCount(), 2);
  ASSERT_EQ(instance->_attributes->getCount(), 1) << "the old attributes are removed";
  auto* drawn = static_cast<Attrs::igGeometryAttr2*>(instance->_attributes->get(0));
  ASSERT_TRUE(drawn->isOfType(Attrs::igGeometryAttr2::getClassMeta()));
  EXPECT_EQ(drawn->_vertexArray, instance->_morphVa);
  EXPECT_EQ(drawn->_primType, Gfx::IG_GFX_DRAW_TRIANGLE_STRIP);
  EXPECT_EQ(drawn->_numPrims, 1u);
  ASSERT_NE(drawn->_stripLengths, nullptr);
  EXPECT_EQ(drawn->_stripLengths->getLength(0), 4u);
  base->release();
}

TEST_F(MorphBlend, TargetsAddTheirWeightedDisplacementsToTheBase) {
  igMorphBase* base =
      squareBase({{{1, 2}, {{0, 0, 1}, {0, 0, 2}}}, {{2, 3}, {{1, 0, 0}, {0, 1, 0}}}}, {{{1}, {{1, 0, -1}}}, {{}, {}}});
  instance->setBase(base);
  setCoefficients(0.5f, 1.0f);
  // With weights 0.5 and 1, vertex 2 is moved by both targets: (0, 1, 0) + 0.5 x (0, 0, 2) + 1 x
  // (1, 0, 0) = (1, 1, 1). The normal of vertex 1 becomes (0, 0, 1) + 0.5 x (1, 0, -1) = (0.5, 0,
  // 0.5), which is then normalised to length 1.
  instance->blend();
  Attrs::testing::Vectors p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[0], {0, 0, 0});
  expectVertex(p[1], {1, 0, 0.5f});
  expectVertex(p[2], {1, 1, 1});
  expectVertex(p[3], {1, 2, 0});
  const float half = std::sqrt(0.5f);
  expectVertex(morphed(Gfx::IG_VERTEX_COMPONENT_NORMAL)[1], {half, 0, half});
  // Bits stand for vertices: 2 was moved by the targets, 0 is named by none.
  EXPECT_TRUE(instance->_dirty->testBit(2));
  EXPECT_FALSE(instance->_dirty->testBit(0));
  EXPECT_EQ(static_cast<int*>(static_cast<Core::igIntList*>(base->_normIndexList->get(1))->getData())[0], kSentinel)
      << "an empty index list gets the sentinel";

  // A coefficient back at 0 restores its vertices.
  setCoefficients(0.0f, 1.0f);
  // Target 0 now adds nothing, yet the vertices it moved earlier must be rebuilt from the base.
  // Vertex 2 loses its z but keeps the x that target 1 gives it.
  instance->blend();
  p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[1], {1, 0, 0});
  expectVertex(p[2], {1, 1, 0});
  expectVertex(p[3], {1, 2, 0});
  expectVertex(morphed(Gfx::IG_VERTEX_COMPONENT_NORMAL)[1], {0, 0, 1});

  // Unchanged coefficients blend nothing.
  EXPECT_FALSE(instance->coefficientsChanged(2));
  // Were the displacements added again, vertex 3 would reach y = 3.
  instance->blend();
  expectVertex(morphed(Gfx::IG_VERTEX_COMPONENT_POSITION)[3], {1, 2, 0});
  base->release();
}

TEST_F(MorphBlend, IndicesOutsideTheArraysAndMissingDisplacementsAreSkipped) {
  // Target 0 points past the four vertices and below 0; its displacements
  // end after the first index.
  igMorphBase* base = squareBase({{{0, 99, -1, 3, 4}, {{0, 0, 1}}}, {{3, 2}, {{0, 0, 1}}}}, {});
  instance->setBase(base);
  setCoefficients(1.0f, 2.0f);
  // Index 3 of target 0 is in range but has no displacement, so vertex 3 moves by target 1 alone:
  // (1, 1, 0) + 2 x (0, 0, 1) = (1, 1, 2).
  instance->blend();
  const Attrs::testing::Vectors p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[0], {0, 0, 1});
  expectVertex(p[2], {0, 1, 0});  // no displacement for index 2 of target 1
  expectVertex(p[3], {1, 1, 2});
  base->release();
}

TEST_F(MorphBlend, ASequenceDrivesTheCoefficientsOnUpdate) {
  igMorphBase* base = squareBase({{{1}, {{0, 0, 1}}}, {{2}, {{0, 0, 1}}}}, {});
  instance->setBase(base);
  auto* sequence = createByName<igMorphSequence>("igMorphSequence");
  sequence->_animationDuration = 100;
  for (int t = 0; t < 2; ++t) {
    auto* track = createByName<igMorphSequenceData>("igMorphSequenceData");
    track->_dataList->setCount(1, 4);
    // Track t drives coefficient t, here with 0.25 and 0.5. With one value and no keys a track
    // holds that value, so the time given to update doesn't matter.
    static_cast<float*>(track->_dataList->getData())[0] = 0.25f * static_cast<float>(t + 1);
    sequence->_coefList->append(track);
    track->release();
  }
  // The instance takes over the test's reference, which is why the sequence isn't released below.
  // update then evaluates it and blends in one call.
  instance->_morphSeq = sequence;
  instance->update(int64_t{10} << 18);
  const Attrs::testing::Vectors p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[1], {1, 0, 0.25f});
  expectVertex(p[2], {0, 1, 0.5f});
  base->release();
}

TEST_F(MorphBlend, AMatrixIsBakedIntoAPrivateCopyOfTheBase) {
  igMorphBase* base = squareBase({{{1}, {{0, 0, 1}}}, {{2}, {{1, 0, 0}}}}, {{{1}, {{1, 0, 0}}}, {{}, {}}});
  instance->setBase(base);
  // Scale x by 2, then move by (10, 0, 0).
  Math::igMatrix44f m;
  Math::igMatrix44f::makeScale(m, igVec3f(2.0f, 1.0f, 1.0f));
  // Row 3 holds the translation, since points are row vectors here.
  m(3, 0) = 10.0f;
  instance->applyTransform(m);
  ASSERT_NE(instance->_privateBase, nullptr);
  EXPECT_NE(instance->_privateBase, base);
  EXPECT_EQ(instance->_base, instance->_privateBase);
  const Attrs::testing::Vectors shared =
      Attrs::testing::readComponent(base->_vertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION, 4);
  expectVertex(shared[1], {1, 0, 0});  // the shared base keeps its vertices
  // The morphed copy follows the matrix before any blend: vertex 1 goes from x = 1 to 1 x 2 + 10 =
  // 12.
  Attrs::testing::Vectors p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[1], {12, 0, 0});
  expectVertex(p[3], {12, 1, 0});
  setCoefficients(1.0f, 1.0f);
  // Vertex 2 starts at (10, 1, 0) and its displacement (1, 0, 0) becomes (2, 0, 0), giving x = 12;
  // a moved displacement would add 10 more.
  instance->blend();
  p = morphed(Gfx::IG_VERTEX_COMPONENT_POSITION);
  expectVertex(p[1], {12, 0, 1});
  expectVertex(p[2], {12, 1, 0});  // the displacement is scaled, not moved
  // Normals by the inverse transpose: x halves before normalising.
  const float n = 1.0f / std::sqrt(1.25f);
  expectVertex(morphed(Gfx::IG_VERTEX_COMPONENT_NORMAL)[1], {0.5f * n, 0, n});
  base->release();
}

}  // namespace
}  // namespace Gap::Sg
