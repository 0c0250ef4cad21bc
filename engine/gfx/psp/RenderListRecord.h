// The records behind the console context's render lists. A render list
// lives in the context's render-list handle pool; a recording longer than
// its buffer goes on in continuation records chained by `next`.
#pragma once

#include <cstdint>

#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math {
struct igMatrix44f;
}

namespace Gap::Gfx {

class igRenderListMapList;

// One entry of a command-mode render list's map (16 bytes, the layout the
// map's compound field describes): a block of the list the replay calls.
struct RenderListPatch {
  // Kinds of `type`.
  static constexpr uint8_t kWorldMatrix = 0;
  static constexpr uint8_t kBoneMatrices = 1;
  static constexpr uint8_t kTextureMatrix = 2;
  static constexpr uint8_t kVolumePush = 3;
  static constexpr uint8_t kVolumePop = 4;
  static constexpr uint8_t kState = 5;
  static constexpr uint8_t kCall = 6;
  static constexpr uint8_t kGeometry = 7;

  // Console address of the block in the list's buffer; for kCall, once the
  // list is finished, of the call in its call sequence (0: none written).
  uint32_t addr;
  // kCall: handle of the called list; -1 otherwise.
  int32_t handle;
  uint8_t type;
  // The block exists in `_transformBufferCount` copies.
  uint8_t bOffset;
  // The block ends with a culling-volume box test.
  uint8_t bConditionalJump;
  uint8_t pad;
  // kBoneMatrices: bone matrices per copy.
  int32_t blendMatricesCount;
};
static_assert(sizeof(RenderListPatch) == 16);

struct RenderListRecord {
  // Recording allocates and chains buffers in chunks of this size.
  static constexpr uint32_t kChunkBytes = 1024;

  // Handle of the continuation record; -1 for none.
  int32_t next;
  uint32_t reserved;
  // Console address of the command buffer; 0 before the first chunk.
  uint32_t buffer;
  // The same block when it came from video memory, else 0.
  uint32_t videoBlock;
  // Command mode: the call sequence endRenderList wrote.
  uint32_t callSequence;
  uint32_t capacity;
  uint32_t used;
  // Display-list sequence of the last list that called it.
  uint32_t lastSequence;
  uint32_t vertexCount;
  uint32_t primitiveCount;
  // Packed current colour when the recording began.
  uint32_t colour;
  uint32_t isCommandList;
  // Dequantisation of the vertex source recorded with the list.
  Math::igVec2f texScale;
  Math::igVec2f texOffset;
  Math::igVec3f vertScale;
  Math::igVec3f vertOffset;
  // The source's dequantisation matrices, or null.
  Math::igMatrix44f* vertScaleOffsetMatrix;
  Math::igMatrix44f* texScaleOffsetMatrix;
  // Command mode only.
  igRenderListMapList* map;
  // The buffer is not owned and never freed.
  uint8_t externalBuffer;

  // A fresh record: no chain, no buffer, unit dequantisation.
  void reset() {
    *this = RenderListRecord{};
    next = -1;
    texScale = {1.0f, 1.0f};
    vertScale = {1.0f, 1.0f, 1.0f};
  }
};

}  // namespace Gap::Gfx
