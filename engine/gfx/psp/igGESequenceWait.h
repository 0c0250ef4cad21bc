// What the processor does before it changes or frees memory the GE may still
// read: wait for the display list that last used it, and write through the
// uncached view.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

// Returns once the default console context's GE has finished display list
// `sequence` (submitting it first when it is still being built). Nothing
// when there is no console context or no list was recorded (0).
void waitForGESequence(uint32_t sequence);

// The sequence number of the display list the default console context is
// building: what a draw records in the buffers it hands the GE. 0 without a
// console context.
uint32_t currentGESequence();

// `address` through the processor's uncached view (bit 30), when that view
// reaches all `bytes`; otherwise `address` as it is (a host that could not map
// the view).
void* uncachedView(void* address, uint32_t bytes);

}  // namespace Gap::Gfx
