#include "game/app/EngineStart.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"

bool startEngineCore() {
  using Gap::Core::igMemoryPoolContext;
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolContext::setBootstrapPoolSize(0x11000);
  igMemoryPoolContext::setSystemPoolSize(0x2000);
  igMemoryPoolContext::setStaticPoolSize(0x9000);
  igMemoryPoolContext::setMetaDataPoolSize(0x57000);
  igMemoryPoolContext::setStringPoolSize(0x16000);
  Gap::Core::igSetStdOutEcho(false);
  Gap::Core::igSetDefaultRegistryText(kDefaultSettingsText);
  Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
  return Gap::Core::igCoreState::getInstance() && igMemoryPoolContext::getMainContext();
}
