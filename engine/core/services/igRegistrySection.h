// The values of one registry section, in insertion order. A slot may be
// null; the next value added to the section takes the first null slot.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igRegistryValue;

class igRegistrySection : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igRegistrySection)

 public:
  igRegistryValue* getValue(int index) const;

  // Reflected fields, after igObjectList's.
  // The name as first given (pooled).
  igStringRef _name;
  int _handle;
};

static_assert(sizeof(igRegistrySection) == 28, "igObjectList, name and handle");

}  // namespace Gap::Core
