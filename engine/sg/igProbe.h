// The input and output of an intersection query over a graph: the volume
// and ray segments tested, and what kind of face each hit was.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igIntList;
}

namespace Gap::Math {
class igRayList;
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igProbe : public Core::igObject {
  IG_DECLARE_META(igProbe)

 public:
  // Reflected fields, in registration order.
  Math::igVolume* _volume;
  Math::igRayList* _rays;
  Core::igIntList* _intersectFaceType;
};

}  // namespace Gap::Sg
