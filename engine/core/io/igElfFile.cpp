#include "engine/core/io/igElfFile.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// Symbols and sections are read from the running program, never from a data file.
void setupElfFileClass() { igElfFile::_Meta->_persistent = false; }

}  // namespace

// The header and the addresses of the tables are opaque blocks.
IG_FIELDS(igElfFile) = {
    IG_FIELD(igStructMetaField, _header).transient(),
    IG_FIELD(igIntMetaField, _sectionHeaderStringTableSize).transient(),
    IG_FIELD(igStructMetaField, _sectionHeaderStringTable).transient(),
    IG_FIELD(igIntMetaField, _sectionHeaderCount).transient(),
    IG_FIELD(igStructMetaField, _sectionHeaders).transient(),
    IG_FIELD(igIntMetaField, _symbolStringTableSize).transient(),
    IG_FIELD(igStructMetaField, _symbolStringTable).transient(),
    IG_FIELD(igIntMetaField, _symbolCount).transient(),
    IG_FIELD(igStructMetaField, _symbols).transient(),
};

IG_DEFINE_META(igElfFile, igProgramFile, .fields = &igElfFile::_fields, .fieldSetup = &setupElfFileClass,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
