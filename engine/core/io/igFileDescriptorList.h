// An object list of file requests (igFileDescriptor), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igFileDescriptor;

class igFileDescriptorList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igFileDescriptorList)

 public:
  igFileDescriptor* getDescriptor(int index) const;
};

}  // namespace Gap::Core
