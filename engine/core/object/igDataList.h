// The engine's growable array: an element count, a capacity and one memory
// block in the list's own pool, all three reflected fields, so a list is
// created, copied, compared and written like any object. Elements are plain
// bytes moved as blocks: a data list never counts references.
//
// Operations whose names do not end in Sized work on 4-byte elements. Those
// that change the count or the capacity answer 0 when done and 1 when the
// block cannot be resized (the list is then unchanged) or the index and
// count lie outside the list.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igMemoryRefMetaField;

class igDataList : public igObject {
  IG_DECLARE_META(igDataList)

 public:
  // Answers < 0, 0 or > 0 as the element sorts before, matches or sorts
  // after the key.
  using CompareFunction = int (*)(const void* element, const void* key, void* userData);

  // A list whose record claims more elements than its block holds is read
  // empty, with an error report.
  void userPostRead() override;

  // --- Virtual operations after igObject's ------------------------------
  // Bytes of one element; -1 for the untyped list.
  virtual int getElementSize();
  // Scalar components of one element.
  virtual int getComponentCount();

  void* getData() const { return _data; }
  int getCount() const { return _count; }
  int getCapacity() const { return _capacity; }

  // --- Capacity and count ------------------------------------------------
  // The block resized to `capacity` elements of `elementSize` bytes (0 frees
  // it). The count is left as it is.
  int setCapacity(int capacity, int elementSize);
  // Grows the capacity (doubling below 1024 elements, then by 1024) to hold
  // `n`, then sets the count.
  int setCountAndGrow(int n, int elementSize);
  // Grows when needed; shrinking only lowers the count. New elements are not
  // initialised.
  int setCount(int n, int elementSize);

  // --- Insertion and removal ---------------------------------------------
  int insertAt(int index, int n, const void* source) { return insertAtSized(index, n, source, 4); }
  int insertAtSized(int index, int n, const void* source, int elementSize);
  int appendArray(int n, const void* source) { return appendArraySized(n, source, 4); }
  int appendArraySized(int n, const void* source, int elementSize);
  // The freed last position is not cleared.
  int removeAt(int index) { return removeAtSized(index, 4); }
  int removeAtSized(int index, int elementSize);
  int removeRange(int index, int n);

  // --- Searching ------------------------------------------------------------
  // The first index >= start whose element matches, or -1.
  int linearSearch(const void* key, CompareFunction compare, int start, void* userData) {
    return linearSearchSized(key, compare, start, 4, userData);
  }
  int linearSearchSized(const void* key, CompareFunction compare, int start, int elementSize, void* userData);
  // A matching index of a sorted list (not always the lowest), or -1.
  int binarySearch(const void* key, CompareFunction compare, void* userData);
  // Where the key goes to keep the list sorted.
  int findInsertionIndex(const void* key, CompareFunction compare, void* userData);

  // Position of igDataList's own `_data` field in the field list of every
  // list class (subclasses put their copy of it at the same position).
  static int _dataFieldIndex;

  // Reflected fields, in registration order.
  int _count;
  int _capacity;
  void* _data;

 protected:
  // userPostRead's check; answers the block's bytes (0 without a block), so
  // that a subclass's own check measures the block once.
  unsigned int checkReadBlock();
  // The class's copy of the `_data` field.
  igMemoryRefMetaField* getDataField();
  // The capacity lowered to the count, for lists of `elementSize` bytes.
  // Inline: every list's release trims it, most with nothing to trim.
  void trimToCount(int elementSize) {
    if (_count < _capacity) setCapacity(_count, elementSize);
  }
  char* elementAt(int index, int elementSize) const { return static_cast<char*>(_data) + index * elementSize; }
  // The halving search of a sorted list; `order(i)` compares element i with
  // the key. Answers a matching index or -1 or, for an insertion, the index
  // at which the key keeps the order.
  template <class Order>
  int searchSorted(Order order, bool insertion) const {
    int lo = 0;
    int hi = _count - 1;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const int result = order(mid);
      if (result < 0)
        lo = mid + 1;
      else if (result > 0)
        hi = mid - 1;
      else
        return mid;
    }
    if (_count <= 0) return insertion ? 0 : -1;
    const int last = order(lo);
    if (insertion) return last >= 0 ? lo : lo + 1;
    return last == 0 ? lo : -1;
  }
};

static_assert(sizeof(igDataList) == 20, "header, count, capacity and block");

}  // namespace Gap::Core
