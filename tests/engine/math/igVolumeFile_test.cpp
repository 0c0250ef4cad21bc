// Volumes, rays and their lists written to IGB files and read back, in the
// machine's byte order and the other one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/math/igVolumeLists.h"
#include "tests/engine/math/igVolumeTestSupport.h"

namespace Gap::Math::testing {

namespace {

// Compared exactly: a float written and read back, swapped or not, must keep its bits.
void expectVec(const igVec3f& a, const igVec3f& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// Gives the first object of the trip as a T, or null after a recorded failure if it is missing or
// of another class, so callers test the result before they read fields. It takes no reference;
// callers keep the trip in scope while they use the pointer.
template <class T>
T* readBack(const igVolumeRoundTrip& trip) {
  EXPECT_GT(trip.written, 0);
  EXPECT_GT(trip.read, 0);
  Core::igObject* object = trip.first();
  EXPECT_TRUE(object && object->getMeta() == T::getClassMeta());
  return object && object->getMeta() == T::getClassMeta() ? static_cast<T*>(object) : nullptr;
}

void expectSamePlane(const igPlane* a, const igPlane* b) {
  expectVec(a->_norm, b->_norm);
  EXPECT_EQ(a->_offset, b->_offset);
  // The octant is derived from the normal, so a plane read back with a stale one would give wrong
  // corner choices later.
  EXPECT_EQ(a->_octant, b->_octant);
}

// The parameter tells whether the file is written in the byte order opposite to the machine's.
class igVolumeFileTest : public ::testing::TestWithParam<bool> {};

TEST_P(igVolumeFileTest, VolumesAndRaysKeepTheirFields) {
  startVolumes();
  const bool swap = GetParam();

  auto box = makeAABox({-1.5f, 2, 3}, {4, 5.25f, 6});
  igVolumeRoundTrip boxTrip(box, swap);
  igVolumeRoundTrip otherOrder(box, !swap);
  // Guards the test itself: if the flag had no effect, both runs would check the same bytes.
  EXPECT_NE(boxTrip.bytes, otherOrder.bytes);
  if (auto* read = readBack<igAABox>(boxTrip)) {
    expectVec(read->_min, box->_min);
    expectVec(read->_max, box->_max);
  }

  auto sphere = makeSphere({1, -2, 3}, 0.75f);
  igVolumeRoundTrip sphereTrip(sphere, swap);
  if (auto* read = readBack<igSphere>(sphereTrip)) {
    expectVec(read->_center, sphere->_center);
    EXPECT_EQ(read->_radius, 0.75f);
  }

  auto plane = makePlane({-1, -2, 2}, -7);
  // (-1, -2, 2) points into a region other than the XP_YP_ZP of a new plane, so an octant that is
  // not restored shows up.
  ASSERT_EQ(plane->_octant, IG_MATH_SPATIAL_REGION_XN_YN_ZP);
  igVolumeRoundTrip planeTrip(plane, swap);
  if (auto* read = readBack<igPlane>(planeTrip)) expectSamePlane(read, plane);

  auto ray = makeRay({1, 2, 3}, {0, 0, -1}, 12.5f);
  igVolumeRoundTrip rayTrip(ray, swap);
  if (auto* read = readBack<igRay>(rayTrip)) {
    expectVec(read->_pos, ray->_pos);
    expectVec(read->_dir, ray->_dir);
    EXPECT_EQ(read->_len, 12.5f);
  }

  auto planes = makeBox({-1, -2, -3}, {1, 2, 3});
  igVolumeRoundTrip planesTrip(planes, swap);
  if (auto* read = readBack<igBox>(planesTrip)) {
    for (int i = 0; i < 6; ++i) {
      // The six planes are objects of their own that the box refers to; each must be found again
      // and land in its old position.
      ASSERT_NE(read->_planes[i], nullptr);
      expectSamePlane(read->_planes[i], planes->_planes[i]);
    }
    // Uses the box that was read, not just its fields: y = 1.5 lies within -2 to 2 and answers 2,
    // while y = 2.5 is outside.
    EXPECT_EQ(igVolume::containsPoint(read, {0.5f, 1.5f, -2.5f}), 2);
    EXPECT_EQ(igVolume::containsPoint(read, {0.5f, 2.5f, -2.5f}), 0);
  }
}

TEST_P(igVolumeFileTest, ListsKeepTheirElementsInOrder) {
  startVolumes();
  const bool swap = GetParam();

  Core::igSmartPointer<igVolumeList> volumes;
  volumes.adopt(igVolumeList::instantiateFromPool(nullptr));
  auto sphere = makeSphere({1, 2, 3}, 4);
  auto box = makeAABox({0, 0, 0}, {1, 2, 3});
  auto planes = makeBox({0, 0, 0}, {1, 1, 1});
  volumes->append(sphere);
  volumes->append(box);
  volumes->append(planes);
  // The sphere goes in twice on purpose. The file must keep four entries but one sphere, so
  // entries 0 and 3 read back as the same pointer.
  volumes->append(sphere);
  igVolumeRoundTrip volumeTrip(volumes, swap);
  if (auto* read = readBack<igVolumeList>(volumeTrip)) {
    ASSERT_EQ(read->getCount(), 4);
    ASSERT_EQ(read->get(0)->getMeta(), igSphere::getClassMeta());
    EXPECT_EQ(static_cast<igSphere*>(read->get(0))->_radius, 4.0f);
    ASSERT_EQ(read->get(1)->getMeta(), igAABox::getClassMeta());
    expectVec(static_cast<igAABox*>(read->get(1))->_max, {1, 2, 3});
    ASSERT_EQ(read->get(2)->getMeta(), igBox::getClassMeta());
    // Goes two references deep, from the list to the box to its last plane.
    expectSamePlane(static_cast<igBox*>(read->get(2))->_planes[5], planes->_planes[5]);
    EXPECT_EQ(read->get(3), read->get(0));
  }

  Core::igSmartPointer<igRayList> rays;
  rays.adopt(igRayList::instantiateFromPool(nullptr));
  // The smart pointer made here dies at the end of the statement, so the list has to hold a
  // reference of its own.
  rays->append(makeRay({1, 0, 0}, {1, 0, 0}, 1));
  rays->append(makeRay({0, 2, 0}, {0, 0, 1}, 3));
  igVolumeRoundTrip rayTrip(rays, swap);
  if (auto* read = readBack<igRayList>(rayTrip)) {
    ASSERT_EQ(read->getCount(), 2);
    ASSERT_EQ(read->get(1)->getMeta(), igRay::getClassMeta());
    EXPECT_EQ(static_cast<igRay*>(read->get(1))->_len, 3.0f);
    expectVec(static_cast<igRay*>(read->get(1))->_pos, {0, 2, 0});
    EXPECT_EQ(read->getElementMeta(), igRay::getClassMeta());
  }
}

TEST_P(igVolumeFileTest, TheObjectWrittenIsReadBackByItsNameWhereverItLies) {
  // The writer orders a file's objects by address, so a list lying above its
  // element is not the file's first object.
  startVolumes();
  auto sphere = makeSphere({1, 2, 3}, 4);
  std::vector<Core::igSmartPointer<igVolumeList>> lists;
  // Compares addresses as integers, since ordering pointers to unrelated objects with < has no
  // specified result.
  const auto address = [](const void* object) { return reinterpret_cast<uintptr_t>(object); };
  // Makes lists until one lies above the sphere, at most 64. The earlier lists stay alive in the
  // vector, so the allocator cannot hand the same low address out again.
  while (lists.size() < 64 && (lists.empty() || address(lists.back().get()) < address(sphere.get()))) {
    lists.emplace_back();
    lists.back().adopt(igVolumeList::instantiateFromPool(nullptr));
  }
  igVolumeList* volumes = lists.back().get();
  // Stops here if no list was high enough, because the case under test would not arise.
  ASSERT_GT(address(volumes), address(sphere.get()));
  volumes->append(sphere);
  igVolumeRoundTrip trip(volumes, GetParam());
  // By address the sphere comes first in the file, yet the trip must still answer with the list
  // that was written.
  if (auto* read = readBack<igVolumeList>(trip)) {
    ASSERT_EQ(read->getCount(), 1);
    ASSERT_EQ(read->get(0)->getMeta(), igSphere::getClassMeta());
    EXPECT_EQ(static_cast<igSphere*>(read->get(0))->_radius, 4.0f);
  }
}

// Runs each test twice; the second argument names the runs Native and Swapped.
INSTANTIATE_TEST_SUITE_P(ByteOrders, igVolumeFileTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace

}  // namespace Gap::Math::testing
