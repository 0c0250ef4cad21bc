// Enumerated fields: a 32-bit integer whose values have names, taken from
// the field's igMetaEnum. Stored as numbers in files (4 bytes, reversed when
// swapping), shown and parsed as enumerator names in text.
#pragma once

#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

class igMetaEnum;

// The getter of one enumerated type: its igMetaEnum, created on first call.
using igMetaEnumGetter = igMetaEnum* (*)();

class igEnumMetaField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igEnumMetaField)

 public:
  static constexpr unsigned short kSize = 4;

  igEnumMetaField() = default;
  explicit igEnumMetaField(PoolAware tag) : igMetaField(tag) {}
  igEnumMetaField(const igEnumMetaField&) = default;

  unsigned short getSize() override;
  int getAlignment() override;
  // A number ("%d"), else an enumerator name of the field's enum; the length
  // of the text, or 0 (value unchanged) for a name the enum lacks.
  int fromString(void* memory, const char* text, igDirectory* context) override;
  // The first enumerator name with the value (counted), or null.
  igStringRef toString(void* memory, igDirectory* context) override;

  // The field's enum; the empty enumeration (igGetEmptyMetaEnum) when no
  // getter was stored.
  igMetaEnum* getMetaEnum() const;

  IG_DECLARE_TYPE_INSTANCE(igEnumMetaField)

  // Reflected field, after igMetaField's.
  igMetaEnumGetter _getMetaEnumFunction = nullptr;
};

// `_num` enumerated values in a row, each reversed by itself; text reads and
// writes element 0.
class igEnumArrayMetaField : public igArrayMetaField<igEnumArrayMetaField, igEnumMetaField> {
  IG_DECLARE_META(igEnumArrayMetaField)
};

static_assert(sizeof(igEnumMetaField) == 52, "igMetaField and the enum getter");
static_assert(sizeof(igEnumArrayMetaField) == 56, "`_num` only");

}  // namespace Gap::Core
