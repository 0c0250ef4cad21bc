#include "engine/core/memory/igMemoryPoolKeywords.h"

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

namespace {

const char* const kPoolOptionFlagNames[] = {
    "Sentinels",
    "Fill",
    "Zero",
    "AutoLock",
    "UseGlobalLock",
    "Contiguous",
    "AssertOnMaxSizeReached",
    "AssertOnPreSizeReached",
    "AssertOnSystemMemoryExhausted",
    "AssertOnMemoryOperation",
    "InhibitArenaCountMessage",
    "PageAllocator",
    "PhysicalAllocator",
    "DelayFree",
};
const int kPoolOptionFlagValues[] = {
    igMemoryPool::kSentinels,
    igMemoryPool::kFillMemory,
    igMemoryPool::kZeroMemory,
    igMemoryPool::kAutoLock,
    igMemoryPool::kUseGlobalLock,
    igMemoryPool::kContiguous,
    igMemoryPool::kAssertOnMaxSizeReached,
    igMemoryPool::kAssertOnPreSizeReached,
    igMemoryPool::kAssertOnSystemMemoryExhausted,
    igMemoryPool::kAssertOnMemoryOperation,
    igMemoryPool::kInhibitArenaCountMessage,
    igMemoryPool::kPageAllocator,
    igMemoryPool::kPhysicalAllocator,
    igMemoryPool::kDelayFree,
};
static_assert(sizeof kPoolOptionFlagNames / sizeof kPoolOptionFlagNames[0] ==
              sizeof kPoolOptionFlagValues / sizeof kPoolOptionFlagValues[0]);

const char* const kMessageLevelNames[] = {"NoMessages", "ErrorMessages", "WarningMessages", "Notifications"};
const char* const kHeapIntegrityCheckLevelNames[] = {"NoChecking", "LightChecking", "ModerateChecking",
                                                     "HeavyChecking"};
const int kLevelValues[] = {0, 1, 2, 3};

}  // namespace

const igEnumKeywords kPoolOptionFlagKeywords = {kPoolOptionFlagNames, kPoolOptionFlagValues, 14};
const igEnumKeywords kMessageLevelKeywords = {kMessageLevelNames, kLevelValues, 4};
const igEnumKeywords kHeapIntegrityCheckLevelKeywords = {kHeapIntegrityCheckLevelNames, kLevelValues, 4};

}  // namespace Gap::Core
