// Base of every engine object that carries a name (threads, files, directory
// entries, info objects, scene nodes): one pooled string.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igNamedObject : public igObject {
  IG_DECLARE_META(igNamedObject)

 public:
  // The pooled copy of the text (shared string pool); null gives no name.
  void setName(const char* text);
  // The text, or null for no name (lookups treat that as "").
  const char* getName() const { return _name.getString(); }

  // Reflected field.
  igStringRef _name;
};

static_assert(sizeof(igNamedObject) == 12, "header and one pooled string");

}  // namespace Gap::Core
