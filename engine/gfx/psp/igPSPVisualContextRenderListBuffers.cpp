// The buffers of render lists: where they come from, the pseudo list that
// stands for the tail while recording, continuation records joined by a base
// and a jump word, and the relocation of every address into a buffer that a
// reallocation moved.
#include <algorithm>
#include <cstdint>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// Buffers start on a quad word: bone data is padded to one where it is
// written, and a move must keep that padding right.
constexpr unsigned int kRenderListAlignment = 16;
// A chain is never longer than the pool; this bounds walks of a damaged one.
constexpr int kMostChainedRecords = 0x10000;

FifoList gRenderListFifo;
// Where a failed recording writes on: nothing ever calls it.
alignas(16) uint32_t gDiscardedWords[4096];

uint32_t* listWords(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

bool discarding() { return gRenderListFifo.start == geAddress(gDiscardedWords); }

Core::igMemoryPool* videoMemory() { return Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM); }

// The index of the word after culling points that the jump words[i] passes
// over: its target within the words, where a base and a vertex-address word
// point back at the word after the jump. 0 for any other jump. `self` is
// the address the words' own targets are given in.
uint32_t culledPointsEnd(const uint32_t* words, uint32_t count, uint32_t i, uint32_t target, uint32_t self) {
  const uint32_t here = self + i * 4;
  if (target <= here + 4 || target - self >= count * 4 || (target - self) % 4) return 0;
  const uint32_t end = (target - self) / 4;
  if (end + 1 >= count || words[end] >> 24 != 0x10 || words[end + 1] >> 24 != 0x01) return 0;
  return geWordTarget(words[end], words[end + 1]) == here + 4 ? end : 0;
}

// Moves the targets of address, jump and call words that lie in
// [oldStart, oldEnd) to newStart on, and a base word before them whose
// high bits no longer fit. Culling points are data, passed over. `self`:
// the address the words' own targets are given in (oldStart for the moved
// buffer).
void relocateWords(uint32_t* words, uint32_t count, uint32_t self, uint32_t oldStart, uint32_t oldEnd,
                   uint32_t newStart) {
  uint32_t* base = nullptr;
  uint32_t baseWord = geBaseWord(0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t word = words[i];
    const unsigned command = word >> 24;
    if (command == 0x10) {
      base = &words[i];
      baseWord = word;
      continue;
    }
    if (command != 0x01 && command != 0x02 && command != 0x08 && command != 0x09 && command != 0x0A) continue;
    const uint32_t target = geWordTarget(baseWord, word);
    const uint32_t pointsEnd = command == 0x08 ? culledPointsEnd(words, count, i, target, self) : 0;
    if (target >= oldStart && target < oldEnd) {
      const uint32_t moved = target - oldStart + newStart;
      words[i] = geAddressWord(command, moved);
      if ((moved ^ target) & 0x0F000000u) {
        baseWord = (baseWord & ~0x000F0000u) | (geBaseWord(moved) & 0x000F0000u);
        if (base) *base = baseWord;
      }
    }
    if (pointsEnd) i = pointsEnd - 1;
  }
}

}  // namespace

FifoList* igPSPVisualContext::renderListFifo() { return &gRenderListFifo; }

void* igPSPVisualContext::allocateRenderListBuffer(uint32_t size, uint32_t& videoBlock) {
  videoBlock = 0;
  if (_renderListInVram) {
    if (Core::igMemoryPool* video = videoMemory()) {
      if (void* block = video->mallocAligned(size, kRenderListAlignment)) {
        videoBlock = geAddress(block);
        return block;
      }
    }
  }
  Core::igMemoryPool* pool = getVertexMemoryPool();
  return pool ? pool->mallocAligned(size, kRenderListAlignment) : nullptr;
}

void igPSPVisualContext::freeRenderListBuffer(RenderListRecord* record) {
  if (!record->buffer || record->externalBuffer) return;
  if (record->videoBlock) {
    if (Core::igMemoryPool* video = videoMemory()) video->free(listWords(record->videoBlock));
  } else {
    Core::igFree(listWords(record->buffer));
  }
  record->buffer = 0;
  record->videoBlock = 0;
}

bool igPSPVisualContext::resizeRenderListBuffer(int head, RenderListRecord* record, uint32_t size) {
  if (!record->buffer || record->externalBuffer || size == 0) return false;
  void* old = listWords(record->buffer);
  Core::igMemoryPool* pool = record->videoBlock ? videoMemory() : Core::igGetPoolOfPointer(old);
  void* moved = pool ? pool->reallocAligned(old, size, kRenderListAlignment) : nullptr;
  if (!moved) {
    _dlistFailed = true;
    return false;
  }
  const uint32_t oldStart = record->buffer;
  const uint32_t oldEnd = oldStart + record->capacity;
  record->buffer = geAddress(moved);
  if (record->videoBlock) record->videoBlock = record->buffer;
  if (record->buffer != oldStart) relocateRenderListAddresses(head, oldStart, oldEnd, record->buffer);
  return true;
}

