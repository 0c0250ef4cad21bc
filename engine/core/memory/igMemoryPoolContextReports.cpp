// What a pool context reports about itself: its definitions as records,
// the sum of its pools' statistics, and the printed statistics reports.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Counts the terminator, so 63 characters of text fit.
constexpr int kTitleSize = 64;

// The pool that really holds the memory behind an alias pool; a chain that
// does not end (a cycle) ends in null.
igMemoryPool* realPoolOf(igMemoryPool* pool) {
  igMetaObject* aliasMeta = igAliasMemoryPool::getClassMeta();
  // The step limit is the number of slots times the stack depth, which bounds the walk when
  // aliases point at one another.
  for (int step = 0; pool && step < igMemoryPoolContext::kSlotCount * igMemoryPoolContext::kMaxStackDepth; ++step) {
    if (!pool->isOfType(aliasMeta)) return pool;
    auto* alias = static_cast<igAliasMemoryPool*>(pool);
    igMemoryPool* target = alias->getAliasedMemoryPool();
    // A directly linked pool takes precedence; the handle is looked up only when there is none.
    pool = target ? target : igGetMemoryPool(alias->getAliasedMemoryPoolHandle());
  }
  return nullptr;
}

// The title, or one naming the context; at most 63 characters either way.
void makeTitle(char (&heading)[kTitleSize], const char* title, const char* contextName) {
  char text[2 * kTitleSize + 40];
  if (title)
    std::snprintf(text, sizeof text, "%.*s", kTitleSize - 1, title);
  else
    std::snprintf(text, sizeof text, "%s memory pool context statistics:\n", contextName);
  // A fixed 63 bytes are copied whatever the text length; the source array is larger, and a
  // shorter text brings its own terminator along. The default wording takes 33 characters with its
  // newline, so a context name of up to 30 keeps the line end and a longer one loses it.
  std::memcpy(heading, text, kTitleSize - 1);
  heading[kTitleSize - 1] = '\0';
}

// The attribute sits on a separate declaration so that the compiler checks each call's arguments
// against its format.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The finished line goes out through "%s", so percent signs in pool names or titles are not read
  // as formats again. Lines are cut at 511 characters.
  igStdOutPrintf("%s", line);
  igStdOutFlush();
}

}  // namespace

// Adds up the statistics of the pools behind the slots and returns true on failure. A slot's own
// pool is preferred to its alias handle, and alias pools are followed to the real one, so memory
// reached through several slots is counted once.
bool igMemoryPoolContext::getStatistics(igMemoryPoolStatisticsInfo* info) {
  if (!info) return true;
  info->reset();
  info->setName(_name);
  // Each slot adds at most one pool, so one entry per slot is enough.
  igMemoryPool* added[kSlotCount];
  int addedCount = 0;
  bool failed = false;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    const Slot& slot = _slots[handle];
    igMemoryPool* pool = slot.pool ? slot.pool : (slot.alias != -1 ? igGetMemoryPool(slot.alias) : nullptr);
    pool = realPoolOf(pool);
    if (!pool || std::find(added, added + addedCount, pool) != added + addedCount) continue;
    added[addedCount++] = pool;
    // One failing pool marks the result, but the remaining pools are still added.
    if (pool->addStatistics(info) == 1) failed = true;
  }
  return failed;
}

// Rebuilds the record list from the slots that have a definition and returns true if any record
// could not be made. The old contents are dropped first, so after a failure the list holds just
// the records that succeeded.
bool igMemoryPoolContext::getMemoryPoolInfos(igMemoryPoolContextInfo* contextInfo) {
  if (!contextInfo) return true;
  contextInfo->clear();
  bool failed = false;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    if (!_slots[handle].definition) continue;
    igMemoryPoolInfo* info = igMemoryPoolInfo::instantiateFromPool(contextInfo->igObject::getMemoryPool());
    if (!info) {
      failed = true;
      continue;
    }
    if (getMemoryPoolInfo(handle, info) == 0)
      contextInfo->appendInfo(info);
    else
      failed = true;
    // Drops the creation reference on both paths; an appended record lives on through the list's
    // own reference.
    info->release();
  }
  return failed;
}

