#include "engine/core/io/igExternalIndexedEntry.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupExternalIndexedEntryFields() {
  igMetaObject* meta = igExternalIndexedEntry::_Meta;
  const int first = meta->getMetaFieldCount();
  using Int = igIntMetaField;
  using Ref = igObjectRefMetaField;
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<Int>, &igCreateMetaField<Int>,
                                                &igCreateMetaField<Ref>, &igCreateMetaField<Int>,
                                                &igCreateMetaField<Ref>, &igCreateMetaField<Int>};
  meta->instantiateAndAppendMetaFields(creators, 6);
  for (int type : {first + 2, first + 4}) {
    auto* field = static_cast<Ref*>(meta->getMetaField(type));
    field->_metaObject = igMetaObject::getClassMetaStorage();
    field->_persistent = false;
  }
  static_cast<Int*>(meta->getMetaField(first + 3))->setDefault(-1);
  static_cast<Int*>(meta->getMetaField(first + 5))->setDefault(-1);
  static const char* const names[] = {"_directoryIndex", "_entryIndex", "_entryType",
                                      "_entryTypeIndex",  "_objectType", "_objectTypeIndex"};
  using E = igExternalIndexedEntry;
  const int offsets[] = {igOffsetOf(&E::_directoryIndex), igOffsetOf(&E::_entryIndex),
                         igOffsetOf(&E::_entryType),      igOffsetOf(&E::_entryTypeIndex),
                         igOffsetOf(&E::_objectType),     igOffsetOf(&E::_objectTypeIndex)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igExternalIndexedEntry, igDirEntry, .fieldSetup = &setupExternalIndexedEntryFields,
               .libraryGuard = &igCoreLibraryGuard)

void igExternalIndexedEntry::prepareRead(igIGBFile* file) {
  // Both indices come from the file.
  igDirectoryList* externals = file->_externalDirectoryList;
  igDirectory* external = nullptr;
  if (externals && _directoryIndex >= 0 && _directoryIndex < externals->getCount())
    external = static_cast<igDirectory*>(externals->get(_directoryIndex));
  const bool inside = external && _entryIndex >= 0 && _entryIndex < external->getEntryCount();
  setRef(inside ? external->getRef(_entryIndex) : nullptr);
  if (_index >= 0 && _index < file->getEntryCount()) file->setRef(_index, _ref);
}

}  // namespace Gap::Core
