// A plain pointer that the holder neither owns nor counts. In a file it
// becomes a raw entry of the directory.
#pragma once

#include "engine/core/object/igRefMetaField.h"

namespace Gap::Core {

class igRawRefMetaField : public igRefMetaField {
  IG_DECLARE_BOOTSTRAP_META(igRawRefMetaField)

 public:
  igRawRefMetaField() = default;
  explicit igRawRefMetaField(PoolAware tag) : igRefMetaField(tag) {}
  igRawRefMetaField(const igRawRefMetaField& source) = default;

  // Adds the pointer to the directory as a raw entry (persistent fields).
  int collectReferences(void* object, igDirectory* directory) override;

  IG_DECLARE_TYPE_INSTANCE(igRawRefMetaField)
};

static_assert(sizeof(igRawRefMetaField) == 52, "no fields of its own");

}  // namespace Gap::Core
