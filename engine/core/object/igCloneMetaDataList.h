// The references an igCloneInfo records, one igCloneMetaData each.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igRefMetaField;

class igCloneMetaDataList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igCloneMetaDataList)

 public:
  // --- Virtual operation after igObjectList's ----------------------------
  // Appends a new record of the reference (created in the list's pool; the
  // list holds it). Nothing when the record cannot be created.
  virtual void add(void* instance, igRefMetaField* field);
};

}  // namespace Gap::Core
