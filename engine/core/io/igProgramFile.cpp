#include "engine/core/io/igProgramFile.h"

#include "engine/core/io/igFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

void setupProgramFileFields() {
  igMetaObject* meta = igProgramFile::_Meta;
  // A program file belongs to the running program, not to a data file.
  meta->_persistent = false;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* file = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  file->_metaObject = igFile::getClassMetaStorage();
  file->_construct = false;
  meta->getMetaField(first)->_persistent = false;
  file->_persistent = false;
  static const char* const names[] = {"_fileName", "_file"};
  const int offsets[] = {igOffsetOf(&igProgramFile::_fileName), igOffsetOf(&igProgramFile::_file)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kProgramFileDependencies[] = {&igFile::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igProgramFile, igObject, .fieldSetup = &setupProgramFileFields, .dependencies = kProgramFileDependencies,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
