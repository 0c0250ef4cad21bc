/*
 * Builds test volumes from plain values and passes one object through IGB bytes and back. The
 * makers all draw new objects from `fresh` and differ only in how they fill them. The round trip
 * does its writing and reading in the constructor, so `first` only looks up the result.
 */
#include "tests/engine/math/igVolumeTestSupport.h"

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

// The sink file's meta object is defined once in this program, by
// igMathIGB_test.cpp.

namespace Gap::Math::testing {

using Core::igSmartPointer;

namespace {

// Shared by the write and the lookup in `first`, which finds nothing if the two names differ.
constexpr const char* kName = "volume";

}  // namespace

void startVolumes() {
  igStartMathTestCore();
  Core::igMemoryFile::registerClass();
  Core::igbgen::igIGBSinkFile::registerClass();
  igPlane::registerClass();
  igAABox::registerClass();
  igSphere::registerClass();
  igBox::registerClass();
  // Comes after the four volume classes so that their type indices stay 0 to 3.
  igRay::registerClass();
}

template <class T>
igSmartPointer<T> fresh() {
  igSmartPointer<T> object;
  object.adopt(T::instantiateFromPool(nullptr));
  return object;
}

// The corners are stored as given, neither sorted nor checked.
igSmartPointer<igAABox> makeAABox(const igVec3f& min, const igVec3f& max) {
  igSmartPointer<igAABox> box = fresh<igAABox>();
  box->_min = min;
  box->_max = max;
  return box;
}

igSmartPointer<igSphere> makeSphere(const igVec3f& center, float radius) {
  igSmartPointer<igSphere> sphere = fresh<igSphere>();
  sphere->_center = center;
  sphere->_radius = radius;
  return sphere;
}

igSmartPointer<igPlane> makePlane(const igVec3f& normal, float offset) {
  igSmartPointer<igPlane> plane = fresh<igPlane>();
  igPlane::set(plane, normal, offset);
  return plane;
}

igSmartPointer<igBox> makeBox(const igVec3f& min, const igVec3f& max) {
  igSmartPointer<igBox> box = fresh<igBox>();
  // Normals point outward and a face holds the points where normal · p equals the offset, so the
  // min faces negate their coordinate. With x from -2 to 3 the offsets are 3 and 2, and x = -2
  // gives -1 * -2 = 2.
  igPlane::set(box->_planes[0], {1, 0, 0}, max.x);
  igPlane::set(box->_planes[1], {-1, 0, 0}, -min.x);
  igPlane::set(box->_planes[2], {0, 1, 0}, max.y);
  igPlane::set(box->_planes[3], {0, -1, 0}, -min.y);
  igPlane::set(box->_planes[4], {0, 0, 1}, max.z);
  igPlane::set(box->_planes[5], {0, 0, -1}, -min.z);
  return box;
}

igSmartPointer<igRay> makeRay(const igVec3f& pos, const igVec3f& dir, float len) {
  igSmartPointer<igRay> ray = fresh<igRay>();
  ray->_pos = pos;
  ray->_dir = dir;
  ray->_len = len;
  return ray;
}

igVolumeRoundTrip::igVolumeRoundTrip(Core::igObject* object, bool swap) {
  bytes = Core::igbgen::writeObjectBytes(object, kName, swap, &written);
  _directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "volume-roundtrip.igb", &read);
}

// A pointer from `first` is borrowed from the directory, so it should not be used after this
// unless the caller holds its own reference.
igVolumeRoundTrip::~igVolumeRoundTrip() { Core::igObject::releaseIfSet(_directory); }

Core::igObject* igVolumeRoundTrip::first() const {
  Core::igDirEntry* entry = _directory->getEntryByName(kName);
  // The cast below holds only for an object entry, so an entry of another kind under the name also
  // gives null.
  if (!entry || !entry->isOfType(Core::igObjectDirEntry::getClassMeta())) return nullptr;
  return static_cast<Core::igObject*>(_directory->getRefByName(kName));
}

}  // namespace Gap::Math::testing
