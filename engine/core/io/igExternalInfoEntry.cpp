/*
 * Resolves a directory entry in two steps while a file is read: the external directory list gives
 * a directory, and a named info object in it turns the key into an object.
 */
#include "engine/core/io/igExternalInfoEntry.h"

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igExternalInfoEntry) = {
    IG_FIELD(igStringMetaField, _key),
    IG_FIELD(igIntMetaField, _directoryIndex).value(-1),
    IG_FIELD(igStringMetaField, _infoName),
};

IG_DEFINE_META(igExternalInfoEntry, igDirEntry, .fields = &igExternalInfoEntry::_fields,
               .libraryGuard = &igCoreLibraryGuard)

int igExternalInfoEntry::allocateRef(igIGBFile* file) {
  // The directory index comes from the file: only a listed directory counts.
  igDirectoryList* externals = file->_externalDirectoryList;
  igDirectory* external = nullptr;
  if (externals && _directoryIndex >= 0 && _directoryIndex < externals->getCount())
    external = static_cast<igDirectory*>(externals->get(_directoryIndex));
  igInfo* info = external ? external->getInfo(_infoName.getString()) : nullptr;
  igObject* object = info ? info->findReference(_key.getString(), file) : nullptr;
  // The object goes to the file's slot when the entry has a valid one, otherwise to the entry
  // itself.
  if (_index >= 0 && _index < file->getEntryCount())
    file->setRef(_index, object);
  else
    setRef(object);
  // Success depends on the info, not on the object: a key without a match stores null and still
  // returns 0.
  if (info) return 0;
  file->_hasCriticalFailure = true;
  return 1;
}

}  // namespace Gap::Core
