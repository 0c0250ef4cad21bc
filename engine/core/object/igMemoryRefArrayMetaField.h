// A fixed row of `_num` memory-block pointers. Records and walks cover every
// block; every other operation acts on the first.
#pragma once

#include "engine/core/object/igMemoryRefMetaField.h"

namespace Gap::Core {

class igMemoryRefArrayMetaField : public igMemoryRefMetaField {
  IG_DECLARE_META(igMemoryRefArrayMetaField)

 public:
  // 4 × `_num` (0 when that does not fit a field size).
  unsigned short getSize() override;
  void traverseReferences(void* object, igObject::FieldCallback callback, void* userData) override;
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;

  IG_DECLARE_TYPE_INSTANCE(igMemoryRefArrayMetaField)

  // Reflected field, after igMemoryRefMetaField's.
  int _num = 1;
};

static_assert(sizeof(igMemoryRefArrayMetaField) == 80, "igMemoryRefMetaField and `_num`");

}  // namespace Gap::Core
