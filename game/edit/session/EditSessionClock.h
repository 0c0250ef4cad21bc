// The local clock as the edit session stamps it.
#pragma once

#include <cstdint>

// Local time as seconds since 1970 x 1,000,000 plus the microseconds field;
// 0 when the clock cannot be read.
int64_t LocalClockMicroseconds();
