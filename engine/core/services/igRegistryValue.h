// One setting of a registry: its key and its value, both kept as text, and
// the handle of the section it belongs to.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igStringObj;

class igRegistryValue : public igObject {
  IG_DECLARE_META(igRegistryValue)

 public:
  // Reflected fields, in registration order. Both string objects are made
  // with the value, in its pool.
  int _section;
  igStringObj* _value;
  igStringObj* _valueName;
};

static_assert(sizeof(igRegistryValue) == 20, "header, section and two strings");

}  // namespace Gap::Core
