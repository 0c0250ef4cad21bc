/*
 * Asking for the eDRAM's address maps console memory first; asking its size does not.
 */
#include "platform/ge/edram.h"

#include "platform/memory/console_memory.h"

void* sceGeEdramGetAddr() {
  platform::mapConsoleMemory();
  return reinterpret_cast<void*>(static_cast<uintptr_t>(platform::kEdramBase));
}

unsigned int sceGeEdramGetSize() { return platform::kEdramSize; }
