// The smallest list of object pointers, usable before the object model runs:
// the meta system keeps its own collections in it (a class's subclasses and
// live instances, the pool contexts). It counts nothing; its capacity is the
// size of its block as the pool reports it, divided by 4.
//
// Its reflected fields are the block and the count. The block's field sees
// the whole block as elements, so the slots past the count are nulled
// (trimMemory) before the list is copied or destroyed.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igMemoryPool;
class igMetaField;

class __internalNonRefCountedObjectList : public igObject {
  IG_DECLARE_BOOTSTRAP_META(__internalNonRefCountedObjectList)

 public:
  __internalNonRefCountedObjectList();
  explicit __internalNonRefCountedObjectList(PoolAware);
  // The copy holds a block of its own (in its own pool) with the source's
  // pointers.
  __internalNonRefCountedObjectList(const __internalNonRefCountedObjectList& source);

  void destroyWithoutMeta() override;
  // A count read from a file is kept only when the block holds it.
  void userPostRead() override;
  void trimMemory() override;

  int getCount() const { return _count; }
  igObject* get(int index) const { return _data[index]; }
  igObject** getData() const { return _data; }
  // Pointers the block holds (0 without a block).
  int getCapacity() const;

  // Makes the block hold at least n pointers: 4, doubling below 512, then
  // steps of 512, starting from what the pool actually gave. New slots are
  // null. False when the pool could not supply the block (nothing changes).
  bool reserve(int n);
  // Nothing is released; slots that a growing count exposes are null.
  // False (nothing changes) when the block cannot grow.
  bool setCount(int n);
  // Answers the new element's index, or -1 when the block cannot grow.
  int append(igObject* object);
  void set(int index, igObject* object) { _data[index] = object; }
  // Moves the following pointers down; -1 when index is not below the count.
  int removeAt(int index);
  // Removes the last occurrence; its former index, or -1.
  int remove(igObject* object);
  // The first index holding the pointer, or -1.
  int indexOf(igObject* object) const;
  // The first element whose pooled-string member at the field's offset
  // equals the name (case-sensitive); elements without a string never match.
  igObject* findByStringField(igMetaField* field, const char* name) const;
  // Nulls the slots from the count to the end of the block, so that whatever
  // reads the whole block sees only real elements.
  void clearSpareSlots();

  // Reflected fields, in registration order.
  igObject** _data;
  int _count;

 protected:
  // True when the count lies within the block; otherwise reports the record
  // and empties the list.
  bool checkReadCount();
};

static_assert(sizeof(__internalNonRefCountedObjectList) == 16, "header, block and count");

}  // namespace Gap::Core
