// Lists of volumes and of rays.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Math {

class igVolumeList : public Core::igObjectList {
  IG_DECLARE_META(igVolumeList)

 public:
  // igVolume.
  Core::igMetaObject* getElementMeta() override;
};

class igRayList : public Core::igObjectList {
  IG_DECLARE_META(igRayList)

 public:
  // igRay.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Math
