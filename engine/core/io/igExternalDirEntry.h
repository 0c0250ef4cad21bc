// The entry of an object that lives in another file, reached by loading that
// file by name and taking the named entry's object out of it. The graphics
// library's external image entry derives from it.
//
// A file name that would leave the folder of the referring file is refused
// (igResource::isConfinedName), and a file is not read again while it is
// being read further up the same load, so files that refer to each other
// end in a failed entry instead of reading each other for ever.
#pragma once

#include "engine/core/io/igDirEntry.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igExternalDirEntry;

// What a reader's caller may hand over (the file's `_userLoadFunction`): it
// receives an entry that could not be resolved and may set its reference.
using igExternalLoadFunction = void (*)(igExternalDirEntry* entry);

class igExternalDirEntry : public igDirEntry {
  IG_DECLARE_META(igExternalDirEntry)

 public:
  // The entry's name is cleared; resolved globally, an object reference.
  void userInitialize(bool fromFile) override;
  void userRelease() override;

  // Holds one reference to the object.
  void setRef(void* ref) override;
  // Reading: loads or finds the other file's object and puts it into the
  // slot: 0. Not found: a warning, and the read fails: 1.
  int allocateRef(igIGBFile* file) override;

  // --- Virtual operations after igDirEntry's ------------------------------

  // Resolves the entry from the directory of that name (made and listed
  // when there is none), reading the file when needed, then through the
  // user function; records the result in the directory so that later
  // entries naming the same object find it there. 1 resolved, 0 not.
  virtual int loadExternal(igExternalLoadFunction userLoadFunction);
  // Reads `_directoryName` (as given, then next to the referring file) and
  // takes its entry named `_entryName`, else its "root". 1 resolved, 0 not.
  virtual int loadExternalFile(igExternalLoadFunction userLoadFunction);

  // `_directoryName` = the name, pooled.
  void setDirectoryName(const char* name);
  igObject* getObject() const { return static_cast<igObject*>(_ref); }

  // Names no file; entries read from files carry their own name.
  static constexpr const char* kNoDirectoryName = "unnamedExternalDirectory";

  // Reflected fields, after igDirEntry's.
  igStringRef _directoryName;
  igStringRef _entryName;
  int _entryIndex;
  // Not persistent: the folder of the file being read.
  igStringRef _externalFilePath;
};

static_assert(sizeof(igExternalDirEntry) == 44, "igDirEntry and four words");

}  // namespace Gap::Core
