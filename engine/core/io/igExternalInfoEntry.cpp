#include "engine/core/io/igExternalInfoEntry.h"

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

void setupExternalInfoEntryFields() {
  igMetaObject* meta = igExternalInfoEntry::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igIntMetaField>,
                                                &igCreateMetaField<igStringMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 3);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 1))->setDefault(-1);
  static const char* const names[] = {"_key", "_directoryIndex", "_infoName"};
  const int offsets[] = {igOffsetOf(&igExternalInfoEntry::_key), igOffsetOf(&igExternalInfoEntry::_directoryIndex),
                         igOffsetOf(&igExternalInfoEntry::_infoName)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igExternalInfoEntry, igDirEntry, .fieldSetup = &setupExternalInfoEntryFields,
               .libraryGuard = &igCoreLibraryGuard)

int igExternalInfoEntry::allocateRef(igIGBFile* file) {
  // The directory index comes from the file: only a listed directory counts.
  igDirectoryList* externals = file->_externalDirectoryList;
  igDirectory* external = nullptr;
  if (externals && _directoryIndex >= 0 && _directoryIndex < externals->getCount())
    external = static_cast<igDirectory*>(externals->get(_directoryIndex));
  igInfo* info = external ? external->getInfo(_infoName.getString()) : nullptr;
  igObject* object = info ? info->findReference(_key.getString()) : nullptr;
  if (_index >= 0 && _index < file->getEntryCount())
    file->setRef(_index, object);
  else
    setRef(object);
  if (info) return 0;
  file->_hasCriticalFailure = true;
  return 1;
}

}  // namespace Gap::Core
