// Render-list map entries: places in a recorded render list that are patched
// when the list is replayed, 16-byte records kept in a typed list and
// described to the object model by a compound field.
#pragma once

#include <cstdint>

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igDataList.h"

namespace Gap::Gfx {

class igRenderListMapMetaField : public Core::igRecordMetaField<igRenderListMapMetaField, 16> {
  IG_DECLARE_META(igRenderListMapMetaField)

 public:
  static const SubField kSubFields[6];
};

class igRenderListMapList : public Core::igDataList {
  IG_DECLARE_META(igRenderListMapList)

 public:
  static constexpr int kElementSize = 16;

  int getElementSize() override;
  void trimMemory() override;

  // Reflected fields, after igDataList's.
  // Copies of the render list's transforms kept in rotation.
  uint32_t _transformBufferCount;
  // The copy read at replay, and the copy written next.
  uint32_t _transformBufferReadIndex;
  uint32_t _transformBufferWriteIndex;
};

}  // namespace Gap::Gfx
