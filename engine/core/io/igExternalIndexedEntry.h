// The entry of an object that lives in another file, reached there by its
// slot number in one of the directory's external directories. Resolved after
// the memory section of the file is read.
#pragma once

#include "engine/core/io/igDirEntry.h"

namespace Gap::Core {

class igMetaObject;

class igExternalIndexedEntry : public igDirEntry {
  IG_DECLARE_META(igExternalIndexedEntry)

 public:
  // The slot's reference becomes the reference at `_entryIndex` of the
  // external directory at `_directoryIndex`; null (without failing) when the
  // file names no such directory or slot.
  void prepareRead(igIGBFile* file) override;

  // Reflected fields, after igDirEntry's.
  // Position of the other directory in the external directory list.
  int _directoryIndex;
  // Slot of the object in that directory.
  int _entryIndex;
  // Not persistent.
  igMetaObject* _entryType;
  int _entryTypeIndex;
  // Not persistent.
  igMetaObject* _objectType;
  int _objectTypeIndex;
};

static_assert(sizeof(igExternalIndexedEntry) == 52, "igDirEntry and six words");

}  // namespace Gap::Core
