// The info object through which files refer to meta fields by their unique
// names: "__MF_" followed by the field's name, or, for a field of a class,
// by the class's name, "::" and the field's name.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

// Derives from the file layer's info object (igInfo) once that exists;
// until then from its base, igNamedObject.
class igMetaFieldInfo : public igNamedObject {
  IG_DECLARE_META(igMetaFieldInfo)

 public:
  // The meta field a unique name names: a field of a registered class
  // ("__MF_<class>::<field>"), else a field type instance ("__MF_<field>");
  // null for anything else.
  virtual igObject* findReference(const char* key);
};

}  // namespace Gap::Core
