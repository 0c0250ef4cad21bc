// A transform source published under a name by an igAnimationInfo.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igStringRef.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igAnimationToken : public Core::igObject {
  IG_DECLARE_META(igAnimationToken)

 public:
  // Reflected fields.
  // The key under which `_source` is published.
  Core::igStringRef _transformName;
  igTransformSource* _source;
};

class igAnimationTokenList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationTokenList)
};

}  // namespace Gap::Sg
