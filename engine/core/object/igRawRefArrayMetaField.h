// A fixed row of `_num` plain pointers.
#pragma once

#include "engine/core/object/igRawRefMetaField.h"

namespace Gap::Core {

class igRawRefArrayMetaField : public igRawRefMetaField {
  IG_DECLARE_META(igRawRefArrayMetaField)

 public:
  // 4 × `_num`, kept to 16 bits.
  unsigned short getSize() override;
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;

  IG_DECLARE_TYPE_INSTANCE(igRawRefArrayMetaField)

  // Reflected field, after igRawRefMetaField's.
  int _num = 1;
};

static_assert(sizeof(igRawRefArrayMetaField) == 56, "igRawRefMetaField and `_num`");

}  // namespace Gap::Core
