// Times of older scene records: seconds held as doubles, converted to the
// 64-bit nanosecond counts the scene graph keeps.
#pragma once

#include <cstdint>

namespace Gap::Sg {

// Answers `seconds` x 1,000,000,000 truncated toward zero. Stored doubles come
// from files, so values outside the 64-bit range clamp to its ends and NaN
// gives 0 (the plain conversion is undefined for them).
int64_t igSecondsToNanoseconds(double seconds);

}  // namespace Gap::Sg