// Fills the record for one slot and returns 0 on success. It also updates the size in the slot's
// own definition, so the call changes the context and later calls start from the new size.
int igMemoryPoolContext::getMemoryPoolInfo(int handle, igMemoryPoolInfo* info) {
  if (!isHandle(handle) || !info) return 1;
  const Slot& slot = _slots[handle];
  info->setName(slot.name);
  if (igMemoryPoolInfo* definition = slot.definition) {
    if (igMemoryPool* pool = slot.pool) {
      const unsigned int preSize = pool->getPreSize();
      if (preSize != 0) {
        const unsigned int high = pool->getNetAllocatedWithOverheadHigh();
        // The size only follows usage beyond the pre-size: with a pre-size of 1000 and a high mark
        // of 1500 it becomes 1500, while a high mark of 800 leaves it as it was.
        if (high > preSize) definition->_size = static_cast<int>(high);
      } else if (pool->hasFixedCapacity()) {
        definition->_size = static_cast<int>(pool->getPoolSize());
      }
    }
    // The copy leaves the record's name and handle name alone, so the name set above stays and the
    // handle name is built below.
    info->copyDefinitionFrom(definition);
  }
  // The prefix and terminator take 20 bytes, which leaves room for kSlotNameSize + 4 characters of
  // built-in name.
  char handleName[kSlotNameSize + 24];
  std::snprintf(handleName, sizeof handleName, "kIGMemoryPoolHandle%s", getBuiltInName(handle));
  info->_handleName.adopt(igInternShared(handleName));
  return 0;
}

// Prints one heading for each slot that holds the pool, then its statistics once, then the lowest
// such handle. A pool held by no slot gets the bare heading and no handle line.
void igMemoryPoolContext::printPoolStatistics(const char* title, igMemoryPool* pool) {
  if (!pool) return;
  char heading[kTitleSize];
  std::snprintf(heading, sizeof heading, "%s", title ? title : "Pool statistics");
  int first = -1;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    if (_slots[handle].pool != pool) continue;
    print("%s %s (%s %s):\n", heading, getName(handle), pool->getClassName(), pool->getName());
    if (first < 0) first = handle;
  }
  if (first < 0) print("%s:\n", heading);
  pool->printStatistics(nullptr);
  if (first >= 0) print("    Handle:                               %s (%d)\n", getBuiltInName(first), first);
}

void igMemoryPoolContext::printContextStatistics(const char* title) {
  char heading[kTitleSize];
  makeTitle(heading, title, _name);
  print("\n");
  // A caller's title is printed as it stands, so it has to bring its own line end; the default one
  // has it.
  print("%s", heading);
  for (int handle = 0; handle < kSlotCount; ++handle) {
    igMemoryPool* pool = _slots[handle].pool;
    bool seen = false;
    // A pool held by slots 2 and 5 is reported at 2 and skipped at 5. Slots that only name an
    // alias handle have no pool here and are passed over.
    for (int earlier = 0; earlier < handle && !seen; ++earlier) seen = _slots[earlier].pool == pool;
    if (pool && !seen) printPoolStatistics(nullptr, pool);
  }
  // The figures below are not tied to one context, so only the main context prints them.
  if (this != _mainContext) return;
  igPrintGlobalPoolStatistics("\nCombined pool statistics");
  print("\n");
  if (igSystemMemory* system = igSystemMemory::ensureInstance()) system->printStatistics();
  print("\n");
  print("Object Allocation Statistics:\n");
  const int aligned = igMetaObject::_alignedObjectCount;
  const int nonAligned = igMetaObject::_nonAlignedObjectCount;
  print("    Aligned objects:      %d (0x%08x)\n", aligned, static_cast<unsigned int>(aligned));
  print("    Non-aligned objects:  %d (0x%08x)\n", nonAligned, static_cast<unsigned int>(nonAligned));
  print("\n");
}

void igMemoryPoolContext::printGlobalStatistics(const char* title) {
  char heading[kTitleSize];
  makeTitle(heading, title, _name);
  print("\n");
  print("%s", heading);
  bool header = true;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    igMemoryPool* pool = _slots[handle].pool;
    bool seen = false;
    for (int earlier = 0; earlier < handle && !seen; ++earlier) seen = _slots[earlier].pool == pool;
    if (!pool || seen) continue;
    // The header flag is true for the first pool printed, not for slot 0, which may be empty.
    pool->printStatisticsLine(header);
    header = false;
  }
  if (this != _mainContext) return;
  print("\nGlobal pool statistics:\n");
  igPrintGlobalPoolStatisticsLine(true);
  print("\n");
}

}  // namespace Gap::Core
