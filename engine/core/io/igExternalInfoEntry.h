// The entry of an object that lives in another file, reached there through a
// named info object of one of the directory's external directories under a
// key. Written by igDirectory::addExternalInfoEntry; resolved when the file
// is read.
#pragma once

#include "engine/core/io/igDirEntry.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igExternalInfoEntry : public igDirEntry {
  IG_DECLARE_META(igExternalInfoEntry)

 public:
  // Reading: the slot's reference becomes what the named info of the
  // external directory gives under the key (null when the key matches
  // nothing): 0. No such directory or info fails the read: 1.
  int allocateRef(igIGBFile* file) override;

  // Reflected fields, after igDirEntry's; all persistent.
  // The key under which the info gives the object.
  igStringRef _key;
  // Position of the other directory in the external directory list.
  int _directoryIndex;
  // Name of the info object in that directory.
  igStringRef _infoName;
};

static_assert(sizeof(igExternalInfoEntry) == 40, "igDirEntry and three words");

}  // namespace Gap::Core
