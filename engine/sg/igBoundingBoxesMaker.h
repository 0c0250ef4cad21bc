// Computes the bounds of a graph: per node, over an animation's span, and
// for skinned actors.
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igMetaObjectList;
class igObjectStringMap;
class igStringObj;
}  // namespace Gap::Core

namespace Gap::Math {
class igAABox;
class igSphere;
}  // namespace Gap::Math

namespace Gap::Sg {

class igActorInfoList;

class igBoundingBoxesMaker : public Core::igObject {
  IG_DECLARE_META(igBoundingBoxesMaker)

 public:
  // The kind of volume made for each node.
  enum VOLUME_TYPE { VOLUME_TYPE_AABOX = 0, VOLUME_TYPE_SPHERE = 1, VOLUME_TYPE_BOX = 2 };
  static Core::igMetaEnum* getVOLUME_TYPEMetaEnum();

  // Reflected fields, in registration order.
  int64_t _time;
  bool _useWholeAnimation;
  bool _setBoundingBoxes;
  Math::igAABox* _skinnedAABox;
  Math::igSphere* _skinnedSphere;
  // A sphere as well, as the registry names it.
  Math::igSphere* _skinnedBox;
  Core::igObjectStringMap* _bboxList;
  bool _preserveActorBoxes;
  Core::igStringObj* _exclusionList;
  Core::igMetaObjectList* _metaObjectList;
  igActorInfoList* _actorInfoList;
  VOLUME_TYPE _volumeType;
  bool _storeUntransformedBound;
};

}  // namespace Gap::Sg
