// The info object that publishes a list of named objects in an object file
// under their names.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igNamedObjectList;

class igNamedObjectInfo : public igInfo {
  IG_DECLARE_META(igNamedObjectInfo)

 public:
  // An element of `_objects` is recorded under its name; anything else as
  // igInfo records it.
  bool exportReference(igDirectory* directory, igObject* object) override;
  // The first element named exactly `key`, else igInfo's answer.
  igObject* findReference(const char* key, igDirectory* directory) override;

  // Reflected field, after igInfo's: the published objects (constructed).
  igNamedObjectList* _objects;
};

static_assert(sizeof(igNamedObjectInfo) == 24, "igInfo and one list");

}  // namespace Gap::Core
