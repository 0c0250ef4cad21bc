// The intersection pass: bounds against a probe volume and rays, rays
// against the triangles of both geometry layouts (strips, face types, a
// scaling transform), the hit function's answers, and the bounds computed
// for geometry without one, also from data that overruns what is present.
#include "engine/sg/igIntersectTraversal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igAABox.h"
#include "engine/math/igRay.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igMatrixStack.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using Math::igVec3f;
using HitRecord = igIntersectTraversal::HitRecord;

// What the hit function saw, and what it answers per kind.
struct Seen {
  // Taken from the pass's kMode values. It doubles as the index into `answers`, so a kind of 5 or
  // more would read past that array.
  int kind;
  // Kept for comparing addresses only; recording a hit takes no reference, so the node is valid
  // just as long as the test's tree holds it.
  igNode* node;
  int depth;  // nodes on the stack
  // Null when the hit came from the probe's volume and not from a ray.
  const Math::igRay* ray;
  float distance;
  // In the space of the root, while `localPoint` is the same point in the node's own space. Under
  // a scale of 2, a point at x = 1.6 has the local x 0.8.
  igVec3f point;
  igVec3f localPoint;
  igVec3f normal;
  int attributeIndex;
  int primitiveIndex;
  // Counted from 0 along the strip, so an odd position means a triangle whose stored vertex order
  // is reversed.
  int trianglePosition;
};
// Filled in the order of the calls, which lets tests check the order of the walk as well. It
// outlives a single run, so a test that runs twice clears it in between.
std::vector<Seen> seen;
// Indexed by hit kind: 0 lets the walk go on, 1 skips what lies below the node, 2 stops the walk.
int answers[5];
igNode* answerOnlyFor = nullptr;  // null: every node

// Copies the fields out one by one, because the checks happen after the walk. The stack's count in
// particular must be read during the call: by the end of the walk the stack is empty again.
int recordHit(igIntersectTraversal*, igNode* node, HitRecord* hit) {
  seen.push_back({hit->kind, node, hit->nodeStack->getCount(), hit->ray, hit->distance, hit->point, hit->localPoint,
                  hit->normal, hit->attributeIndex, hit->primitiveIndex, hit->trianglePosition});
  // The condition is the whole `||` expression, so with no node chosen the answer for the kind
  // applies to every node; otherwise other nodes get 0 and the walk goes on past them.
  return !answerOnlyFor || answerOnlyFor == node ? answers[hit->kind] : 0;
}

// Five strip vertices in the plane z = 0; the strip's triangles all face
// -z: (0, 0)-(0, 1)-(1, 0), then (0, 1)-(1, 1)-(1, 0), then
// (1, 0)-(1, 1)-(2, 0).
const std::vector<igVec3f> kStrip = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};

// Builds the strip in the igGeometryAttr1_5 layout and returns the caller's reference, normally
// passed on to geometryOf. The default mask gives positions alone; 0x101 adds a blend weight per
// vertex.
Attrs::igAttr* oldStrip(const std::vector<igVec3f>& positions, unsigned int mask = 0x1) {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  vertices->configure(mask, static_cast<unsigned int>(positions.size()), 0);
  for (unsigned int v = 0; v < positions.size(); ++v) vertices->setPosition(v, positions[v]);
  // The attribute takes over the reference from the creation, so there is no release here. The
  // same goes for the lengths below.
  attribute->_vertexArray = vertices;
  attribute->_stripLengths = Attrs::testing::makeLengths({static_cast<unsigned int>(positions.size())});
  attribute->_primType = Gfx::IG_GFX_DRAW_TRIANGLE_STRIP;
  // Counts strips, not triangles: one strip of 5 vertices makes 3 triangles.
  attribute->_numPrims = 1;
  return attribute;
}

// The same strip in the igGeometryAttr2 layout, so that a test can run one table of cases over
// both layouts and expect equal results.
Attrs::igAttr* streamStrip(const std::vector<igVec3f>& positions) {
  auto* attribute = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  attribute->_vertexArray = Attrs::testing::streamArray(positions);
  attribute->_stripLengths = Attrs::testing::makeLengths({static_cast<unsigned int>(positions.size())});
  attribute->_primType = Gfx::IG_GFX_DRAW_TRIANGLE_STRIP;
  attribute->_numPrims = 1;
  return attribute;
}

