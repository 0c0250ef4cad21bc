// One reference of a graph that an igCloneInfo clones: the object that
// holds it and the reference field whose `_offset` locates the pointer.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igRefMetaField;

class igCloneMetaData : public igObject {
  IG_DECLARE_META(igCloneMetaData)

 public:
  // Reflected fields, in registration order.
  // The holder's address (a plain address: nothing is owned or counted).
  void* _instance;
  igRefMetaField* _field;
};

static_assert(sizeof(igCloneMetaData) == 16, "header and two pointers");

}  // namespace Gap::Core
