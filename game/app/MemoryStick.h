// The memory stick's insert state as the file object sees it.
#pragma once

#include <cstdint>

#include "game/app/PspFile.h"

// The event callback of a memory-stick file (kernel callback
// "SceMainSampleMsIo"): event 1 (inserted) sets bit 0 of the memory-stick
// event flag; event 2 (ejected) closes the file's descriptor and clears
// it. 0, or kPspFileErrorArgument without a file.
int32_t MemoryStickCallback(int32_t event, tagPspFile* file);
// True while the system suspends, else when a stick is inserted.
bool IsMemoryStickReady();
