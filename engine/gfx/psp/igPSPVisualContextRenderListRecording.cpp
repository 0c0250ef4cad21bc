// The flush while a command-mode render list is recorded: the world, bone
// and texture matrices become blocks kept in several copies, so that the
// scene graph can write one copy while the GE still reads another; the GE
// never reads the placeholders, only the copy a replay calls.
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

uint32_t igPSPVisualContext::recordedTransformCopies() {
  const RenderListRecord* record = recordingCommandList() ? renderListRecord(_currentDListHandle) : nullptr;
  return record && record->map ? record->map->_transformBufferCount : 0;
}

bool igPSPVisualContext::writeMatrixCopies(bool bonesGo) {
  struct Group {
    unsigned select;
    uint8_t kind;
    int matrices;
  };
  Group groups[3];
  int groupCount = 0;
  if (isCommandDirty(0x3A)) groups[groupCount++] = {0x3A, RenderListPatch::kWorldMatrix, 1};
  if (bonesGo) {
    const int bones = _blendMatricesCount < 0                        ? 0
                      : _blendMatricesCount > kMaxCopiedBoneMatrices ? kMaxCopiedBoneMatrices
                                                                     : _blendMatricesCount;
    groups[groupCount++] = {0x2A, RenderListPatch::kBoneMatrices, bones};
  }
  if (isCommandDirty(0x40)) groups[groupCount++] = {0x40, RenderListPatch::kTextureMatrix, 1};

  // The map's count: the replay rotates through that many.
  const uint32_t copies = recordedTransformCopies();
  for (int g = 0; g < groupCount; ++g) {
    const Group& group = groups[g];
    // A return between groups: a call of the earlier group's copy ends there.
    if (g > 0) {
      uint32_t* out = getWritePointer();
      *out++ = kGeReturnWord;
      setWritePointer(out);
    }
    const uint32_t dataWords = 12u * static_cast<uint32_t>(group.matrices);
    const uint32_t bytes = copies * (dataWords * 4 + 12);
    // Every copy jumps to the end of the last: all of them in one buffer.
    reserve(bytes);
    const FifoList* tail = fifoTail();
    if (tail->end - tail->write <= bytes) {
      _dlistFailed = true;
      return g > 0;
    }
    if (RenderListPatch* patch = addRenderListPatch(group.kind)) {
      patch->bOffset = 1;
      if (group.kind == RenderListPatch::kBoneMatrices) patch->blendMatricesCount = group.matrices;
    }
    uint32_t* out = getWritePointer();
    const uint32_t after = geAddress(out) + bytes;
    // Placeholder words hold the data command in all four bytes.
    const uint32_t placeholder = (group.select + 1) * 0x01010101u;
    for (uint32_t c = 0; c < copies; ++c) {
      *out++ = GeCommandShadow[group.select];
      for (uint32_t w = 0; w < dataWords; ++w) *out++ = placeholder;
      out = writeGeAddress(out, 0x08, after);
    }
    setWritePointer(out);
    clearCommandDirty(group.select);
  }
  return groupCount > 0;
}

void igPSPVisualContext::closeRecordedBlock() {
  // A volume push writes its box test after the flush, then the return.
  if (_volumeList && !(_dirtyState & kDirtyCullingVolume)) return;
  uint32_t* out = getWritePointer();
  *out++ = kGeReturnWord;
  setWritePointer(out);
}

}  // namespace Gap::Gfx
