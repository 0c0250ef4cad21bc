/*
 * Ties the option enumerators of the memory pools to the names that texts use for them. Three
 * constant row tables stay private here, and the spans at the end are the way in to them. The
 * pools' printed statistics and the meta enums read the same spans, so a row added here reaches
 * both.
 */
#include "engine/core/memory/igMemoryPoolKeywords.h"

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

namespace {

constexpr igMetaEnumRow kPoolOptionFlagRows[] = {
    {"Sentinels", igMemoryPool::kSentinels},
    {"Fill", igMemoryPool::kFillMemory},
    {"Zero", igMemoryPool::kZeroMemory},
    {"AutoLock", igMemoryPool::kAutoLock},
    {"UseGlobalLock", igMemoryPool::kUseGlobalLock},
    {"Contiguous", igMemoryPool::kContiguous},
    {"AssertOnMaxSizeReached", igMemoryPool::kAssertOnMaxSizeReached},
    {"AssertOnPreSizeReached", igMemoryPool::kAssertOnPreSizeReached},
    {"AssertOnSystemMemoryExhausted", igMemoryPool::kAssertOnSystemMemoryExhausted},
    {"AssertOnMemoryOperation", igMemoryPool::kAssertOnMemoryOperation},
    {"InhibitArenaCountMessage", igMemoryPool::kInhibitArenaCountMessage},
    {"PageAllocator", igMemoryPool::kPageAllocator},
    {"PhysicalAllocator", igMemoryPool::kPhysicalAllocator},
    {"DelayFree", igMemoryPool::kDelayFree},
};

constexpr igMetaEnumRow kMessageLevelRows[] = {
    {"NoMessages", igMemoryPool::kNoMessages},
    {"ErrorMessages", igMemoryPool::kErrorMessages},
    {"WarningMessages", igMemoryPool::kWarningMessages},
    {"Notifications", igMemoryPool::kNotifications},
};

constexpr igMetaEnumRow kHeapIntegrityCheckLevelRows[] = {
    {"NoChecking", igMemoryPool::kNoChecking},
    {"LightChecking", igMemoryPool::kLightChecking},
    {"ModerateChecking", igMemoryPool::kModerateChecking},
    {"HeavyChecking", igMemoryPool::kHeavyChecking},
};

}  // namespace

// The spans only view the rows, which live as long as the program. The header's extern
// declarations give these constants external linkage, which a const at namespace scope lacks by
// default.
const igEnumKeywords kPoolOptionFlagKeywords = kPoolOptionFlagRows;
const igEnumKeywords kMessageLevelKeywords = kMessageLevelRows;
const igEnumKeywords kHeapIntegrityCheckLevelKeywords = kHeapIntegrityCheckLevelRows;

}  // namespace Gap::Core
