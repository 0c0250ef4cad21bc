// Kept apart from the core's start: the tools that start the core as the
// game does link EngineStart.cpp without the game's pool selection.
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "game/app/EngineStart.h"
#include "game/app/files/AllocPoolSelection.h"

void bindGamePools() {
  if (Gap::Core::igResource* resource = Gap::Core::igResource::getInstance()) {
    resource->_temporaryMemoryPool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0);
    resource->_useMemoryPoolAssignmentsState = false;
  }
  // Selector 1 is User0: the objects, data, "Image" and "Vertex".
  ui::SelectAllocPool(1);
}
