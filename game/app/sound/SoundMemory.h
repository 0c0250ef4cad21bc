// Blocks of the sound manager, taken from the game pool.
#pragma once

#include <cstdint>

// Null when the game pool is missing or full.
void* AllocateSoundMemory(uint32_t size);
// Nothing for null.
void FreeSoundMemory(void* block);
