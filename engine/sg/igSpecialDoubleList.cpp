/*
 * Binary search over an ascending list of doubles that turns a time into a position in the list.
 */
#include "engine/sg/igSpecialDoubleList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igSpecialDoubleList, Core::igDoubleList, .libraryGuard = &igSgLibraryGuard)

int igSpecialDoubleList::findIndex(const igSpecialDoubleList* list, double time) {
  const int count = list->getCount();
  if (count == 0) return 0;
  const auto* values = static_cast<const double*>(list->getData());
  int lo = 0;
  int hi = count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) >> 1;
    if (values[mid] < time)
      lo = mid + 1;
    else if (values[mid] > time)
      hi = mid - 1;
    else
      return mid;
  }
  // The search can stop on an element it has not compared: in [2, 4], time 5 ends with lo at 1,
  // and this last test gives 2.
  return values[lo] < time ? lo + 1 : lo;
}

}  // namespace Gap::Sg
