// A folder in which plug-in libraries are looked for. Its name is the group
// (the settings key) that listed it.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igMetaEnum;

class igPluginRepository : public igNamedObject {
  IG_DECLARE_META(igPluginRepository)

 public:
  // What `_location` is relative to.
  enum LOCATION_TYPE : int {
    ABSOLUTE_BASE = 0,
    CORVANE_BASE = 1,
    APPLICATION_BASE = 2,
  };
  // The enumeration "LOCATION_TYPE" of `_locationType` (made on first use).
  static igMetaEnum* getLocationTypeMetaEnum();

  // Reflected fields, in registration order.
  igStringRef _location;
  LOCATION_TYPE _locationType = ABSOLUTE_BASE;
};

static_assert(sizeof(igPluginRepository) == 20, "igNamedObject, location and its type");

}  // namespace Gap::Core
