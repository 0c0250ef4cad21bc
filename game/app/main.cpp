// koru2. For now the program starts the engine core as the game does: the
// engine's memory settings (separate pools, the sizes of the five built-in
// pools), the standard-output echo off, the default settings text handed
// over, then igInitializeCore, which reads that text as "corvane.ini" and
// builds the configured pools. It prints the configured pools and the memory
// map. Like the game, it never ends the engine: the process ends with it.
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"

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

void printConfiguredPools() {
  // The game keeps the echo off; this report is the program's output.
  Gap::Core::igSetStdOutEcho(true);
  igMemoryPoolContext::getMainContext()->printGlobalStatistics("Configured memory pools:\n");
  Gap::Core::igSystemMemory::ensureInstance()->printMemoryMap(nullptr, nullptr, true, true, true, true);
}

}  // namespace

int main() {
  configureEngineMemory();
  Gap::Core::igSetStdOutEcho(false);
  Gap::Core::igSetDefaultRegistryText(kDefaultSettingsText);
  Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
  if (!Gap::Core::igCoreState::getInstance() || !igMemoryPoolContext::getMainContext()) return 1;
  printConfiguredPools();
  return 0;
}
