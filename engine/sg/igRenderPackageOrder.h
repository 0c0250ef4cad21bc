// Orders of render packages for the sorter: index lists into a package list
// are sorted by a comparison of two packages.
#pragma once

namespace Gap::Sg {

class igRenderPackage;
class igRenderPackageList;

// Negative when `a` goes before `b`.
using igRenderPackageCompare = int (*)(const igRenderPackage* a, const igRenderPackage* b);

// Distance comparisons never answer equal: of two packages at one distance
// the first one compared goes first, so equal distances keep no fixed order.
int igCompareNearToFar(const igRenderPackage* a, const igRenderPackage* b);
int igCompareFarToNear(const igRenderPackage* a, const igRenderPackage* b);
// Sort keys (the bound texture's address) ascending.
int igCompareKeyAscending(const igRenderPackage* a, const igRenderPackage* b);
// Sort keys descending, equal keys near to far.
int igCompareKeyDescendingThenNear(const igRenderPackage* a, const igRenderPackage* b);

// In-place quicksort with median-of-three pivots; every index lies within
// the package list.
void igQuickSortPackages(int* indices, int count, const igRenderPackageList* packages, igRenderPackageCompare compare);
// For an order that is nearly right already (last frame's): neighbours out
// of order are swapped, going back one step after each swap, until none is.
void igExchangeSortPackages(int* indices, int count, const igRenderPackageList* packages,
                            igRenderPackageCompare compare);

}  // namespace Gap::Sg
