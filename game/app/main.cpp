// koru2. For now the program starts the engine core as the game does and
// prints the configured pools and the memory map. Like the game, it never
// ends the engine: the process ends with it.
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"

namespace {

using Gap::Core::igMemoryPoolContext;

void printConfiguredPools() {
  // The game keeps the echo off; this report is the program's output.
  Gap::Core::igSetStdOutEcho(true);
  igMemoryPoolContext::getMainContext()->printGlobalStatistics("Configured memory pools:\n");
  Gap::Core::igSystemMemory::ensureInstance()->printMemoryMap(nullptr, nullptr, true, true, true, true);
}

}  // namespace

int main() {
  if (!startEngineCore()) return 1;
  printConfiguredPools();
  return 0;
}
