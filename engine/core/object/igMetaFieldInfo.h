// The info object through which files refer to meta fields by their unique
// names: "__MF_" followed by the field's name, or, for a field of a class,
// by the class's name, "::" and the field's name.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igMetaFieldInfo : public igInfo {
  IG_DECLARE_META(igMetaFieldInfo)

 public:
  // Records a meta field under its unique name when the name finds it
  // again; false for anything else.
  bool exportReference(igDirectory* directory, igObject* object) override;
  // The meta field a unique name names: a field of a registered class
  // ("__MF_<class>::<field>"), else a field type instance ("__MF_<field>");
  // null for anything else.
  igObject* findReference(const char* key, igDirectory* directory) override;
};

}  // namespace Gap::Core