// A geometry node holding the attribute (the reference is taken).
igGeometry* geometryOf(Attrs::igAttr* attribute) {
  auto* geometry = testing::createByName<igGeometry>("igGeometry");
  geometry->_attributes->append(attribute);
  // The node's list holds the attribute from here on. A caller may still use its pointer while the
  // node lives, but must not release it again.
  attribute->release();
  return geometry;
}

// Returns a new box with the caller's reference. The tests store it straight into `_bound` or
// `_volume`, which hands that reference over.
Math::igAABox* box(const igVec3f& min, const igVec3f& max) {
  auto* volume = Math::igAABox::instantiateFromPool(nullptr);
  volume->_min = min;
  volume->_max = max;
  return volume;
}

// Gives each test a fresh pass that reports to recordHit and an empty root group. Tests hang nodes
// under the root, add rays or a volume to the pass's probe, call run() and then read `seen`.
class IntersectTraversal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come first, since the pass and the root are created from the engine's classes.
    testing::startSgCore();
    seen.clear();
    for (int& answer : answers) answer = 0;
    answerOnlyFor = nullptr;
    pass = igIntersectTraversal::instantiateFromPool(nullptr);
    pass->_hitProc = &recordHit;
    root = testing::createByName<igGroup>("igGroup");
  }
  void TearDown() override {
    // Hung nodes go with the root, as hang() gave up the test's own references. Both pointers are
    // left dangling, so SetUp must run before they are used again.
    root->release();
    pass->release();
  }
  // A ray from `from` along `dir` (unit) over 10 units, tested for faces.
  void addRay(const igVec3f& from, const igVec3f& dir, int faceType) {
    // The ray list and the face type list run in parallel: entry n of one belongs to entry n of
    // the other. Adding a ray without its face type would shift the types of later rays.
    auto* ray = Math::igRay::instantiateFromPool(nullptr);
    ray->_pos = from;
    ray->_dir = dir;
    ray->_len = 10.0f;
    pass->_probe->_rays->append(ray);
    ray->release();
    Core::igIntList* faces = pass->_probe->_intersectFaceType;
    const int n = faces->getCount();
    // The list grows before the write so that entry n exists, and its data pointer is fetched only
    // afterwards, in case growing moved the storage.
    faces->setCount(n + 1, 4);
    static_cast<int*>(faces->getData())[n] = faceType;
  }
  // Hangs the node under the root (the root takes a reference).
  void hang(igNode* node, igGroup* parent = nullptr) {
    (parent ? parent : root)->appendChild(node);
    // The parent's reference keeps the node alive, so tests may go on using their pointer after
    // this, for instance as the parent of a further hang().
    node->release();
  }
  // Gives 0 when the walk ran to its end, also if subtrees were skipped, and igTraversal::kAbort
  // when the hit function stopped it.
  int run() { return pass->traverseNode(root); }

  igIntersectTraversal* pass = nullptr;
  igGroup* root = nullptr;
};

TEST_F(IntersectTraversal, NewPassesHoldOneScratchVolumePerClassAndAnIdentityStack) {
  ASSERT_NE(pass->_volumes, nullptr);
  EXPECT_GE(pass->_volumes->getCount(), 3);
  ASSERT_EQ(pass->_matStack->getCount(), 1);
  Math::igMatrix44f top;
  pass->_matStack->getTop(top);
  // One diagonal and one off-diagonal element stand for the whole identity matrix.
  EXPECT_EQ(top(0, 0), 1.0f);
  EXPECT_EQ(top(3, 0), 0.0f);
  EXPECT_EQ(pass->_nodeStack->getCount(), 0);
}

struct StripRay {
  const char* name;
  float x, y;
  bool fromBelow;  // from z = -5 along +z, else from z = 5 along -z
  // 0 counts front faces, 1 back faces and 2 both.
  int faceType;
  int triangle;  // the triangle position hit, -1: none
};

// Front faces meet a ray coming from below. The middle triangle of the
// strip is tested with its winding restored unless both faces count.
const StripRay kStripRays[] = {
    {"first, front", 0.2f, 0.2f, true, 0, 0},
    {"middle, front", 0.8f, 0.8f, true, 0, 1},
    {"middle, back from below", 0.8f, 0.8f, true, 1, -1},
    {"middle, back from above", 0.8f, 0.8f, false, 1, 1},
    {"middle, front from above", 0.8f, 0.8f, false, 0, -1},
    {"middle, both", 0.8f, 0.8f, false, 2, 1},
    {"last, front", 1.2f, 0.2f, true, 0, 2},
    {"outside", 1.8f, 0.8f, true, 2, -1},
};

