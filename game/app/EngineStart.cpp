#include "game/app/EngineStart.h"

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/GameMemorySizes.h"
#include "game/ui/AllocPoolSelection.h"

bool startEngineCore() {
  setGameMemorySizes();
  Gap::Core::igSetStdOutEcho(false);
  Gap::Core::igSetDefaultRegistryText(kDefaultSettingsText);
  Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
  return Gap::Core::igCoreState::getInstance() && Gap::Core::igMemoryPoolContext::getMainContext();
}

void bindGamePools() {
  if (Gap::Core::igResource* resource = Gap::Core::igResource::getInstance()) {
    resource->_temporaryMemoryPool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0);
    resource->_useMemoryPoolAssignmentsState = false;
  }
  // Selector 1 is User0: the objects, data, "Image" and "Vertex".
  ui::SelectAllocPool(1);
}
