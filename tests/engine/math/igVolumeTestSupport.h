// What the volume tests share: the Core started with the volume classes
// registered in the order igPlane, igAABox, igSphere, igBox (type indices 0
// to 3), volumes made from plain values, and an IGB round trip of one object.
#pragma once

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igPlane.h"
#include "engine/math/igRay.h"
#include "engine/math/igSphere.h"

namespace Gap::Math::testing {

void startVolumes();

// New objects, held by the pointer.
Core::igSmartPointer<igAABox> makeAABox(const igVec3f& min, const igVec3f& max);
Core::igSmartPointer<igSphere> makeSphere(const igVec3f& center, float radius);
Core::igSmartPointer<igPlane> makePlane(const igVec3f& normal, float offset);
// The igBox whose six faces are those of the axis-aligned box (min, max).
Core::igSmartPointer<igBox> makeBox(const igVec3f& min, const igVec3f& max);
Core::igSmartPointer<igRay> makeRay(const igVec3f& pos, const igVec3f& dir, float len);

// An object written alone into an IGB file (in the other byte order when
// `swap` is set) and read back; the read directory owns what was read.
class igVolumeRoundTrip {
 public:
  igVolumeRoundTrip(Core::igObject* object, bool swap);
  ~igVolumeRoundTrip();
  igVolumeRoundTrip(const igVolumeRoundTrip&) = delete;
  igVolumeRoundTrip& operator=(const igVolumeRoundTrip&) = delete;

  // The object written, found by the name it was written under, or null.
  // Not the file's first object: the writer orders the objects by their
  // addresses, and the object may lie above those it references.
  Core::igObject* first() const;

  int written = 0;
  int read = 0;
  std::string bytes;

 private:
  Core::igIGBFile* _directory = nullptr;
};

}  // namespace Gap::Math::testing
