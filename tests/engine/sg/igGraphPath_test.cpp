/*
 * Checks how a path of nodes from root to leaf is combined into one matrix, and at which time its
 * animated transforms are evaluated. The first test uses fixed matrices and varies how many nodes
 * are taken in. The second hangs a source on the transforms that records the times it is asked for
 * in a shared list and turns them into x offsets, so both the times and the resulting matrix can
 * be compared.
 */
#include "engine/sg/igGraphPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSource.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Moves along x by the time it is asked for, in units of 2^18 ns, and keeps
// the times asked.
class ClockedSource : public igTransformSource {
  IG_DECLARE_META(ClockedSource)

 public:
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
};
IG_DEFINE_META(ClockedSource, igTransformSource)

namespace {

using Math::igMatrix44f;

// Filled by ClockedSource::getMatrix in the order of the calls, so it has to be cleared before
// each walk that is checked.
std::vector<int64_t> askedTimes;

// Scales evenly by sx and then translates by (tx, ty). With a target other than 0 the transform
// does not act on the model view.
igTransform* transformOf(float sx, float tx, float ty, int target = 0) {
  igTransform* transform = igTransform::instantiateFromPool(nullptr);
  transform->_m = Math::kIGIdentityMatrix;
  transform->_m.m[0] = transform->_m.m[5] = transform->_m.m[10] = sx;
  transform->_m.m[12] = tx;
  transform->_m.m[13] = ty;
  transform->_target = target;
  return transform;
}

// root > scale 2 > translate (1, 0, 0) > translate (0, 2, 0) > texture
// transform (translate 5, 5) > leaf.
TEST(igGraphPathTest, PathTransformsComposeModelViewTransformsFromTheTail) {
  startSgCore();
  auto* path = createByName<igGraphPath>("igGraphPath");
  igNode* nodes[] = {igGroup::instantiateFromPool(nullptr),
                     transformOf(2, 0, 0),
                     transformOf(1, 1, 0),
                     transformOf(1, 0, 2),
                     transformOf(1, 5, 5, 9),
                     igNode::instantiateFromPool(nullptr)};
  // The path's list keeps the nodes alive after the release, so the raw pointers in the array stay
  // usable as long as path does.
  for (igNode* node : nodes) {
    path->_path->append(node);
    node->release();
  }
  EXPECT_EQ(path->getNodeCount(), 6);
  EXPECT_EQ(path->getTail(), nodes[5]);

  // The count says how many nodes from the root are taken in. With 3, the scale 2 acts on the step
  // of 1 and gives x = 2; with 4, the step of 2 gives y = 4. The texture transform adds nothing at
  // 6, a count of 0 gives the identity, and 99 stops at the end of the path.
  struct {
    int count;
    float x, y, scale;
  } const kCases[] = {
      {0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 2, 0, 2}, {4, 2, 4, 2}, {6, 2, 4, 2}, {99, 2, 4, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    igMatrix44f out;
    path->getTransformToIndex(c.count, out, 0);
    EXPECT_FLOAT_EQ(out.m[12], c.x);
    EXPECT_FLOAT_EQ(out.m[13], c.y);
    EXPECT_FLOAT_EQ(out.m[0], c.scale);
    EXPECT_FLOAT_EQ(out.m[15], 1.0f);
  }
  igMatrix44f whole;
  path->getTransform(whole, 0);
  EXPECT_FLOAT_EQ(whole.m[12], 2.0f);
  EXPECT_FLOAT_EQ(whole.m[13], 4.0f);

  // The unscaled path of the edge case: translate (1, 0, 0) then (0, 2, 0).
  auto* plain = createByName<igGraphPath>("igGraphPath");
  // Leaves out the scale at index 1, so the steps arrive unscaled as (1, 2). The texture transform
  // is now the tail and still adds nothing.
  for (int i : {0, 2, 3, 4}) plain->_path->append(nodes[i]);
  plain->getTransform(whole, 0);
  EXPECT_FLOAT_EQ(whole.m[12], 1.0f);
  EXPECT_FLOAT_EQ(whole.m[13], 2.0f);
  EXPECT_FLOAT_EQ(whole.m[14], 0.0f);
  plain->release();
  path->release();
}

constexpr int64_t kUnit = int64_t{1} << 18;

// root > clocked > time x 2 + 1 > clocked > time + 3 > clocked > leaf.
TEST(igGraphPathTest, ATimeTransformOnThePathGivesTheNodesAfterItItsOwnTime) {
  startSgCore();
  ClockedSource::registerClass();
  auto* path = createByName<igGraphPath>("igGraphPath");
  auto* source = createByName<igTransformSource>("ClockedSource");
  auto* scaled = createByName<igTimeTransform>("igTimeTransform");
  scaled->setScale(2);
  scaled->setBias(kUnit);
  auto* shifted = createByName<igTimeTransform>("igTimeTransform");
  shifted->setScale(1);
  shifted->setBias(3 * kUnit);
  std::vector<igTransform*> clocked;
  for (int i = 0; i < 3; ++i) {
    clocked.push_back(transformOf(1, 0, 0));
    // Stored without taking a reference. The pointers must therefore be cleared before the source
    // is released, as the transforms live on until the path goes.
    clocked.back()->_transformInput = source;
  }
  igNode* nodes[] = {igGroup::instantiateFromPool(nullptr), clocked[0], scaled, clocked[1], shifted, clocked[2],
                     igNode::instantiateFromPool(nullptr)};
  for (igNode* node : nodes) {
    path->_path->append(node);
    node->release();
  }

  // Scale comes before bias: time 5 becomes 5 * 2 + 1 = 11, and then 11 + 3 = 14. A time transform
  // at the end of the counted part, as with 3, causes no further question. The offsets add up, so
  // the whole path gives x = 5 + 11 + 14 = 30.
  const struct {
    int count;
    std::vector<int64_t> asked;  // in units
  } kCases[] = {
      {2, {5}},
      {3, {5}},
      {4, {5, 11}},
      {7, {5, 11, 14}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    askedTimes.clear();
    igMatrix44f out;
    path->getTransformToIndex(c.count, out, 5 * kUnit);
    std::vector<int64_t> expected;
    float x = 0;
    for (int64_t units : c.asked) expected.push_back(units * kUnit), x += static_cast<float>(units);
    EXPECT_EQ(askedTimes, expected);
    EXPECT_FLOAT_EQ(out.m[12], x);
  }
  for (igTransform* transform : clocked) transform->_transformInput = nullptr;
  source->release();
  path->release();
}

}  // namespace

// Defined out here because a member cannot be defined inside the unnamed namespace, and down here
// because it needs askedTimes and kUnit. The division drops fractions, so the tests use whole
// units.
int ClockedSource::getMatrix(Math::igMatrix44f& out, int64_t time) {
  askedTimes.push_back(time);
  out = Math::kIGIdentityMatrix;
  out.m[12] = static_cast<float>(time / kUnit);
  return 1;
}

}  // namespace Gap::Sg::testing
