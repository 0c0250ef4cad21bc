// What the key-frame track sources share: wrapping time arithmetic, bounded
// access to key lists, the hinted key search, the fraction between two keys
// and the span a time falls in.
#pragma once

#include <cstdint>

#include "engine/core/object/igDataList.h"

namespace Gap::Sg {

// Times come from files: sums and differences wrap instead of overflowing.
inline int64_t igTimeDifference(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t igTimeSum(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

// Element i of a list of T; null without the list or for an index outside it.
template <class T>
T* igKeyAt(Core::igDataList* list, int i) {
  if (!list || i < 0 || i >= list->getCount()) return nullptr;
  return static_cast<T*>(list->getData()) + i;
}

// The keys j - 1 and j around time t, searched from the hint h (any value):
// steps down while key h - 1 is later than t, or up while key h is earlier;
// answers j in 1 .. n - 1. Requires n >= 2; timeAt (k) gives key k's time.
template <class TimeAt>
int igFindKeyPair(int hint, int n, int64_t t, TimeAt timeAt) {
  int h = hint < 0 ? 0 : (hint > n - 1 ? n - 1 : hint);
  if (timeAt(h) >= t) {
    while (h > 0 && timeAt(h - 1) > t) --h;
  } else {
    while (h < n && timeAt(h) < t) ++h;
  }
  return h < 1 ? 1 : (h > n - 1 ? n - 1 : h);
}

// elapsed / interval, both counted in units of 2^18 ns (cut to unsigned 32
// bits); 0 when the interval is below 1e-6 of a unit, as between two keys at
// the same time.
inline float igKeyFraction(int64_t elapsed, int64_t interval) {
  const float span = static_cast<float>(static_cast<uint32_t>(interval >> 18));
  if (span < 1e-6f) return 0.0f;
  return static_cast<float>(static_cast<uint32_t>(elapsed >> 18)) / span;
}

// Where a time falls: between keys i and j at `fraction`, or on key i alone
// (`single`); `none` when the track has no keys.
struct igKeySpan {
  int i = 0;
  int j = 0;
  float fraction = 0.0f;
  bool single = true;
  bool none = false;

  static igKeySpan key(int k) { return {k, k, 0.0f, true, false}; }
  static igKeySpan between(int i, int j, float fraction) { return {i, j, fraction, false, false}; }
  static igKeySpan noKeys() { return {0, 0, 0.0f, true, true}; }
};

}  // namespace Gap::Sg
