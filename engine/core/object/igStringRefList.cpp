#include "engine/core/object/igStringRefList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// The address of a pooled text's header; 0 (no text) wraps to the top.
uint32_t headerAddress(uint32_t value) { return value - sizeof(igStringRefHeader); }

}  // namespace

// The class's own copy of `_data`, whose elements are pooled strings.
IG_FIELDS(igStringRefList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igStringMetaField>(),
};

IG_DEFINE_META(igStringRefList, igDataList, .fields = &igStringRefList::_fields, .libraryGuard = &igCoreLibraryGuard)

void igStringRefList::userConstruct(bool fresh) {
  if (fresh) {
    _count = 0;
    _capacity = 0;
    _data = nullptr;
  }
  igDataList::userConstruct(fresh);
}

void igStringRefList::retainAll() {
  for (int i = 0; i < _count; ++i) entries()[i].retain();
}

// The block field duplicated the source's words without counting them.
void igStringRefList::userDeepCopy(igObject* source) {
  retainAll();
  igDataList::userDeepCopy(source);
}

void igStringRefList::userShallowCopy(igObject* source) {
  retainAll();
  igDataList::userShallowCopy(source);
}

void igStringRefList::clear() {
  for (int i = 0; i < _count; ++i) entries()[i].release();
  _count = 0;
}

void igStringRefList::userRelease() {
  clear();
  igDataList::userRelease();
}

void igStringRefList::userReset(bool fresh) {
  if (fresh) clear();
  igDataList::userReset(fresh);
}

void igStringRefList::trimMemory() { trimToCount(kElementSize); }

void igStringRefList::userPreWrite() { trimMemory(); }

int igStringRefList::getElementSize() { return kElementSize; }

int igStringRefList::find(const igStringRef& ref, int start) const {
  for (int i = start < 0 ? 0 : start; i < _count; ++i)
    if (entries()[i] == ref) return i;
  return -1;
}

int igStringRefList::setCount(int n) {
  if (n < 0) return 1;
  if (n < _count) {
    for (int i = n; i < _count; ++i) entries()[i].release();
    _count = n;
    return 0;
  }
  // The block keeps its slots beyond the count at 0, so new entries have no text.
  return igDataList::setCount(n, kElementSize);
}

void igStringRefList::set(int index, const igStringRef& ref) {
  if (index >= 0 && index < _count) entries()[index] = ref;
}

int igStringRefList::insert(int index, const igStringRef& ref) {
  const uint32_t value = ref.getValue();
  if (insertAtSized(index, 1, &value, kElementSize) != 0) return 1;
  ref.retain();
  return 0;
}

int igStringRefList::appendUnique(const igStringRef& ref) {
  const int found = find(ref);
  if (found >= 0) return found;
  return append(ref) == 0 ? _count - 1 : -1;
}

int igStringRefList::remove(const igStringRef& ref, int start) {
  const int index = find(ref, start);
  if (index < 0) return 1;
  entries()[index].release();
  removeAtSized(index, kElementSize);
  // The vacated slot still holds the last entry's word.
  *reinterpret_cast<uint32_t*>(elementAt(_count, kElementSize)) = 0;
  return 0;
}

int igStringRefList::findSortedInsertIndex(const igStringRef& key) const {
  // The elements are read as words: comparing takes no counts.
  const uint32_t* elements = static_cast<const uint32_t*>(_data);
  const uint32_t keyAddress = headerAddress(key.getValue());
  int lo = 0;
  int hi = _count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) >> 1;
    const uint32_t address = headerAddress(elements[mid]);
    if (address < keyAddress)
      lo = mid + 1;
    else if (address == keyAddress)
      return mid;
    else
      hi = mid - 1;
  }
  if (_count <= 0) return 0;
  return headerAddress(elements[lo]) < keyAddress ? lo + 1 : lo;
}

}  // namespace Gap::Core