TEST_F(IntersectTraversal, RaysMeetStripTrianglesOfBothLayoutsByFaceType) {
  for (const bool streams : {false, true}) {
    for (const StripRay& c : kStripRays) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(streams ? "igGeometryAttr2" : "igGeometryAttr1_5");
      // Each case needs an empty probe, tree and `seen`; the fixture's own set-up runs only once
      // per test, so it is repeated by hand here.
      TearDown();
      SetUp();
      pass->_mode = igIntersectTraversal::kModeTriangles;
      igGeometry* geometry = geometryOf(streams ? streamStrip(kStrip) : oldStrip(kStrip));
      hang(geometry);
      // The ray starts 5 units from the plane z = 0 on either side, which is why one expected
      // distance serves all cases.
      addRay({c.x, c.y, c.fromBelow ? -5.0f : 5.0f}, {0, 0, c.fromBelow ? 1.0f : -1.0f}, c.faceType);
      EXPECT_EQ(run(), 0);
      if (c.triangle < 0) {
        EXPECT_TRUE(seen.empty());
        continue;
      }
      ASSERT_EQ(seen.size(), 1u);
      const Seen& hit = seen[0];
      EXPECT_EQ(hit.kind, igIntersectTraversal::kModeTriangles);
      EXPECT_EQ(hit.node, geometry);
      // The root and the geometry itself.
      EXPECT_EQ(hit.depth, 2);
      EXPECT_EQ(hit.ray, pass->_probe->_rays->get(0));
      EXPECT_FLOAT_EQ(hit.distance, 5.0f);
      EXPECT_FLOAT_EQ(hit.point.x, c.x);
      EXPECT_FLOAT_EQ(hit.point.y, c.y);
      EXPECT_FLOAT_EQ(hit.point.z, 0.0f);
      // Testing both faces leaves the odd triangles' winding as it is.
      const bool reversed = c.faceType == 2 && (c.triangle & 1) != 0;
      // The middle triangle as stored is (0, 1)-(1, 0)-(1, 1). Its edges (1, -1) and (1, 0) have
      // the cross product z = 1 x 0 - (-1) x 1 = 1, so its normal is +z; with the winding restored
      // it is -z like its neighbours.
      EXPECT_EQ(hit.normal.z, reversed ? 1.0f : -1.0f);
      EXPECT_EQ(hit.attributeIndex, 0);
      EXPECT_EQ(hit.primitiveIndex, 0);
      EXPECT_EQ(hit.trianglePosition, c.triangle);
      EXPECT_EQ(pass->_nodeStack->getCount(), 0) << "the walk leaves the stacks as it found them";
      EXPECT_EQ(pass->_matStack->getCount(), 1);
    }
  }
}

TEST_F(IntersectTraversal, UnderAScaleOf2DistancesAreMeasuredInRootSpace) {
  pass->_mode = igIntersectTraversal::kModeTriangles;
  auto* scale = testing::createByName<igTransform>("igTransform");
  // The strip now reaches from (0, 0) to (4, 2) in root space, so the ray at (1.6, 1.6) meets it
  // at the local point (0.8, 0.8), inside the middle triangle.
  Math::igMatrix44f::makeScale(scale->_m, igVec3f(2.0f, 2.0f, 2.0f));
  hang(scale);
  hang(geometryOf(oldStrip(kStrip)), scale);
  addRay({1.6f, 1.6f, -5.0f}, {0, 0, 1}, 0);
  // A second ray meeting the same triangle gives a second record, in ray order.
  addRay({1.4f, 1.4f, 3.0f}, {0, 0, -1}, 2);
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(seen.size(), 2u);
  // Measured in the strip's own space this would be 2.5, half the root's value.
  EXPECT_FLOAT_EQ(seen[0].distance, 5.0f);
  EXPECT_FLOAT_EQ(seen[0].point.x, 1.6f);
  EXPECT_FLOAT_EQ(seen[0].localPoint.x, 0.8f);
  EXPECT_FLOAT_EQ(seen[0].localPoint.y, 0.8f);
  EXPECT_EQ(seen[0].depth, 3);
  EXPECT_EQ(seen[0].trianglePosition, 1);
  EXPECT_EQ(seen[1].ray, pass->_probe->_rays->get(1));
  EXPECT_FLOAT_EQ(seen[1].distance, 3.0f);
  EXPECT_EQ(seen[1].trianglePosition, 1);
  EXPECT_EQ(pass->_matStack->getCount(), 1);
}

