// A list of object pointers that counts nothing: for lists that only point
// at objects owned elsewhere (contexts, transforms, attribute sets). It is
// filled with the plain 4-byte operations of the data list (setCount and
// set, insertAt, removeAt); a reset empties it like a data list. A copy,
// deep or shallow, points at the same objects.
#pragma once

#include "engine/core/object/igTDataList.h"

namespace Gap::Core {

class igNonRefCountedObjectList : public igTDataList {
  IG_DECLARE_META(igNonRefCountedObjectList)

 public:
  // Written with a block of exactly the count.
  void userPreWrite() override;

  // --- Virtual operation after igDataList's ------------------------------
  // The class of the elements (igObject for the untyped list).
  virtual igMetaObject* getElementMeta();

  igObject* get(int index) const { return static_cast<igObject**>(_data)[index]; }
};

static_assert(sizeof(igNonRefCountedObjectList) == 20, "no members of its own");

}  // namespace Gap::Core
