// The info object that carries a map from names to objects in an object
// file.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igObjectStringMap;

class igObjectStringMapInfo : public igInfo {
  IG_DECLARE_META(igObjectStringMapInfo)

 public:
  // Reflected field, after igInfo's: the published map (constructed).
  igObjectStringMap* _objectStringMap;
};

static_assert(sizeof(igObjectStringMapInfo) == 24, "igInfo and one map");

}  // namespace Gap::Core
