// The memory system as the game sizes it, shared by the game's start and the
// tools that measure the engine as the game runs it.
#pragma once

#include "engine/core/memory/igMemoryPoolContext.h"

// Separate pools and the sizes of the five built-in pools; set before the
// core starts.
inline void setGameMemorySizes() {
  using Gap::Core::igMemoryPoolContext;
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolContext::setBootstrapPoolSize(0x11000);
  igMemoryPoolContext::setSystemPoolSize(0x2000);
  igMemoryPoolContext::setStaticPoolSize(0x9000);
  igMemoryPoolContext::setMetaDataPoolSize(0x57000);
  igMemoryPoolContext::setStringPoolSize(0x16000);
}
