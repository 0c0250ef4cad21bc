// One track of a clip: named after the bone it animates, driven by a
// transform source or holding a constant pose.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igAnimationTrack : public Core::igNamedObject {
  IG_DECLARE_META(igAnimationTrack)

 public:
  // Reflected fields, after igNamedObject's.
  igTransformSource* _source;
  Math::igVec4f _constantQuaternion;
  Math::igVec3f _constantTranslation;
};

class igAnimationTrackList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationTrackList)

 public:
  igAnimationTrack* getTrack(int index) const { return static_cast<igAnimationTrack*>(get(index)); }
};

}  // namespace Gap::Sg
