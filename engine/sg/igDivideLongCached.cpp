/*
 * Divides 64-bit integers, keeping the last operands with both results and dividing again only
 * when an operand differs.
 */
#include "engine/sg/igDivideLongCached.h"

namespace Gap::Sg {

namespace {

// The zero start is already a valid entry: 0 over 0 answers 0 with remainder 0.
struct DivisionCache {
  int64_t dividend = 0;
  int64_t divisor = 0;
  int64_t quotient = 0;
  int64_t remainder = 0;
};

DivisionCache divisionCache;

}  // namespace

int64_t igDivideLongCached(int64_t a, int64_t b, int64_t& remainder) {
  DivisionCache& cache = divisionCache;
  if (a != cache.dividend || b != cache.divisor) {
    cache.dividend = a;
    cache.divisor = b;
    if (b == 0) {
      cache.quotient = 0;
      cache.remainder = a;
    } else if (b == -1) {
      // Negating as unsigned avoids the signed overflow that the smallest value over -1 would
      // cause.
      cache.quotient = static_cast<int64_t>(0 - static_cast<uint64_t>(a));
      cache.remainder = 0;
    } else {
      cache.quotient = a / b;
      cache.remainder = a % b;
    }
  }
  remainder = cache.remainder;
  return cache.quotient;
}

}  // namespace Gap::Sg
