#include "engine/core/memory/igMemory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

igAllocateHook igAllocationHook = &std::malloc;
igFreeHook igDeallocationHook = &std::free;

namespace {

// A pool's malloc and free, an arena's without the virtual calls. Forced
// inline (as is freeToOwner): left to the compiler they stay calls of their
// own, about a twentieth of a cached malloc and free.
[[gnu::always_inline]] inline void* allocateFrom(igMemoryPool* pool, unsigned int size) {
  if (igArenaMemoryPool::isPlain(pool)) return static_cast<igArenaMemoryPool*>(pool)->mallocDirect(size);
  return pool->malloc(size);
}

[[gnu::always_inline]] inline void freeTo(igMemoryPool* pool, void* block) {
  if (igArenaMemoryPool::isPlain(pool)) {
    static_cast<igArenaMemoryPool*>(pool)->freeDirect(block);
  } else {
    pool->free(block);
  }
}

// Frees a block into the pool that owns it; a block no pool owns is left
// alone, as freeing it would corrupt whatever holds it. Most blocks are the
// Default pool's, and its block header tells so without the owner search
// whenever it can be trusted.
[[gnu::always_inline]] inline void freeToOwner(void* block) {
  igMemoryPool* pool = igGetDefaultMemoryPool();
  if (pool && igArenaMemoryPool::isPlain(pool) && static_cast<igArenaMemoryPool*>(pool)->freeIfOwn(block)) return;
  if (igMemoryPool* owner = igFindPoolOfPointer(block)) freeTo(owner, block);
}

}  // namespace

void* igMalloc(unsigned int size) {
  igMemoryPool* pool = igGetDefaultMemoryPool();
  return pool ? allocateFrom(pool, size) : nullptr;
}

void* igMallocFromPool(unsigned int size, igMemoryPool* pool) { return pool ? allocateFrom(pool, size) : nullptr; }

void* igMallocFromPoolToOverwrite(unsigned int size, igMemoryPool* pool) {
  if (!pool) return nullptr;
  if (igArenaMemoryPool::isPlain(pool)) return static_cast<igArenaMemoryPool*>(pool)->mallocDirect(size, false);
  return pool->malloc(size);
}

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
  if (block) freeToOwner(block);
}

void igFreeToPool(void* block, igMemoryPool* pool) {
  if (block && pool) freeTo(pool, block);
}

void igOperatorDelete(void* block) { igFree(block); }

void igFreeNonNull(void* block) { freeToOwner(block); }

unsigned int igGetSize(void* block) {
  // Most blocks are the Default pool's, whose block header tells their size
  // without the owner search wherever it tells their owner.
  igMemoryPool* pool = igGetDefaultMemoryPool();
  unsigned int size;
  if (pool && igArenaMemoryPool::isPlain(pool) && static_cast<igArenaMemoryPool*>(pool)->sizeIfOwn(block, &size))
    return size;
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

// Where a dump goes: a file's printf, or the standard output flushed after
// every piece.
void printPiece(igFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void printPiece(igFile* file, const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (file) {
    file->printf("%s", text);
  } else {
    igStdOutPrintf("%s", text);
    igStdOutFlush();
  }
}

void printUnit(igFile* file, int unitSize, uint64_t value) {
  const auto v = static_cast<unsigned long long>(value);
  switch (unitSize) {
    case 1:
      printPiece(file, "%02llx ", v);
      break;
    case 2:
      printPiece(file, "%04llx ", v);
      break;
    case 3:
      printPiece(file, "%06llx ", v);
      break;
    case 4:
      printPiece(file, "%08llx ", v);
      break;
    case 5:
      printPiece(file, "%010llx", v);
      break;
    case 6:
      printPiece(file, "%012llx", v);
      break;
    case 7:
      printPiece(file, "%014llx", v);
      break;
    default:
      printPiece(file, "%016llx", v);
      break;
  }
}

void printAddress(igFile* file, int addressDigits, uint64_t address) {
  const auto value = static_cast<uint32_t>(address);
  if (addressDigits > 0 && addressDigits < 8) {
    const uint32_t mask = (uint32_t{1} << (4 * addressDigits)) - 1;
    printPiece(file, "0x%0*x: ", addressDigits, value & mask);
  } else {
    printPiece(file, "0x%08x: ", value);
  }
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
  igFile* file = nullptr;
  if (fileName) {
    // A file that does not open gets nothing, and nothing goes elsewhere;
    // before the Core runs no file object can be made.
    if (!igIsCoreRunning()) return;
    file = igFile::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary));
    if (!file) return;
    if (!file->openNamed(fileName, "w")) {
      file->release();
      return;
    }
  }
  while (address < end) {
    if (addressDigits != 0) printAddress(file, addressDigits, address);
    for (int unit = 0; unit < unitsPerLine; ++unit) {
      printUnit(file, unitSize, readUnit(address, unitSize, end));
      address += static_cast<uint64_t>(unitSize);
      if (address >= end) break;
    }
    printPiece(file, "\n");
  }
  if (file) {
    file->closeFile();
    file->release();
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
