// Memory of the two ad-hoc libraries. The main thread's objects come from
// the game pool (AdhocAlloc). The platform's handler threads allocate from
// a pool of their own (AdhocHandlerAlloc): locked, so any thread may use
// it, and bounded, so that a flood of peer messages that the main thread
// has not yet drained cannot take the game's memory.
#pragma once

#include <cstddef>
#include <cstdint>

// From the game pool "User0", zero-filled when `clear` is set; null when
// the pool is missing or full.
void* AdhocAlloc(uint32_t size, bool clear);
// Back to the game pool; nothing for null.
void AdhocFree(void* block);
// 1 when the n bytes are equal, else 0.
int32_t AdhocMemEqual(const void* a, const void* b, uint32_t n);

// At most this many bytes are held from the handlers' pool at once.
constexpr uint32_t kAdhocHandlerPoolBytes = 1024 * 1024;
// Zero-filled; null when the bytes would pass the bound. Any thread.
void* AdhocHandlerAlloc(uint32_t size);
// Nothing for null. Any thread.
void AdhocHandlerFree(void* block);
// Bytes now held from the handlers' pool.
uint32_t AdhocHandlerBytesInUse();
