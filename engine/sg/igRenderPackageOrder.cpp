/*
 * Sorts a list of package indices and leaves the package list itself untouched. Both sorts wrap
 * their arguments in a PackageOrder, which looks up packages through the indices and asks the
 * given comparison which goes first.
 */
#include "engine/sg/igRenderPackageOrder.h"

#include <cstdint>
#include <utility>

#include "engine/sg/igRenderPackage.h"

namespace Gap::Sg {

namespace {

// As an integer, because `<` between pointers to unrelated objects has no specified result.
uintptr_t keyOf(const igRenderPackage* package) { return reinterpret_cast<uintptr_t>(package->_sortingCache); }

struct PackageOrder {
  int* indices;
  const igRenderPackageList* packages;
  igRenderPackageCompare compare;

  const igRenderPackage* at(int i) const { return static_cast<const igRenderPackage*>(packages->get(indices[i])); }
  bool before(int i, int j) const { return compare(at(i), at(j)) < 0; }
  void swap(int i, int j) const { std::swap(indices[i], indices[j]); }
};

}  // namespace

int igCompareNearToFar(const igRenderPackage* a, const igRenderPackage* b) {
  return a->_distance <= b->_distance ? -1 : 1;
}

int igCompareFarToNear(const igRenderPackage* a, const igRenderPackage* b) {
  return a->_distance >= b->_distance ? -1 : 1;
}

int igCompareKeyAscending(const igRenderPackage* a, const igRenderPackage* b) {
  const uintptr_t ka = keyOf(a), kb = keyOf(b);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

int igCompareKeyDescendingThenNear(const igRenderPackage* a, const igRenderPackage* b) {
  const uintptr_t ka = keyOf(a), kb = keyOf(b);
  if (ka != kb) return ka > kb ? -1 : 1;
  return igCompareNearToFar(a, b);
}

void igQuickSortPackages(int* indices, int count, const igRenderPackageList* packages, igRenderPackageCompare compare) {
  const PackageOrder order{indices, packages, compare};
  // Ranges still to sort, inclusive; the larger side waits, so the stack
  // stays within 2 log2(count) entries.
  int stack[64];
  // Two ints a range, so 64 hold 32 waiting ranges, more than the halvings an int count allows.
  int depth = 0;
  // A count of 0 or 1 matches neither branch below and returns at once.
  int lo = 0, hi = count - 1;
  for (;;) {
    if (hi - lo == 1) {
      if (order.before(hi, lo)) order.swap(lo, hi);
    } else if (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      // Three steps put the smallest of the three at lo and the median at hi: 1, 2, 3 becomes 1,
      // 3, 2, with pivot 2.
      if (order.before(mid, lo)) order.swap(lo, mid);
      if (order.before(hi, lo)) order.swap(lo, hi);
      if (order.before(mid, hi)) order.swap(mid, hi);
      // The median now lies at hi.
      int store = lo;
      for (int i = lo; i < hi; ++i)
        if (order.before(i, hi)) order.swap(i, store++);
      // The pivot is now in its final place and belongs to neither side, so each range left is
      // shorter than this one.
      order.swap(store, hi);
      int smallLo = lo, smallHi = store - 1, largeLo = store + 1, largeHi = hi;
      if (smallHi - smallLo > largeHi - largeLo) {
        std::swap(smallLo, largeLo);
        std::swap(smallHi, largeHi);
      }
      stack[depth++] = largeLo;
      stack[depth++] = largeHi;
      lo = smallLo;
      hi = smallHi;
      continue;
    }
    if (depth == 0) return;
    // Popped in the reverse of the pushes: high end first.
    hi = stack[--depth];
    lo = stack[--depth];
  }
}

void igExchangeSortPackages(int* indices, int count, const igRenderPackageList* packages,
                            igRenderPackageCompare compare) {
  const PackageOrder order{indices, packages, compare};
  int i = 0;
  while (i + 1 < count) {
    if (order.before(i + 1, i)) {
      order.swap(i, i + 1);
      // The entry moved down may also belong before its new left neighbour, so that pair is looked
      // at again.
      if (i > 0) --i;
    } else {
      ++i;
    }
  }
}

}  // namespace Gap::Sg
