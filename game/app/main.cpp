// koru2. For now the program brings up the engine's memory system the way the
// engine core's start-up does (the "Main" pool context with its built-in pools,
// sized as the game sizes them), allocates and frees a little, and prints the
// pool statistics and the memory map. Like the game, it never ends the memory
// system: the process ends with it.
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igCoreState.h"

namespace {

using Gap::Core::igMemoryPoolContext;

// The game's settings for the engine, made before the engine starts: separate
// pools, and the sizes of the five built-in pools.
void configureEngineMemory() {
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolContext::setBootstrapPoolSize(0x11000);
  igMemoryPoolContext::setSystemPoolSize(0x2000);
  igMemoryPoolContext::setStaticPoolSize(0x9000);
  igMemoryPoolContext::setMetaDataPoolSize(0x57000);
  igMemoryPoolContext::setStringPoolSize(0x16000);
}

bool startMemorySystem() {
  if (!Gap::Core::igCoreState::createInstance()) return false;
  auto* context = new igMemoryPoolContext();
  if (!context) return false;
  context->setContextName("Main");
  context->createBuiltInPools();
  context->finishCoreInitialization();
  return true;
}

void exerciseMemory() {
  using namespace Gap::Core;
  void* block = igMalloc(100);
  void* aligned = igMallocAligned(256, 64);
  char* text = igGetMemoryPool(kIGMemoryPoolHandleString)->strdup("koru2");
  block = igRealloc(block, 1000);
  igPrintAllPoolStatistics(nullptr);
  igSystemMemory::ensureInstance()->printMemoryMap(nullptr, nullptr, true, true, true, true);
  igFree(text);
  igFree(aligned);
  igFree(block);
}

}  // namespace

int main() {
  configureEngineMemory();
  if (!startMemorySystem()) return 1;
  exerciseMemory();
  return 0;
}
