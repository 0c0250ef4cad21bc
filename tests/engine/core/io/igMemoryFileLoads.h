// Reads through the resource manager from memory, as the game loads: while
// one lives, a file made through igFile's meta object is a memory file.
#pragma once

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core::testing {

class MemoryFileLoads {
 public:
  MemoryFileLoads() {
    proxy_ = igFile::getClassMeta()->_abstractProxy;
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
  }
  ~MemoryFileLoads() { igFile::getClassMeta()->_abstractProxy = proxy_; }
  MemoryFileLoads(const MemoryFileLoads&) = delete;
  MemoryFileLoads& operator=(const MemoryFileLoads&) = delete;

 private:
  decltype(igMetaObject::_abstractProxy) proxy_;
};

}  // namespace Gap::Core::testing
