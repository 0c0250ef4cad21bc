/*
 * Resolves a directory entry through two numbers: a position in the reading file's external
 * directory list, then a slot in the directory found there.
 */
#include "engine/core/io/igExternalIndexedEntry.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igExternalIndexedEntry) = {
    IG_FIELD(igIntMetaField, _directoryIndex),
    IG_FIELD(igIntMetaField, _entryIndex),
    IG_FIELD(igObjectRefMetaField, _entryType).transient(),
    IG_FIELD(igIntMetaField, _entryTypeIndex).value(-1),
    IG_FIELD(igObjectRefMetaField, _objectType).transient(),
    IG_FIELD(igIntMetaField, _objectTypeIndex).value(-1),
};

IG_DEFINE_META(igExternalIndexedEntry, igDirEntry, .fields = &igExternalIndexedEntry::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igExternalIndexedEntry::prepareRead(igIGBFile* file) {
  // Both indices come from the file.
  igDirectoryList* externals = file->_externalDirectoryList;
  igDirectory* external = nullptr;
  if (externals && _directoryIndex >= 0 && _directoryIndex < externals->getCount())
    external = static_cast<igDirectory*>(externals->get(_directoryIndex));
  const bool inside = external && _entryIndex >= 0 && _entryIndex < external->getEntryCount();
  // An index out of range clears the reference instead of failing: with 3 external directories, a
  // _directoryIndex of 3 leaves external null, so inside is false and null is stored.
  setRef(inside ? external->getRef(_entryIndex) : nullptr);
  // An entry without a valid slot of its own keeps the result only in its own reference.
  if (_index >= 0 && _index < file->getEntryCount()) file->setRef(_index, _ref);
}

}  // namespace Gap::Core