TEST_F(IntersectTraversal, TheHitFunctionSkipsSubtreesOrStopsTheWalk) {
  // Mode 1: a group whose bound meets the probe's volume, holding geometry
  // whose computed bound meets it too, and a far group that it misses.
  pass->_mode = igIntersectTraversal::kModeNodeBounds;
  // Overlaps the near group's box between 0 and 1 on each axis, and the strip's bound (0, 0, 0) to
  // (2, 1, 0), but ends well short of the far group's box at 5.
  pass->_probe->_volume = box({-1, -1, -1}, {1, 1, 1});
  auto* near = testing::createByName<igGroup>("igGroup");
  near->_bound = box({0, 0, 0}, {2, 2, 2});
  hang(near);
  igGeometry* geometry = geometryOf(oldStrip(kStrip));
  hang(geometry, near);
  auto* far = testing::createByName<igGroup>("igGroup");
  far->_bound = box({5, 5, 5}, {6, 6, 6});
  hang(far);
  // Gives the far group something to walk into; the two records expected below show that neither
  // it nor its parent is reported.
  hang(testing::createByName<igNode>("igNode"), far);

  EXPECT_EQ(run(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].node, near);
  EXPECT_EQ(seen[0].kind, igIntersectTraversal::kModeNodeBounds);
  EXPECT_EQ(seen[0].ray, nullptr);
  EXPECT_EQ(seen[1].node, geometry);
  // The root, the near group and the geometry.
  EXPECT_EQ(seen[1].depth, 3);

  seen.clear();
  answers[igIntersectTraversal::kModeNodeBounds] = 1;
  answerOnlyFor = near;
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(seen.size(), 1u) << "answering 1 skips the tests below the group";

  seen.clear();
  // `answerOnlyFor` still names the near group, so the walk stops at the first record.
  answers[igIntersectTraversal::kModeNodeBounds] = 2;
  EXPECT_EQ(run(), igTraversal::kAbort);
  EXPECT_EQ(seen.size(), 1u);
  // A stopped walk must unwind its stack too, or the next run on the same pass would start with
  // leftover nodes.
  EXPECT_EQ(pass->_nodeStack->getCount(), 0);
}

TEST_F(IntersectTraversal, GeometryBoundsThatNoRayMeetsSkipTheTriangleTests) {
  pass->_mode = igIntersectTraversal::kModeGeometryBounds | igIntersectTraversal::kModeTriangles;
  hang(geometryOf(oldStrip(kStrip)));
  // Passes outside the strip's bound, which ends at x = 2 and y = 1. Face type 2 rules out that
  // the ray is turned down for its direction.
  addRay({5.0f, 5.0f, -5.0f}, {0, 0, 1}, 2);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(seen.empty());
  // The first ray stays in the probe, so this one has index 1, and the run tests both.
  addRay({0.2f, 0.2f, -5.0f}, {0, 0, 1}, 2);
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, igIntersectTraversal::kModeGeometryBounds);
  EXPECT_EQ(seen[0].ray, pass->_probe->_rays->get(1));
  EXPECT_EQ(seen[1].kind, igIntersectTraversal::kModeTriangles);
}

TEST_F(IntersectTraversal, SkinnedGeometryNeverGivesTriangleHits) {
  pass->_mode = igIntersectTraversal::kModeTriangles;
  // One blend weight per vertex (mask bit 8).
  igGeometry* weighted = geometryOf(oldStrip(kStrip, 0x101));
  hang(weighted);
  Attrs::igAttr* streams = streamStrip(kStrip);
  // One weight for each of the five strip vertices. In this layout the added weight component
  // marks the data as skinned, where the older layout uses its vertex mask.
  const float weights[5] = {1, 1, 1, 1, 1};
  Gfx::testing::addVertexData(static_cast<Attrs::igGeometryAttr2*>(streams)->_vertexArray,
                              Gfx::IG_VERTEX_COMPONENT_WEIGHT, Core::igFloatList::getClassMeta(), weights, 5);
  igGeometry* blended = geometryOf(streams);
  hang(blended);
  // The same ray meets the first triangle of an unskinned strip, so an empty result here comes
  // from the skinning alone.
  addRay({0.2f, 0.2f, -5.0f}, {0, 0, 1}, 2);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(weighted->_bound, nullptr) << "no bound from skinned data";
  EXPECT_EQ(blended->_bound, nullptr);
}

