// The direct operations of the volume classes: planes, corners, rays and
// the ray against a triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/math/igVolumeTestSupport.h"

namespace Gap::Math::testing {

namespace {

// Exact comparison, so the inputs are chosen to give results that floats hold or round to the same
// literal.
void expectVec(const igVec3f& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

TEST(igVolumeGeometryTest, NewVolumesHoldTheirDefaults) {
  startVolumes();
  Core::igSmartPointer<igAABox> box;
  box.adopt(igAABox::instantiateFromPool(nullptr));
  // A new box is inside out, minimum above maximum. That marks it as empty and lets the first
  // point added set both corners.
  expectVec(box->_min, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
  expectVec(box->_max, -3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
  Core::igSmartPointer<igSphere> sphere;
  sphere.adopt(igSphere::instantiateFromPool(nullptr));
  expectVec(sphere->_center, 0, 0, 0);
  // A negative radius marks an empty sphere; radius 0 would be a single point.
  EXPECT_EQ(sphere->_radius, -1.0f);
  Core::igSmartPointer<igPlane> plane;
  plane.adopt(igPlane::instantiateFromPool(nullptr));
  expectVec(plane->_norm, 0, 0, 0);
  EXPECT_EQ(plane->_offset, 0.0f);
  EXPECT_EQ(plane->_octant, IG_MATH_SPATIAL_REGION_XP_YP_ZP);
  Core::igSmartPointer<igRay> ray;
  ray.adopt(igRay::instantiateFromPool(nullptr));
  expectVec(ray->_pos, 0, 0, 0);
  expectVec(ray->_dir, 0, 1, 0);
  EXPECT_EQ(ray->_len, 0.0f);
  // A box makes six planes of its own.
  Core::igSmartPointer<igBox> planes;
  planes.adopt(igBox::instantiateFromPool(nullptr));
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(planes->_planes[i], nullptr);
    EXPECT_EQ(planes->_planes[i]->getMeta(), igPlane::getClassMeta());
    // Compares each plane with the earlier ones: a shared plane would make moving one face move
    // another.
    for (int j = 0; j < i; ++j) EXPECT_NE(planes->_planes[i], planes->_planes[j]);
  }
}

TEST(igVolumeGeometryTest, PlaneSetNormalisesAndCachesTheOctant) {
  startVolumes();
  auto plane = makePlane({-3, 0, 4}, 2);
  // (-3, 0, 4) has length 5, so it becomes (-0.6, 0, 0.8). The offset is taken as given and not
  // divided by 5, and the zero y counts as positive in the octant.
  expectVec(plane->_norm, -0.6f, 0, 0.8f);
  EXPECT_EQ(plane->_offset, 2.0f);
  EXPECT_EQ(plane->_octant, IG_MATH_SPATIAL_REGION_XN_YP_ZP);
  // Setting an existing plane again must refresh the cached octant along with the normal.
  igPlane::set(plane, {1, -1, -1}, 0);
  EXPECT_EQ(plane->_octant, IG_MATH_SPATIAL_REGION_XP_YN_ZN);
}

TEST(igVolumeGeometryTest, ThreePlanesMeetInOnePointUnlessDependent) {
  startVolumes();
  auto x = makePlane({1, 0, 0}, 1);
  auto y = makePlane({0, 1, 0}, 2);
  auto z = makePlane({0, 0, -1}, 3);
  igVec3f out(9, 9, 9);
  EXPECT_EQ(igPlane::intersectPlanes(x, y, z, out), 1);
  // The planes say x = 1, y = 2 and -z = 3, hence z = -3.
  expectVec(out, 1, 2, -3);
  auto x2 = makePlane({-1, 0, 0}, 5);
  out.set(9, 9, 9);
  // x and x2 have opposite normals, so the three do not fix a point: the answer is 0 and the
  // output keeps its old value.
  EXPECT_EQ(igPlane::intersectPlanes(x, x2, z, out), 0);
  expectVec(out, 9, 9, 9);
}

TEST(igVolumeGeometryTest, CornersFollowTheRegionBits) {
  startVolumes();
  auto box = makeAABox({0, 1, 2}, {3, 4, 5});
  igVec3f corner(7, 7, 7);
  igAABox::getCorner(box, IG_MATH_SPATIAL_REGION_XP_YP_ZP, corner);
  expectVec(corner, 3, 4, 5);
  // Each letter pair picks one axis: XN takes the minimum x, YP the maximum y, ZN the minimum z,
  // giving (0, 4, 2).
  igAABox::getCorner(box, IG_MATH_SPATIAL_REGION_XN_YP_ZN, corner);
  expectVec(corner, 0, 4, 2);
  // 8 is past the last region, so the corner from the call before stays.
  igAABox::getCorner(box, 8, corner);
  expectVec(corner, 0, 4, 2);

  igVec3f corners[8];
  // In this array a set index bit picks the maximum: 4 for x, 2 for y, 1 for z. Index 6 is
  // therefore (3, 4, 2).
  igAABox::getCorners(box, corners);
  expectVec(corners[0], 0, 1, 2);
  expectVec(corners[1], 0, 1, 5);
  expectVec(corners[6], 3, 4, 2);
  expectVec(corners[7], 3, 4, 5);

  igVec3f planeCorners[8];
  igBox::getCorners(makeBox({0, 1, 2}, {3, 4, 5}), planeCorners);
  // Corner 0 from planes 0, 2, 4 (the +X, +Y, +Z faces), corner 7 from 1, 3, 5.
  expectVec(planeCorners[0], 3, 4, 5);
  expectVec(planeCorners[7], 0, 1, 2);
  // An igBox counts the other way: a set bit picks the negative face. Index 3 has the y and z
  // bits, so planes 0, 3 and 5 meet at (3, 1, 2).
  expectVec(planeCorners[3], 3, 1, 2);
}

TEST(igVolumeGeometryTest, RayTransformMovesBothEnds) {
  startVolumes();
  auto ray = makeRay({1, 0, 0}, {0, 1, 0}, 2);
  igMatrix44f m;
  igMatrix44f::makeScale(m, {1, 3, 1});
  igMatrix44f::setTranslation(m, {0, 0, 5});
  // The end point (1, 2, 0) goes to (1, 6, 5) and the start to (1, 0, 5); direction and length are
  // worked out again from the two, giving length 6.
  igRay::transform(ray, m);
  expectVec(ray->_pos, 1, 0, 5);
  expectVec(ray->_dir, 0, 1, 0);
  EXPECT_EQ(ray->_len, 6.0f);
}

TEST(igVolumeGeometryTest, RayAgainstTriangleAnswersDistanceOrCode) {
  startVolumes();
  // The triangle lies in z = 0 with its front (normal +z) up.
  const igVec3f v0(0, 0, 0), v1(2, 0, 0), v2(0, 2, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    igVec3f pos, dir;
    float len;
    // 0 accepts hits on the front, 1 on the back, 2 or more on either side.
    int facing;
    // A distance along the ray when it hits, otherwise a negative code: -2 for a parallel ray or
    // the wrong side, -3 for a hit behind the start or past the length, -4 for a point outside the
    // triangle.
    float expected;
  } cases[] = {
      {"front, down onto it", {.5f, .5f, 3}, {0, 0, -1}, 10, 0, 3},
      {"front only, from below", {.5f, .5f, -3}, {0, 0, 1}, 10, 0, -2},
      {"back only, from below", {.5f, .5f, -3}, {0, 0, 1}, 10, 1, 3},
      {"back only, from above", {.5f, .5f, 3}, {0, 0, -1}, 10, 1, -2},
      {"both sides, from below", {.5f, .5f, -3}, {0, 0, 1}, 10, 2, 3},
      {"facing above 2 takes both", {.5f, .5f, -3}, {0, 0, 1}, 10, 7, 3},
      {"parallel", {.5f, .5f, 3}, {1, 0, 0}, 10, 2, -2},
      {"NaN direction", {.5f, .5f, 3}, {nan, nan, nan}, 10, 0, -2},
      {"behind the start", {.5f, .5f, 3}, {0, 0, 1}, 10, 1, -3},
      {"beyond the length", {.5f, .5f, 3}, {0, 0, -1}, 2.5f, 0, -3},
      {"outside the triangle", {3, 3, 3}, {0, 0, -1}, 10, 0, -4},
      {"on an edge", {1, 0, 3}, {0, 0, -1}, 10, 0, 3},
      {"on a corner", {0, 0, 3}, {0, 0, -1}, 10, 0, 3},
  };
  for (const Case& c : cases) {
    auto ray = makeRay(c.pos, c.dir, c.len);
    igVec3f hit(9, 9, 9), normal(9, 9, 9);
    EXPECT_EQ(igRay::intersectTriangle(ray, v0, v1, v2, hit, normal, c.facing), c.expected) << c.name;
    if (c.expected >= 0) {
      EXPECT_EQ(hit.z, 0.0f) << c.name;
      // The normal follows the winding of the vertices, so it is +z even for a hit from below.
      expectVec(normal, 0, 0, 1);
    }
  }
  auto ray = makeRay({0, 0, 3}, {0, 0, -1}, 10);
  igVec3f hit, normal;
  // The three vertices lie on the x axis, so the triangle has no area and the answer is -1, even
  // with both sides accepted.
  EXPECT_EQ(igRay::intersectTriangle(ray, v0, v1, {4, 0, 0}, hit, normal, 2), -1.0f);
}

TEST(igVolumeGeometryTest, BoxWithAMissingPlaneIsBoundedByTheOthers) {
  startVolumes();
  auto box = makeBox({0, 0, 0}, {1, 1, 1});
  // The array holds plain pointers, so the box's reference is given back by hand before the entry
  // is cleared.
  Core::igObject::releaseIfSet(box->_planes[2]);
  box->_planes[2] = nullptr;  // +Y, as a file may leave it

  // Without +Y nothing limits the box upwards and y = 9 is inside; the -Y plane still rejects y =
  // -1 in the next check.
  EXPECT_EQ(igVolume::containsPoint(box, {.5f, 9, .5f}), 2);
  EXPECT_EQ(igVolume::containsPoint(box, {.5f, -1, .5f}), 0);
  EXPECT_EQ(igVolume::intersectRay(box, makeRay({.5f, 5, .5f}, {0, 1, 0}, 1)), 1);
  EXPECT_EQ(igVolume::contains(box, makeSphere({.5f, 5, .5f}, .1f)), 2);
  EXPECT_EQ(igVolume::contains(makeSphere({.5f, .5f, .5f}, .1f), box), 1);
  EXPECT_EQ(igVolume::contains(box, makeAABox({.2f, .2f, .2f}, {.8f, 3, .8f})), 2);
  EXPECT_EQ(igVolume::contains(box, makePlane({0, 1, 0}, 2)), 2);
  EXPECT_EQ(igVolume::contains(makeBox({-1, -1, -1}, {2, 2, 2}), box), 2);

  igVec3f corners[8];
  // Corners that need the missing plane are not written, and the 9s make that visible.
  for (igVec3f& corner : corners) corner.set(9, 9, 9);
  igBox::getCorners(box, corners);
  expectVec(corners[0], 9, 9, 9);  // planes 0, 2, 4: left as it was
  expectVec(corners[5], 9, 9, 9);  // planes 1, 2, 5
  expectVec(corners[2], 1, 0, 1);  // planes 0, 3, 4
  expectVec(corners[7], 0, 0, 0);  // planes 1, 3, 5

  igMatrix44f m;
  igMatrix44f::makeTranslation(m, {1, 0, 0});
  // Each operation that changes a box must step over the null entry, and none may make a new plane
  // in its place.
  igVolume::transform(box, m);
  igVolume::extendByPoint(box, {5, 5, 5});
  igVolume::extendBy(box, makeSphere({0, 0, 0}, 1));
  igVolume::extendBy(box, makeAABox({0, 0, 0}, {1, 1, 1}));
  igVolume::extendBy(box, makeBox({0, 0, 0}, {1, 1, 1}));
  igVolume::makeEmpty(box);
  EXPECT_EQ(box->_planes[2], nullptr);
  // Emptying the five remaining planes is enough to reject a point.
  EXPECT_EQ(igVolume::containsPoint(box, {0, 0, 0}), 0);
}

}  // namespace

}  // namespace Gap::Math::testing
