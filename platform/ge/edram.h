// The graphics engine's embedded memory (eDRAM).
#pragma once

#include "platform/psptypes.h"

void* sceGeEdramGetAddr();
unsigned int sceGeEdramGetSize();
