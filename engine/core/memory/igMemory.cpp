#include "engine/core/memory/igMemory.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

igAllocateHook igAllocationHook = &std::malloc;
igFreeHook igDeallocationHook = &std::free;

void* igMalloc(unsigned int size) {
  igMemoryPool* pool = igGetDefaultMemoryPool();
  return pool ? pool->malloc(size) : nullptr;
}

void* igMallocFromPool(unsigned int size, igMemoryPool* pool) { return pool ? pool->malloc(size) : nullptr; }

void* igMallocAligned(unsigned int size, unsigned short alignment) {
  igMemoryPool* pool = igGetDefaultMemoryPool();
  return pool ? pool->mallocAligned(size, alignment) : nullptr;
}

void* igMallocAlignedFromPool(unsigned int size, unsigned short alignment, igMemoryPool* pool) {
  return pool ? pool->mallocAligned(size, alignment) : nullptr;
}

void* igRealloc(void* block, unsigned int size) {
  if (!block) return igMalloc(size);
  igMemoryPool* owner = igFindPoolOfPointer(block);
  return owner ? owner->realloc(block, size) : nullptr;
}

void* igReallocAligned(void* block, unsigned int size, unsigned short alignment) {
  if (!block) return igMallocAligned(size, alignment);
  igMemoryPool* owner = igFindPoolOfPointer(block);
  return owner ? owner->reallocAligned(block, size, alignment) : nullptr;
}

void igFree(void* block) {
  if (!block) return;
  if (igMemoryPool* owner = igFindPoolOfPointer(block)) owner->free(block);
}

void igOperatorDelete(void* block) { igFree(block); }

void igFreeNonNull(void* block) {
  // Freeing a block that no pool owns would corrupt whatever holds it.
  if (igMemoryPool* owner = igFindPoolOfPointer(block)) owner->free(block);
}

unsigned int igGetSize(void* block) {
  igMemoryPool* owner = igFindPoolOfPointer(block);
  return owner ? owner->getSize(block) : 0;
}

igMemoryPool* igGetPoolOfPointer(void* address) { return igFindPoolOfPointer(address); }

void* igDuplicateInPool(void* block, igMemoryPool* pool) {
  const unsigned int size = igGetSize(block);
  void* copy = igMallocFromPool(size, pool);
  if (copy && size) std::memcpy(copy, block, size);
  return copy;
}

void* igAllocateFromSystemMemory(unsigned int size) {
  igSystemMemory* manager = igSystemMemory::ensureInstance();
  return manager ? manager->malloc(size) : std::malloc(size);
}

// ---------------------------------------------------------------- hex dumps

namespace {

constexpr uint64_t kAddressSpaceEnd = uint64_t{1} << 32;

void printPiece(const char* format, uint64_t value) {
  igStdOutPrintf(format, static_cast<unsigned long long>(value));
  igStdOutFlush();
}

void printUnit(int unitSize, uint64_t value) {
  static const char* const kFormats[] = {"%02llx ", "%04llx ", "%06llx ", "%08llx ",
                                         "%010llx", "%012llx", "%014llx", "%016llx"};
  printPiece(kFormats[unitSize - 1], value);
}

void printAddress(int addressDigits, uint64_t address) {
  const auto value = static_cast<uint32_t>(address);
  if (addressDigits > 0 && addressDigits < 8) {
    const uint32_t mask = (uint32_t{1} << (4 * addressDigits)) - 1;
    igStdOutPrintf("0x%0*x: ", addressDigits, value & mask);
  } else {
    igStdOutPrintf("0x%08x: ", value);
  }
  igStdOutFlush();
}

// The little-endian value of a unit; bytes past the end of the range are not
// read (they count as 0).
uint64_t readUnit(uint64_t address, int unitSize, uint64_t end) {
  uint64_t value = 0;
  for (int i = 0; i < unitSize && address + i < end; ++i) {
    const auto* byte = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(address + i));
    value |= static_cast<uint64_t>(*byte) << (8 * i);
  }
  return value;
}

}  // namespace

void igDumpMemory(int unitSize, int unitsPerLine, int addressDigits, const void* start, uint64_t length,
                  const char* fileName) {
  // Dumps to a file are written through the engine's file objects, which come
  // with the file layer; until then no file opens, and a file that does not
  // open gets nothing.
  if (fileName) return;
  if (unitSize < 1) unitSize = 1;
  if (unitSize > 8) unitSize = 8;
  // A line must advance, or the dump would never end.
  if (unitsPerLine < 1) unitsPerLine = 1;
  uint64_t address = reinterpret_cast<uintptr_t>(start);
  const uint64_t end = address + length;
  // A range that runs past the 32-bit address space (or whose end wraps) is
  // no block of memory: dumping it would walk into memory that is not there,
  // so nothing is dumped.
  if (end > kAddressSpaceEnd || end < address) return;
  while (address < end) {
    if (addressDigits != 0) printAddress(addressDigits, address);
    for (int unit = 0; unit < unitsPerLine; ++unit) {
      printUnit(unitSize, readUnit(address, unitSize, end));
      address += static_cast<uint64_t>(unitSize);
      if (address >= end) break;
    }
    igStdOutPrintf("\n");
    igStdOutFlush();
  }
}

// ---------------------------------------------------------------- allocation hooks

namespace {

void* allocateTemporary(std::size_t size) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  return pool ? pool->malloc(static_cast<unsigned int>(size)) : nullptr;
}

void freeTemporary(void* block) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  if (pool) pool->free(block);
}

}  // namespace

void igInstallTemporaryAllocationHooks() {
  igAllocationHook = &allocateTemporary;
  igDeallocationHook = &freeTemporary;
}

}  // namespace Gap::Core
