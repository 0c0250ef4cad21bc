// The 64-bit division of animation times by cycle lengths. Every character
// playing the same cycle at the same time divides the same operands, so the
// last operands and their answer are kept (one entry for the whole program,
// main thread only) and a repeat costs a comparison.
#pragma once

#include <cstdint>

namespace Gap::Sg {

// Answers a / b truncated toward zero and stores a - (a / b) x b in
// `remainder`. A zero divisor answers 0 with remainder a; the one quotient
// beyond 64 bits (the smallest value over -1) wraps to itself with remainder 0.
int64_t igDivideLongCached(int64_t a, int64_t b, int64_t& remainder);

}  // namespace Gap::Sg
