// Generator of IGB test files: a directory of `count` simple objects,
// written with the engine's own writer. Used for fuzz corpora and the read
// benchmarks; needs the object model running (the Core, or a test's start).
//
// The directory holds one igObjectList whose block holds `count`
// igNamedObject objects named "node0", "node1", ...: entries are the list,
// its block of references (a memory entry) and the objects; the string table
// holds the names. With `shared` set the objects' entries are merged as the
// writer shares them (one entry record for all unnamed-equal entries).
#pragma once

#include "engine/core/io/igFile.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

#include <cstdio>

namespace Gap::Core::igbgen {

struct Options {
  int count = 100;
  // Write the other byte order.
  bool endianSwap = false;
  // Share equal entries (the writer's default).
  bool shared = true;
};

// Writes the file through `file`, which is open for writing (a device file,
// or any igFile that collects bytes). Answers the writer's result: the
// number of directory entries written (count + 2), or 0 on failure.
inline int writeNamedObjects(igFile* file, const Options& options, igMemoryPool* pool = nullptr) {
  if (!file) return 0;
  igObjectList* list = igObjectList::instantiateFromPool(pool);
  igIGBFile* igb = igIGBFile::instantiateFromPool(pool);
  if (!list || !igb) {
    igObject::releaseIfSet(list);
    igObject::releaseIfSet(igb);
    return 0;
  }
  for (int i = 0; i < options.count; ++i) {
    igNamedObject* object = igNamedObject::instantiateFromPool(pool);
    if (!object) break;
    char name[32];
    std::snprintf(name, sizeof name, "node%d", i);
    object->setName(name);
    list->append(object);
    object->release();
  }
  igb->_sharingState = options.shared;
  igb->_endianSwap = options.endianSwap;
  igb->addObject(list, "nodes");
  file->addRef();
  igb->_file = file;
  const int written = list->getCount() == options.count ? igb->writeFile(nullptr) : 0;
  igb->release();
  list->release();
  return written;
}

}  // namespace Gap::Core::igbgen
