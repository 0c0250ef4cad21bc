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

  igMetaField* getTypeInstance() override;
  // Adds the pointer to the directory as a raw entry (persistent fields).
  int collectReferences(void* object, igDirectory* directory) override;

  // The shared type instance; registers the class when it has none.
  static igRawRefMetaField* getClassTypeInstance();
  static void createTypeInstance();

  static igRawRefMetaField* _typeInstance;
};

static_assert(sizeof(igRawRefMetaField) == 52, "no fields of its own");

}  // namespace Gap::Core
