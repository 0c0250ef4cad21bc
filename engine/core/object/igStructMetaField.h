// An opaque block of `_size` bytes embedded in an object (a record the
// reflection does not look into), optionally built and destroyed in place by
// a constructor and a destructor function. Copies, comparisons, records and
// byte reversal treat it as plain bytes.
#pragma once

#include "engine/core/object/igMetaField.h"

namespace Gap::Core {

class igStructMetaField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igStructMetaField)

 public:
  // Builds or destroys the value in place; `holder` is the owning object.
  using Function = void (*)(void* value, void* holder);

  igStructMetaField() { _size = 1; }
  // Pre-Core construction (meta objects describe their instance count with
  // a struct field before the Core runs).
  explicit igStructMetaField(PoolAware tag) : igMetaField(tag) { _size = 1; }
  igStructMetaField(const igStructMetaField&) = default;

  // `_size`, which the declaring class's field setup stores.
  unsigned short getSize() override;
  int getAlignment() override;
  // With a constructor: destroyed and built again in place; else the
  // default's bytes (reset methods 0 and 2 alike).
  void resetFromDefault(void* object) override;
  void resetFromDefaultBits(void* object) override;
  void initializeField(void* object) override;
  void destructField(void* object) override;
  // Consumes the whole text and changes nothing.
  int fromString(void* memory, const char* text, igDirectory* context) override;
  // The field's name (null without one).
  igStringRef toString(void* memory, igDirectory* context) override;
  // A constructed value is built by initializeField, not reset.
  bool skipResetOnCreate() override;

  IG_DECLARE_TYPE_INSTANCE(igStructMetaField)

  // Reflected fields, after igMetaField's.
  int _alignment = 1;
  Function _cppConstructor = nullptr;
  Function _cppDestructor = nullptr;
};

static_assert(sizeof(igStructMetaField) == 60, "igMetaField and three fields");

}  // namespace Gap::Core
