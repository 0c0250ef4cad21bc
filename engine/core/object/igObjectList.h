// The registered list of object references: a data list of 4-byte pointers
// that holds one reference per stored element (an object stored at k
// positions holds k references from the list). The spare slots from the
// count to the end of the block are always null, because the block's field
// releases every non-null pointer it finds in a part of the block that it
// drops or destroys.
//
// Typed object lists derive from it and only name their element class.
#pragma once

#include "engine/core/object/igTDataList.h"

namespace Gap::Core {

class igMetaField;

class igObjectList : public igTDataList {
  IG_DECLARE_META(igObjectList)

 public:
  // (No userConstruct: a fresh list's fields are built with no block, a
  // count and a capacity of 0, and nothing resets them, so that lists are
  // made from their class's construction plan.)
  //
  // Empties the list (releasing its elements) and keeps the block, so that
  // a pooled list is reused without reallocation.
  void userReset(bool fresh) override;
  // Written with a block of exactly the count.
  void userPreWrite() override;
  // A list read from a file keeps only its elements: whatever the block
  // holds past the count is released, so that the spare slots are null.
  void userPostRead() override;

  // --- Virtual operation after igDataList's ------------------------------
  // The class of the elements (igObject for the untyped list).
  virtual igMetaObject* getElementMeta();

  igObject* get(int index) const { return objects()[index]; }

  // Retains the object and stores it after the last element.
  void append(igObject* object);
  // Appends every element of the other list, retained; the list may be
  // this one (the result then holds its elements twice).
  void appendList(igObjectList* other);
  // The index of the object when present (nothing is retained), else the
  // index it was appended at; -1 when the list cannot grow.
  int appendUnique(igObject* object);
  // The first index >= start holding the object (null can be searched), or -1.
  int indexOf(igObject* object, int start = 0) const;
  // Retains the new object, releases the old one; an index outside the
  // elements does nothing.
  void set(int index, igObject* object);
  // Growing adds null elements; shrinking releases the dropped ones.
  void setCount(int n);
  // Every element becomes the object (retained once per element).
  void fill(igObject* object);
  // Releases every element and nulls it; the count stays.
  void releaseAll();
  // Releases every element; the count becomes 0.
  void clear();
  // Removes the first occurrence at or after start: 0 removed, 1 absent.
  int remove(igObject* object, int start = 0);
  // Removes every occurrence at or after start; the number removed.
  int removeAll(igObject* object, int start = 0);
  void removeLast();
  // Releases and removes n elements from index on.
  void removeRange(int index, int n);
  // Releases n elements from start on, leaving their slots as they are.
  void releaseRange(int start, int n);
  // Nulls n elements from start on without releasing them.
  void clearRange(int start, int n);
  // Retains elements[start] to elements[start + n - 1] of a pointer array
  // (the first step of a sorted insertion, before igDataList::insertAt).
  void retainRange(int start, int n, igObject* const* elements);

  // The first index >= start whose element is of the class or derived from
  // it; -1 when there is none or no class.
  int indexOfType(igMetaObject* meta, int start = 0) const;
  // The first element whose pooled-string member at the field's offset is
  // set and equals the name (case-sensitive); null when none.
  igObject* findByStringField(igMetaField* field, const char* name) const;
  // The first element whose 32-bit member at the field's offset equals the
  // value; null when none.
  igObject* findByIntField(igMetaField* field, int value) const;
  // Where the value belongs in a list sorted by that member (compared
  // unsigned); 0 for an empty list, -1 without a field.
  int findSortedIndexByIntField(igMetaField* field, int value) const;
  // The element of a sorted list whose member equals the value, or null.
  igObject* findSortedByIntField(igMetaField* field, int value) const;
  // Stable sort by the 32-bit member at the field's offset (unsigned).
  void sortByField(igMetaField* field);

 protected:
  igObject** objects() const { return static_cast<igObject**>(_data); }
  // True when [start, start + n) lies within the elements.
  bool isRange(int start, int n) const { return start >= 0 && n >= 0 && n <= _count - start; }
  // Nulls each slot of the range, then releases what it held, so that an
  // object whose destruction reaches this list finds no dangling element.
  void dropRange(int start, int end);
};

static_assert(sizeof(igObjectList) == 20, "no members of its own");

}  // namespace Gap::Core

// A typed object list declares its meta block and its element class:
//
//   class igFooList : public igObjectList {
//     IG_DECLARE_OBJECT_LIST(igFooList)
//   };
//   IG_DEFINE_OBJECT_LIST(igFooList, igObjectList, igFoo)   // in its .cpp
//
// Registering the list registers its element class too; getElementMeta only
// reads the element class's meta-object variable.
#define IG_DECLARE_OBJECT_LIST(Class) \
  IG_DECLARE_META(Class)              \
  ::Gap::Core::igMetaObject* getElementMeta() override;

// A class of a library (its guard) that registers `Element` along with it:
// lists, pools and stacks of the libraries above the core.
#define IG_DEFINE_META_WITH_ELEMENT(Class, Parent, Element, Guard)                                  \
  namespace {                                                                                       \
  const ::Gap::Core::igClassFunction k##Class##Dependencies[] = {&Element::registerClass, nullptr}; \
  }                                                                                                 \
  IG_DEFINE_META(Class, Parent, .dependencies = k##Class##Dependencies, .libraryGuard = Guard)

// A typed list of a library, answering its element class.
#define IG_DEFINE_LIBRARY_OBJECT_LIST(Class, Parent, Element, Guard) \
  IG_DEFINE_META_WITH_ELEMENT(Class, Parent, Element, Guard)         \
  ::Gap::Core::igMetaObject* Class::getElementMeta() { return Element::_Meta; }

#define IG_DEFINE_OBJECT_LIST(Class, Parent, Element) \
  IG_DEFINE_LIBRARY_OBJECT_LIST(Class, Parent, Element, &::Gap::Core::igCoreLibraryGuard)
