// The device routines behind the file object (PspFile.h): one set for the
// disc, under its lock with retries, and one for the memory stick, under its
// lock with reopening after an eject. Private to the file object.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/app/PspFile.h"

enum class PspDevice { kHost, kDisc, kMemoryStick, kNone };

// The device a path names, by prefix: "host0:", "disc0:", "ms0:".
PspDevice PspDeviceOf(const char* path);

int32_t DiscOpen(tagPspFile& file);
int64_t DiscRead(tagPspFile& file, void* buffer, uint32_t size);
int32_t DiscReadAsync(tagPspFile& file, void* buffer, uint32_t size);
int64_t DiscSeek(tagPspFile& file, int64_t offset, int32_t whence);

int32_t MemoryStickOpen(tagPspFile& file);
int32_t MemoryStickClose(tagPspFile& file);
int64_t MemoryStickRead(tagPspFile& file, void* buffer, uint32_t size);
int32_t MemoryStickReadAsync(tagPspFile& file, void* buffer, uint32_t size);
int64_t MemoryStickSeek(tagPspFile& file, int64_t offset, int32_t whence);

// The errors after which trying an open again cannot help (both devices).
inline constexpr int32_t kPspOpenEndings[] = {static_cast<int32_t>(0x80010002), static_cast<int32_t>(0x8001000C),
                                              static_cast<int32_t>(0x80010013), static_cast<int32_t>(0x80010016),
                                              static_cast<int32_t>(0x8001005B), static_cast<int32_t>(0x8001B002)};

// True when `error` is one of `endings`.
template <size_t N>
bool PspErrorEnds(const int32_t (&endings)[N], int64_t error) {
  return std::find(std::begin(endings), std::end(endings), error) != std::end(endings);
}
