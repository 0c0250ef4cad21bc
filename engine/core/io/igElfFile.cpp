#include "engine/core/io/igElfFile.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStructMetaField.h"

namespace Gap::Core {

namespace {

void setupElfFileFields() {
  using Struct = igStructMetaField;
  using Int = igIntMetaField;
  igMetaObject* meta = igElfFile::_Meta;
  meta->_persistent = false;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<Struct>, &igCreateMetaField<Int>,    &igCreateMetaField<Struct>,
      &igCreateMetaField<Int>,    &igCreateMetaField<Struct>, &igCreateMetaField<Int>,
      &igCreateMetaField<Struct>, &igCreateMetaField<Int>,    &igCreateMetaField<Struct>};
  meta->instantiateAndAppendMetaFields(creators, 9);
  for (int i = 0; i < 9; ++i) {
    igMetaField* field = meta->getMetaField(first + i);
    field->_persistent = false;
    // Even fields are the header and the addresses of the tables.
    if (i % 2 == 0) static_cast<Struct*>(field)->_size = i == 0 ? igElfFile::kHeaderSize : 4;
  }
  static const char* const names[] = {
      "_header",         "_sectionHeaderStringTableSize", "_sectionHeaderStringTable", "_sectionHeaderCount",
      "_sectionHeaders", "_symbolStringTableSize",        "_symbolStringTable",        "_symbolCount",
      "_symbols"};
  using E = igElfFile;
  const int offsets[] = {igOffsetOf(&E::_header),
                         igOffsetOf(&E::_sectionHeaderStringTableSize),
                         igOffsetOf(&E::_sectionHeaderStringTable),
                         igOffsetOf(&E::_sectionHeaderCount),
                         igOffsetOf(&E::_sectionHeaders),
                         igOffsetOf(&E::_symbolStringTableSize),
                         igOffsetOf(&E::_symbolStringTable),
                         igOffsetOf(&E::_symbolCount),
                         igOffsetOf(&E::_symbols)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igElfFile, igProgramFile, .fieldSetup = &setupElfFileFields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
