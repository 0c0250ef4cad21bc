// A list of threads (igThread) held without references: the thread manager's
// list of registered threads, which it counts itself.
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igThread.h"

namespace Gap::Core {

class igNonRefCountedThreadList : public igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedThreadList)

 public:
  igThread* getThread(int index) const { return static_cast<igThread*>(get(index)); }
};

}  // namespace Gap::Core
