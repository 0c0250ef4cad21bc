// Blocks of the game pool ("User0"), where the game keeps its working memory.
#pragma once

#include <cstdint>

// Null when the game pool is missing or full.
void* AllocateFromGamePool(uint32_t size);
// The same, on an `alignment` boundary (a power of two); FreeToGamePool
// gives it back.
void* AllocateAlignedFromGamePool(uint32_t size, uint32_t alignment);
// Nothing for null.
void FreeToGamePool(void* block);
