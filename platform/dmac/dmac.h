// The DMA engine's memory copy.
#pragma once

#include "platform/psptypes.h"

// Errors of the DMA copy; negative as 32-bit signed values.
enum : int32_t {
  // A range outside the console's mapped memory, or overlapping ranges.
  SCE_DMAC_ERROR_INVALID_ADDRESS = static_cast<int32_t>(0x800200D3),
  SCE_DMAC_ERROR_INVALID_SIZE = static_cast<int32_t>(0x800200D2),
};

// Copies `size` bytes (0 < size) when both ranges lie wholly inside the
// console's memory (platform/memory/console_memory.h; mapped by then) and
// do not overlap: 0, else an error and nothing copied.
int sceDmacMemcpy(void* dst, const void* src, SceSize size);
