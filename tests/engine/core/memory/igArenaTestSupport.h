// Shared set-up of the arena pool tests: arenas made as the pool builder makes
// them, and a look at a block's header through its user pointer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core::testing {

class igArenaTest : public igPoolKindTest {
 protected:
  // An active arena with the given option flags and levels.
  igArenaMemoryPool* makeArena(int flags = igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock,
                               igMemoryPool::MessageLevel messages = igMemoryPool::kNotifications,
                               igMemoryPool::HeapIntegrityCheckLevel checks = igMemoryPool::kNoChecking,
                               const char* name = "Arena") {
    auto* pool = makePool<igArenaMemoryPool>(name);
    pool->setPoolOptionFlags(flags);
    pool->_messageLevel = messages;
    pool->_heapIntegrityCheckLevel = checks;
    pool->activate();
    return pool;
  }

  // Whether any captured report contains the text.
  static bool reported(const std::string& text) {
    for (const auto& entry : igReportLog::entries())
      if (entry.second.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string allReports() {
    std::string all;
    for (const auto& entry : igReportLog::entries()) all += entry.second + "\n";
    return all;
  }

  // The block header behind a user pointer (sentinels stepped over).
  static uintptr_t headerOf(void* user) {
    auto at = reinterpret_cast<uintptr_t>(user);
    if (igArenaBlock::load(at - 4) == igArenaMemoryPool::kSentinelMarker) at -= igArenaBlock::load(at - 8);
    return igArenaBlock::fromUser(at);
  }

  igReportLog _log;
};

}  // namespace Gap::Core::testing