struct BoundCase {
  const char* name;
  std::vector<igVec3f> positions;
  std::vector<unsigned int> indices;  // empty: none
  // Counts entries of the index array if there is one, else vertices. With indices {4, 0, 3, 1}
  // and offset 2, vertices 3 and 1 remain, (1, 1) and (0, 1), giving the box (0, 1) to (1, 1).
  unsigned int offset;
  // False where no position is left to bound; the computation then answers null and not an empty
  // box.
  bool bounded;
  igVec3f min, max;
};

const BoundCase kBounds[] = {
    {"every vertex", kStrip, {}, 0, true, {0, 0, 0}, {2, 1, 0}},
    {"vertices from the offset", kStrip, {}, 3, true, {1, 0, 0}, {2, 1, 0}},
    {"indices from the offset", kStrip, {4, 0, 3, 1}, 2, true, {0, 1, 0}, {1, 1, 0}},
    // Indices past the vertices and offsets past the data are left out.
    {"indices past the vertices", kStrip, {0, 9, 4, 70000}, 1, true, {2, 0, 0}, {2, 0, 0}},
    {"offset past the indices", kStrip, {0, 1}, 5, false, {}, {}},
    {"offset past the vertices", kStrip, {}, 9, false, {}, {}},
};

TEST_F(IntersectTraversal, MissingGeometryBoundsAreComputedFromThePositionsPresent) {
  // The exact comparisons below rely on this scale of 1; another value would change each expected
  // box.
  ASSERT_EQ(igIntersectTraversal::_vertexPositionScale.x, 1.0f) << "positions keep their size";
  ASSERT_EQ(igIntersectTraversal::_vertexPositionScale.z, 1.0f);
  for (const bool streams : {false, true}) {
    for (const BoundCase& c : kBounds) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(streams ? "igGeometryAttr2" : "igGeometryAttr1_5");
      Attrs::igAttr* attribute = streams ? streamStrip(c.positions) : oldStrip(c.positions);
      Gfx::igIndexArray* indices = c.indices.empty() ? nullptr : Attrs::testing::makeIndices(c.indices);
      if (streams) {
        static_cast<Attrs::igGeometryAttr2*>(attribute)->_indexArray = indices;
        static_cast<Attrs::igGeometryAttr2*>(attribute)->_offset = c.offset;
      } else {
        static_cast<Attrs::igGeometryAttr1_5*>(attribute)->_indexArray = indices;
        static_cast<Attrs::igGeometryAttr1_5*>(attribute)->_offset = c.offset;
      }
      igGeometry* geometry = geometryOf(attribute);
      // Called directly, without a walk. The result carries the caller's reference, hence the
      // release further down.
      Math::igVolume* bound = igIntersectTraversal::computeGeometryBound(geometry);
      ASSERT_EQ(bound != nullptr, c.bounded);
      if (bound) {
        // Checked before the cast, which by itself would accept a volume of any class.
        ASSERT_TRUE(bound->isOfType(Math::igAABox::getClassMeta()));
        const auto* computed = static_cast<Math::igAABox*>(bound);
        EXPECT_EQ(computed->_min.x, c.min.x);
        EXPECT_EQ(computed->_min.y, c.min.y);
        EXPECT_EQ(computed->_max.x, c.max.x);
        EXPECT_EQ(computed->_max.y, c.max.y);
        EXPECT_EQ(computed->_max.z, c.max.z);
        bound->release();
      }
      geometry->release();
    }
  }
}

