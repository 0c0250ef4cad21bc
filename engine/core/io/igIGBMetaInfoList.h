// The IGB reader's cached field lists, one element per class of the file
// being read: which fields a record of the class holds, in record order,
// then the fields a record does not hold that are created with their
// object, then the fields to reset.
#pragma once

#include <cstdint>

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igMetaFieldList;

// One element, as the record kind igIGBMetaInfoStructMetaField describes it.
struct igIGBMetaInfoStruct {
  int32_t _persistentCount;
  int32_t _constructCount;
  int32_t _resetCount;
  // The reader's cache holds a count on it (given back by clear); a list
  // read from a file holds whatever its block held.
  igMetaFieldList* _mfList;
};

static_assert(sizeof(igIGBMetaInfoStruct) == 16, "three counts and a reference");

class igIGBMetaInfoList : public igDataList {
  IG_DECLARE_META(igIGBMetaInfoList)

 public:
  static constexpr int kElementSize = 16;

  void trimMemory() override;
  int getElementSize() override;

  // The element at a valid index.
  igIGBMetaInfoStruct& at(int index) { return static_cast<igIGBMetaInfoStruct*>(getData())[index]; }
  // Gives back the count each element holds on its field list and empties
  // the list: for the reader's own cache only.
  void clear();
};

static_assert(sizeof(igIGBMetaInfoList) == 20, "no members of its own");

}  // namespace Gap::Core
