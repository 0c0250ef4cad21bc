/*
 * Hands over memory sizes, echo setting and default settings text before igInitializeCore, which
 * builds the pools from them; success means the core state and main pool context both exist
 * afterwards.
 */
#include "game/app/EngineStart.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/GameMemorySizes.h"

bool startEngineCore() {
  setGameMemorySizes();
  Gap::Core::igSetStdOutEcho(false);
  Gap::Core::igSetDefaultRegistryText(kDefaultSettingsText);
  Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
  return Gap::Core::igCoreState::getInstance() && Gap::Core::igMemoryPoolContext::getMainContext();
}