TEST_F(IntersectTraversal, FixedPointStreamPositionsAreDecodedForTheBound) {
  auto* attribute = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  attribute->_vertexArray = Gfx::igVertexArray2::instantiateFromPool(nullptr);
  // Two vertices of three components each: (-512, 256, 0) and (1024, 512, 256).
  const int16_t values[6] = {-512, 256, 0, 1024, 512, 256};
  Gfx::igVertexData* data = Gfx::testing::addVertexData(attribute->_vertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION,
                                                        Core::igShortList::getClassMeta(), values, 6, 3);
  // value x scale / 2^8 + offset.
  data->_componentFraction = 8;
  // Each axis shows a different part of the formula. x: -512 / 256 = -2 and 1024 / 256 = 4. y,
  // scaled by 2: 256 x 2 / 256 = 2 and 512 x 2 / 256 = 4. z, moved by 10: 0 + 10 = 10 and 256 /
  // 256 + 10 = 11.
  data->_componentFractionScale = Math::igVec4f(1.0f, 2.0f, 1.0f, 1.0f);
  data->_componentFractionOffset = Math::igVec4f(0.0f, 0.0f, 10.0f, 0.0f);
  igGeometry* geometry = geometryOf(attribute);
  auto* bound = static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(geometry));
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->_min.x, -2.0f);
  EXPECT_EQ(bound->_max.x, 4.0f);
  EXPECT_EQ(bound->_min.y, 2.0f);
  EXPECT_EQ(bound->_max.y, 4.0f);
  EXPECT_EQ(bound->_min.z, 10.0f);
  EXPECT_EQ(bound->_max.z, 11.0f);
  bound->release();
  geometry->release();
}

struct OverrunCase {
  const char* name;
  Gfx::IG_GFX_DRAW type;
  // Strips for the strip type, single triangles for the list type.
  unsigned int primitives;
  std::vector<unsigned int> lengths;  // empty: none
  std::vector<unsigned int> indices;  // empty: none
  unsigned int offset;
  int hits;  // of a ray through every triangle of the strip's plane
};

// Counts, lengths, indices and offsets from a hostile file: the search
// reads only the vertices and indices present.
const OverrunCase kOverruns[] = {
    {"lengths past the vertices", Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, {400}, {}, 0, 1},
    {"more primitives than lengths", Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 70000, {5}, {}, 0, 1},
    {"list primitives past the vertices", Gfx::IG_GFX_DRAW_TRIANGLES, 4000000000u, {}, {}, 0, 1},
    {"indices past the vertices", Gfx::IG_GFX_DRAW_TRIANGLES, 3, {}, {0, 1, 2, 9, 1, 2, 2, 3, 4}, 0, 1},
    {"offset past the indices", Gfx::IG_GFX_DRAW_TRIANGLES, 3, {}, {0, 1, 2}, 2, 0},
    {"offset past the vertices", Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, {5}, {}, 7, 0},
    {"lines", Gfx::IG_GFX_DRAW_LINES, 2, {}, {}, 0, 0},
};

TEST_F(IntersectTraversal, TheTriangleSearchReadsOnlyWhatIsPresent) {
  for (const OverrunCase& c : kOverruns) {
    SCOPED_TRACE(c.name);
    auto* attribute = static_cast<Attrs::igGeometryAttr1_5*>(oldStrip(kStrip));
    attribute->_primType = c.type;
    attribute->_numPrims = c.primitives;
    attribute->_offset = c.offset;
    // The lengths made by oldStrip are owned by the attribute, so they are released before the
    // pointer is replaced.
    attribute->_stripLengths->release();
    attribute->_stripLengths = c.lengths.empty() ? nullptr : Attrs::testing::makeLengths(c.lengths);
    attribute->_indexArray = c.indices.empty() ? nullptr : Attrs::testing::makeIndices(c.indices);
    auto* ray = Math::igRay::instantiateFromPool(nullptr);
    // At (0.2, 0.2) the ray passes through the strip's first triangle only, so 1 means that this
    // triangle was still found and 0 that nothing was left to search.
    ray->_pos = igVec3f(0.2f, 0.2f, -5.0f);
    ray->_dir = igVec3f(0.0f, 0.0f, 1.0f);
    ray->_len = 10.0f;
    int hits = 0;
    // Both positions start at -1 and are passed back in unchanged on each call, so the search goes
    // on behind the last hit. Resetting them inside the loop would find the same triangle forever.
    int primitive = -1;
    int triangle = -1;
    igVec3f point, normal;
    while (igIntersectTraversal::findTriangleHit(attribute, ray, point, normal, primitive, triangle, 2, true)) ++hits;
    EXPECT_EQ(hits, c.hits);
    ray->release();
    attribute->release();
  }
}

}  // namespace
}  // namespace Gap::Sg