void igPSPVisualContext::relocateRenderListAddresses(int head, uint32_t oldStart, uint32_t oldEnd, uint32_t newStart) {
  auto move = [&](uint32_t address) {
    return address >= oldStart && address < oldEnd ? address - oldStart + newStart : address;
  };
  RenderListRecord* record = renderListRecord(head);
  for (int i = 0; record && i < kMostChainedRecords; ++i) {
    if (record->buffer) {
      const uint32_t self = record->buffer == newStart ? oldStart : record->buffer;
      relocateWords(listWords(record->buffer), record->used / 4, self, oldStart, oldEnd, newStart);
    }
    record = record->next >= 0 ? renderListRecord(record->next) : nullptr;
  }
  record = renderListRecord(head);
  if (!record) return;
  record->callSequence = move(record->callSequence);
  if (igRenderListMapList* map = record->map) {
    RenderListPatch* patches = renderListPatches(map);
    for (int i = 0; i < map->getCount(); ++i) patches[i].addr = move(patches[i].addr);
  }
  // A culled draw may be open across the move.
  if (_renderVolumePopAddr) _renderVolumePopAddr = listWords(move(geAddress(_renderVolumePopAddr)));
}

void igPSPVisualContext::pointRenderListFifo(RenderListRecord* last) {
  FifoList& fifo = gRenderListFifo;
  fifo = FifoList{};
  fifo.sequence = 0;
  fifo.geListId = -1;
  fifo.start = last->buffer;
  fifo.end = fifo.start + last->capacity;
  fifo.limit = fifo.end - FifoList::kLimitRoom;
  fifo.write = fifo.start + last->used;
  _pFifoListTail = &fifo;
}

void igPSPVisualContext::discardRenderListWrites() {
  FifoList& fifo = gRenderListFifo;
  fifo = FifoList{};
  fifo.geListId = -1;
  fifo.start = geAddress(gDiscardedWords);
  fifo.end = fifo.start + sizeof gDiscardedWords;
  fifo.limit = fifo.end - FifoList::kLimitRoom;
  fifo.write = fifo.start;
  _pFifoListTail = &fifo;
}

void igPSPVisualContext::closeRenderListChunk() {
  if (!_pFifoListSavedTail) return;
  if (!discarding())
    if (RenderListRecord* last = lastRenderListRecord(_currentDListHandle))
      last->used = gRenderListFifo.write - gRenderListFifo.start;
  _pFifoListTail = _pFifoListSavedTail;
  _pFifoListSavedTail = nullptr;
}

void igPSPVisualContext::createRenderListForHandle(int chunks) {
  if (_currentDListHandle < 0 || _pFifoListTail != &gRenderListFifo) return;
  if (discarding()) {
    gRenderListFifo.write = gRenderListFifo.start;
    return;
  }
  const int head = _currentDListHandle;
  const uint64_t size = static_cast<uint64_t>(std::max(chunks, 1)) * RenderListRecord::kChunkBytes;
  auto* pool = static_cast<HandlePool*>(_pRenderLists);
  const int handle = allocateHandle(pool);
  uint32_t videoBlock = 0;
  void* buffer =
      handle >= 0 && size <= 0x10000000u ? allocateRenderListBuffer(static_cast<uint32_t>(size), videoBlock) : nullptr;
  if (!buffer) {
    if (handle >= 0) freeHandle(pool, handle);
    _dlistFailed = true;
    discardRenderListWrites();
    return;
  }
  RenderListRecord* next = renderListRecord(handle);
  next->reset();
  next->buffer = geAddress(buffer);
  next->videoBlock = videoBlock;
  next->capacity = static_cast<uint32_t>(size);

  // The full buffer ends with a jump to the new one and gives back the rest.
  RenderListRecord* last = lastRenderListRecord(head);
  last->used = gRenderListFifo.write - gRenderListFifo.start;
  uint32_t* link = listWords(gRenderListFifo.write);
  link[0] = geBaseWord(next->buffer);
  link[1] = geAddressWord(0x08, next->buffer);
  last->used += 8;
  last->next = handle;
  if (resizeRenderListBuffer(head, last, last->used)) last->capacity = last->used;
  pointRenderListFifo(renderListRecord(handle));
}

void igPSPVisualContext::relinkRenderList(int head) {
  RenderListRecord* record = renderListRecord(head);
  for (int i = 0; record && i < kMostChainedRecords; ++i) {
    RenderListRecord* next = record->next >= 0 ? renderListRecord(record->next) : nullptr;
    if (!next) return;
    if (record->used >= 8) {
      uint32_t* link = listWords(record->buffer + record->used - 8);
      if (geWordTarget(link[0], link[1]) != next->buffer) {
        link[0] = geBaseWord(next->buffer);
        link[1] = geAddressWord(0x08, next->buffer);
      }
    }
    record = next;
  }
}

void igPSPVisualContext::dropRenderListContents(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  if (!record) return;
  auto* pool = static_cast<HandlePool*>(_pRenderLists);
  int next = record->next;
  for (int i = 0; next >= 0 && next != handle && i < kMostChainedRecords; ++i) {
    RenderListRecord* continuation = renderListRecord(next);
    if (!continuation) break;
    const int after = continuation->next;
    freeRenderListBuffer(continuation);
    Core::igObject::releaseIfSet(continuation->map);
    freeHandle(pool, next);
    next = after;
  }
  freeRenderListBuffer(record);
  Core::igObject::releaseIfSet(record->map);
  record->reset();
}

}  // namespace Gap::Gfx
