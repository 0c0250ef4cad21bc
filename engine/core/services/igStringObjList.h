// The object list of string objects (each element retained), with a binary
// search over a list kept sorted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igStringObj;

class igStringObjList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igStringObjList)

 public:
  // Orders an element's text ("" for an empty or missing element) against
  // the key, as strcmp does.
  using Compare = int (*)(const char* element, const char* key);

  igStringObj* getString(int index) const;

  // The index of an element equal to the key in a list sorted by `compare`
  // (callers pass strcasecmp for lists sorted without case); -1 when none
  // is found or the list is empty.
  int findSorted(const char* key, Compare compare) const;
};

static_assert(sizeof(igStringObjList) == 20, "no members of its own");

}  // namespace Gap::Core
