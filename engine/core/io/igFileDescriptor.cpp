#include "engine/core/io/igFileDescriptor.h"

#include "engine/core/io/igFileContext.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

void setEnum(igMetaField* field, igMetaEnumGetter getter, int value) {
  auto* enumField = static_cast<igEnumMetaField*>(field);
  enumField->_getMetaEnumFunction = getter;
  enumField->setDefault(&value);
}

void setupFileDescriptorFields() {
  igMetaObject* meta = igFileDescriptor::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igStringMetaField>,       &igCreateMetaField<igStringMetaField>,
      &igCreateMetaField<igEnumMetaField>,         &igCreateMetaField<igStringMetaField>,
      &igCreateMetaField<igRawRefMetaField>,       &igCreateMetaField<igRawRefMetaField>,
      &igCreateMetaField<igUnsignedLongMetaField>, &igCreateMetaField<igUnsignedLongMetaField>,
      &igCreateMetaField<igEnumMetaField>,         &igCreateMetaField<igEnumMetaField>,
      &igCreateMetaField<igUnsignedLongMetaField>, &igCreateMetaField<igUnsignedLongMetaField>,
      &igCreateMetaField<igUnsignedLongMetaField>, &igCreateMetaField<igIntMetaField>,
      &igCreateMetaField<igStringMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 15);
  setEnum(meta->getMetaField(first + 2), &igFileDescriptor::getMODEMetaEnum, igFileDescriptor::kRead);
  setEnum(meta->getMetaField(first + 8), &igFileDescriptor::getSTATEMetaEnum, igFileDescriptor::kReady);
  setEnum(meta->getMetaField(first + 9), &igFileDescriptor::getSTATUSMetaEnum, igFileDescriptor::kEmpty);
  static const char* const names[] = {"_filename",   "_qualifiedFilename", "_mode",       "_target",
                                      "_fileHandle", "_buffer",            "_bytesProcessed",
                                      "_fileSize",   "_state",             "_status",     "_size",
                                      "_readOffset", "_writeOffset",       "_priority",   "_errorStatus"};
  using D = igFileDescriptor;
  const int offsets[] = {igOffsetOf(&D::_filename),    igOffsetOf(&D::_qualifiedFilename),
                         igOffsetOf(&D::_mode),        igOffsetOf(&D::_target),
                         igOffsetOf(&D::_fileHandle),  igOffsetOf(&D::_buffer),
                         igOffsetOf(&D::_bytesProcessed), igOffsetOf(&D::_fileSize),
                         igOffsetOf(&D::_state),       igOffsetOf(&D::_status),
                         igOffsetOf(&D::_size),        igOffsetOf(&D::_readOffset),
                         igOffsetOf(&D::_writeOffset), igOffsetOf(&D::_priority),
                         igOffsetOf(&D::_errorStatus)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Made with the class, as the Core keeps meta enums for good.
  igFileDescriptor::getMODEMetaEnum();
  igFileDescriptor::getSTATEMetaEnum();
  igFileDescriptor::getSTATUSMetaEnum();
}

}  // namespace

IG_DEFINE_META(igFileDescriptor, igObject, .fieldSetup = &setupFileDescriptorFields,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igFileDescriptor::getMODEMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    static const char* const names[] = {"kRead", "kWrite"};
    static const int numbers[] = {kRead, kWrite};
    values = igMetaEnum::create("MODE", names, numbers, 2);
  }
  return values;
}

igMetaEnum* igFileDescriptor::getSTATEMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    static const char* const names[] = {"kReady", "kReading", "kStopping", "kClosed", "kError"};
    static const int numbers[] = {kReady, kReading, kStopping, kClosed, kError};
    values = igMetaEnum::create("STATE", names, numbers, 5);
  }
  return values;
}

igMetaEnum* igFileDescriptor::getSTATUSMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    static const char* const names[] = {"kEmpty", "kPartial", "kComplete"};
    static const int numbers[] = {kEmpty, kPartial, kComplete};
    values = igMetaEnum::create("STATUS", names, numbers, 3);
  }
  return values;
}

void igFileDescriptor::userRelease() {
  igFileContext* context = igFileContext::getFileContext();
  if (context && context->isOpen(this)) context->close(this);
  igObject::userRelease();
}

}  // namespace Gap::Core
