// A fixed row of `_num` object references. Elements count only when
// `_refCounted` is set; `_destruct` releases every element with the holder.
#pragma once

#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

class igObjectRefArrayMetaField : public igObjectRefMetaField {
  IG_DECLARE_META(igObjectRefArrayMetaField)

 public:
  // 4 × `_num` (0 when that does not fit a field size).
  unsigned short getSize() override;
  // Element i gets the i-th default pointer.
  void resetFromDefaultBits(void* object) override;
  // Creates `_num` objects when `_construct` is set.
  void initializeField(void* object) override;
  void copyDeep(void* destination, void* source) override;
  void copyBits(void* destination, void* source) override;
  void copyShallow(void* destination, void* source) override;
  bool isAlikeExactly(void* a, void* b) override;
  bool isAlikeDeep(void* a, void* b) override;
  bool isAlikeShallow(void* a, void* b) override;
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;

  // Stores element i, counted only when `_refCounted` is set.
  void assignElement(void* object, int index, igObject* target);

  IG_DECLARE_TYPE_INSTANCE(igObjectRefArrayMetaField)

  // Reflected field, after igObjectRefMetaField's.
  int _num = 1;

 private:
  bool allAlike(void* a, void* b, int method);
};

static_assert(sizeof(igObjectRefArrayMetaField) == 68, "igObjectRefMetaField and `_num`");

}  // namespace Gap::Core
