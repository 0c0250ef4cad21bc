// Command-mode render lists at replay: one GE call per block of the list's
// map, choosing this frame's copy of each matrix block, and the queries the
// scene graph asks of a recorded list (where its matrices are, which list it
// calls after them).
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/utils/igStacks.h"
#include "platform/kernel/cache.h"

namespace Gap::Gfx {

namespace {

// Records a chain may hold; a longer chain is a loop.
constexpr int kMaxChainRecords = 65536;

uint32_t* replayWords(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

// Bone matrices one copy of a bone block holds.
int copyBoneCount(const RenderListPatch& patch) {
  const int n = patch.blendMatricesCount;
  return n < 0 ? 0 : (n > igPSPVisualContext::kMaxCopiedBoneMatrices ? igPSPVisualContext::kMaxCopiedBoneMatrices : n);
}

// The data command of a matrix kind of findMatrixData.
uint32_t matrixDataCommand(int kind) {
  switch (kind) {
    case 1:
      return 0x3B;
    case 0:
      return 0x3F;
    case 10:
      return 0x2B;
    default:
      return 0x41;
  }
}

}  // namespace

int igPSPVisualContext::firstRenderListPatch(const RenderListPatch* patches, int count, uint8_t kind, int from) {
  for (int i = from < 0 ? 0 : from; i < count; ++i)
    if (patches[i].type == kind) return i;
  return -1;
}

uint32_t igPSPVisualContext::renderListCopySize(const RenderListPatch& patch) {
  return patch.type == RenderListPatch::kBoneMatrices ? static_cast<uint32_t>(copyBoneCount(patch)) * 48 + 12 : 60;
}

void igPSPVisualContext::replayRenderList(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  igRenderListMapList* map = record ? record->map : nullptr;
  if (!map) return;
  map->addRef();
  const uint32_t copies = map->_transformBufferCount ? map->_transformBufferCount : 1;
  const uint32_t readIndex = map->_transformBufferReadIndex % copies;
  const int count = map->getCount();
  for (int i = 0; i < count; ++i) {
    // Each entry writes at most four words: the room behind the limit holds them.
    const RenderListPatch patch = renderListPatches(map)[i];
    uint32_t* out = getWritePointer();
    switch (patch.type) {
      case RenderListPatch::kWorldMatrix:
      case RenderListPatch::kBoneMatrices:
      case RenderListPatch::kTextureMatrix:
      case RenderListPatch::kState: {
        uint32_t address = patch.addr;
        if (patch.bOffset && patch.type != RenderListPatch::kState) {
          const uint32_t size = renderListCopySize(patch);
          address += size * readIndex;
          sceKernelDcacheWritebackRange(replayWords(address), size);
        }
        out = writeGeAddress(out, 0x0A, address);
        // The block ends with a box test: what follows up to the matching
        // pop is skipped when the box is outside the view.
        if (patch.bConditionalJump) {
          _volumePopAddrStack->push(static_cast<int32_t>(geAddress(out)));
          out = writeCullingPlaceholder(out);
        }
        break;
      }
      case RenderListPatch::kVolumePush:
        out = writeGeAddress(out, 0x0A, patch.addr);
        _volumePopAddrStack->push(static_cast<int32_t>(geAddress(out)));
        out = writeCullingPlaceholder(out);
        break;
      case RenderListPatch::kVolumePop:
        if (_volumePopAddrStack->getCount() > 0) {
          const uint32_t pair = static_cast<uint32_t>(_volumePopAddrStack->top());
          _volumePopAddrStack->pop();
          patchCullingPlaceholder(pair);
        }
        break;
      case RenderListPatch::kGeometry:
        out = writeGeAddress(out, 0x0A, patch.addr);
        break;
      case RenderListPatch::kCall: {
        // A called list destroyed since, or half recorded again, is left
        // out rather than called.
        RenderListRecord* called = patch.handle == _currentDListHandle ? nullptr : renderListRecord(patch.handle);
        uint32_t* call = nullptr;
        if (called && called->buffer) {
          call = out;
          out = writeGeAddress(out, 0x0A, renderListCallTarget(called));
        }
        // Writing its own call sequence, the list keeps where each call went,
        // so that destroying or recording again the called list rewrites it.
        if (handle == _currentDListHandle) renderListPatches(map)[i].addr = call ? geAddress(call) : 0;
        break;
      }
      default:
        break;
    }
    setWritePointer(out);
  }
  map->_transformBufferReadIndex = (readIndex + 1) % copies;
  map->_transformBufferWriteIndex = map->_transformBufferReadIndex;
  map->release();
}

uint32_t igPSPVisualContext::renderListCallTarget(const RenderListRecord* called) {
  // A command list's buffer starts with its first block only.
  return called->isCommandList && called->callSequence ? called->callSequence : called->buffer;
}

void igPSPVisualContext::updateRenderListCallers(int handle, bool destroyed) {
  auto* pool = static_cast<HandlePool*>(_pRenderLists);
  if (!pool || handle < 0) return;
  const RenderListRecord* called = destroyed ? nullptr : renderListRecord(handle);
  const uint32_t target = called && called->buffer ? renderListCallTarget(called) : 0;
  for (int index = 0; index < pool->capacity; ++index) {
    const int caller = liveHandleAt(pool, index);
    RenderListRecord* record = caller == handle ? nullptr : renderListRecord(caller);
    igRenderListMapList* map = record ? record->map : nullptr;
    if (!map) continue;
    for (int i = 0; i < map->getCount(); ++i) {
      RenderListPatch& patch = renderListPatches(map)[i];
      if (patch.type != RenderListPatch::kCall || patch.handle != handle) continue;
      // A handle freed here may come back for another list.
      if (destroyed) patch.handle = -1;
      // Only a finished list's entries tell where their call is.
      if (!record->isCommandList || !patch.addr || !renderListHolds(caller, patch.addr, 8)) continue;
      uint32_t* words = replayWords(patch.addr);
      if (!target) {
        // A no-op in place of the call.
        words[1] = 0;
      } else {
        // The GE may run the caller while its base word changes: not then.
        if (words[0] != geBaseWord(target)) {
          waitForRenderListIdle(caller);
          record = renderListRecord(caller);
          words[0] = geBaseWord(target);
        }
        words[1] = geAddressWord(0x0A, target);
      }
      sceKernelDcacheWritebackRange(words, 8);
    }
  }
}

void igPSPVisualContext::writeRenderListCallSequence(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  if (!record) return;
  record->callSequence = geAddress(getWritePointer());
  replayRenderList(handle);
  uint32_t* out = getWritePointer();
  *out++ = kGeReturnWord;
  setWritePointer(out);
}

uint32_t* igPSPVisualContext::findMatrixData(int handle, int kind, int n) {
  if (n < 0) return nullptr;
  const uint32_t data = matrixDataCommand(kind);
  int found = 0;
  RenderListRecord* record = renderListRecord(handle);
  for (int guard = 0; record && guard < kMaxChainRecords; ++guard) {
    uint32_t* word = replayWords(record->buffer & 0x0FFFFFFFu);
    uint32_t* const end = word + record->used / 4;
    uint32_t base = 0;
    bool inRun = false;
    while (word < end) {
      const uint32_t command = *word >> 24;
      if (command == data) {
        if (!inRun && found++ == n) return word;
        inRun = true;
        ++word;
        continue;
      }
      inRun = false;
      if (command == 0x10) base = *word;
      // A jump ahead within the buffer passes over the other copies of a
      // matrix block and over culling points.
      if (command == 0x08) {
        uint32_t* target = replayWords(geWordTarget(base, *word));
        if (target > word && target <= end) {
          word = target;
          continue;
        }
      }
      ++word;
    }
    record = record->next >= 0 ? renderListRecord(record->next) : nullptr;
  }
  return nullptr;
}

int igPSPVisualContext::calledListAfterMatrices(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  igRenderListMapList* map = record ? record->map : nullptr;
  if (!map) return -1;
  const RenderListPatch* patches = renderListPatches(map);
  const int count = map->getCount();
  int i = firstRenderListPatch(patches, count, RenderListPatch::kWorldMatrix);
  if (i < 0) i = firstRenderListPatch(patches, count, RenderListPatch::kBoneMatrices);
  if (i < 0) i = firstRenderListPatch(patches, count, RenderListPatch::kCall);
  if (i < 0) return -1;
  const int j = firstRenderListPatch(patches, count, RenderListPatch::kCall, i + 1);
  if (j < 0) return patches[i].type == RenderListPatch::kCall ? patches[i].handle : -1;
  for (int k = i + 1; k < j; ++k)
    if (patches[k].type == RenderListPatch::kWorldMatrix || patches[k].type == RenderListPatch::kBoneMatrices)
      return -1;
  return patches[j].handle;
}

int igPSPVisualContext::calledListAfterTextureMatrix(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  igRenderListMapList* map = record ? record->map : nullptr;
  if (!map) return -1;
  const RenderListPatch* patches = renderListPatches(map);
  const int count = map->getCount();
  const int texture = firstRenderListPatch(patches, count, RenderListPatch::kTextureMatrix);
  const int call = texture < 0 ? -1 : firstRenderListPatch(patches, count, RenderListPatch::kCall, texture + 1);
  return call < 0 ? -1 : patches[call].handle;
}

bool igPSPVisualContext::renderListHolds(int handle, uint32_t address, uint32_t bytes) {
  address &= 0x0FFFFFFFu;
  RenderListRecord* record = renderListRecord(handle);
  for (int guard = 0; record && guard < kMaxChainRecords; ++guard) {
    const uint32_t start = record->buffer & 0x0FFFFFFFu;
    if (address >= start && address - start <= record->used && bytes <= record->used - (address - start)) return true;
    record = record->next >= 0 ? renderListRecord(record->next) : nullptr;
  }
  return false;
}

void igPSPVisualContext::dequantiseCullingPoints(int handle, int other) {
  RenderListRecord* record = renderListRecord(handle);
  igRenderListMapList* map = record ? record->map : nullptr;
  RenderListRecord* source = renderListRecord(other);
  if (!map || !source || !source->vertScaleOffsetMatrix) return;
  const RenderListPatch* patches = renderListPatches(map);
  const int world = firstRenderListPatch(patches, map->getCount(), RenderListPatch::kWorldMatrix);
  if (world < 0 || !patches[world].bConditionalJump) return;

  // From the block on, through its jumps, to the points' address word and
  // the box test after it.
  uint32_t address = patches[world].addr & 0x0FFFFFFFu;
  uint32_t base = 0;
  uint32_t points = 0;
  uint32_t positionFormat = 0;
  for (int guard = 0; guard < kMaxChainRecords && renderListHolds(handle, address, 4); ++guard) {
    const uint32_t word = *replayWords(address);
    const uint32_t command = word >> 24;
    address += 4;
    if (command == 0x10) {
      base = word;
    } else if (command == 0x08) {
      address = geWordTarget(base, word);
    } else if (command == 0x01 && !points) {
      points = geWordTarget(base, word);
    } else if (command == 0x12 && points) {
      positionFormat = (word >> 7) & 3u;
    } else if (command == 0x07 && points) {
      // Points written while recording are floats; others are left alone.
      const uint32_t count = word & 0xFFFFu;
      if (positionFormat != 3 || !renderListHolds(handle, points, count * 12)) return;
      float* p = reinterpret_cast<float*>(replayWords(points));
      const float scale[3] = {source->vertScale.x, source->vertScale.y, source->vertScale.z};
      const float offset[3] = {source->vertOffset.x, source->vertOffset.y, source->vertOffset.z};
      for (uint32_t i = 0; i < count * 3; ++i) p[i] = (p[i] - offset[i % 3]) / scale[i % 3];
      sceKernelDcacheWritebackRange(p, count * 12);
      return;
    }
  }
}

}  // namespace Gap::Gfx
