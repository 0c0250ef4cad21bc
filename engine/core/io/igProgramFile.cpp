#include "engine/core/io/igProgramFile.h"

#include "engine/core/io/igFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// A program file belongs to the running program, not to a data file.
void setupProgramFileClass() { igProgramFile::_Meta->_persistent = false; }

}  // namespace

IG_FIELDS(igProgramFile) = {
    IG_FIELD(igStringMetaField, _fileName).transient(),
    IG_FIELD(igObjectRefMetaField, _file).transient(),
};

IG_DEFINE_META(igProgramFile, igObject, .fields = &igProgramFile::_fields, .fieldSetup = &setupProgramFileClass,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
