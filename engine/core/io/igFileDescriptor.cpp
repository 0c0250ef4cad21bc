/*
 * Describes a file request to the reflection system and closes its file when the last reference
 * goes. The field table refers to the three enumeration getters by address, and the class's field
 * setup calls the same getters, so whichever call comes first builds an enumeration and later ones
 * share it. The request does no input or output itself; on release it goes through the file
 * context.
 */
#include "engine/core/io/igFileDescriptor.h"

#include "engine/core/io/igFileContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// Made with the class, as the Core keeps meta enums for good.
void makeFileDescriptorEnums() {
  // Called only for their effect: the returned pointers can be dropped because each getter keeps
  // its own in a static.
  igFileDescriptor::getMODEMetaEnum();
  igFileDescriptor::getSTATEMetaEnum();
  igFileDescriptor::getSTATUSMetaEnum();
}

}  // namespace

// The enumeration defaults here repeat the member initializers of the class (kRead, kReady,
// kEmpty), so a change to one has to be made to the other.
IG_FIELDS(igFileDescriptor) = {
    IG_FIELD(igStringMetaField, _filename),
    IG_FIELD(igStringMetaField, _qualifiedFilename),
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&igFileDescriptor::getMODEMetaEnum, igFileDescriptor::kRead),
    IG_FIELD(igStringMetaField, _target),
    IG_FIELD(igRawRefMetaField, _fileHandle),
    IG_FIELD(igRawRefMetaField, _buffer),
    IG_FIELD(igUnsignedLongMetaField, _bytesProcessed),
    IG_FIELD(igUnsignedLongMetaField, _fileSize),
    IG_FIELD(igEnumMetaField, _state).metaEnum(&igFileDescriptor::getSTATEMetaEnum, igFileDescriptor::kReady),
    IG_FIELD(igEnumMetaField, _status).metaEnum(&igFileDescriptor::getSTATUSMetaEnum, igFileDescriptor::kEmpty),
    IG_FIELD(igUnsignedLongMetaField, _size),
    IG_FIELD(igUnsignedLongMetaField, _readOffset),
    IG_FIELD(igUnsignedLongMetaField, _writeOffset),
    IG_FIELD(igIntMetaField, _priority),
    IG_FIELD(igStringMetaField, _errorStatus),
};

IG_DEFINE_META(igFileDescriptor, igObject, .runTimeOnly = true, .fields = &igFileDescriptor::_fields,
               .fieldSetup = &makeFileDescriptorEnums, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igFileDescriptor::getMODEMetaEnum() {
  static igMetaEnum* values = nullptr;
  // Built on the first call only. A null result from create is not remembered as done, so the next
  // call tries again; the other two getters work the same way.
  if (!values) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kRead),
        IG_ENUMERATOR(kWrite),
    };
    values = igMetaEnum::create("MODE", rows);
  }
  return values;
}

igMetaEnum* igFileDescriptor::getSTATEMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kReady),  IG_ENUMERATOR(kReading), IG_ENUMERATOR(kStopping),
        IG_ENUMERATOR(kClosed), IG_ENUMERATOR(kError),
    };
    values = igMetaEnum::create("STATE", rows);
  }
  return values;
}

igMetaEnum* igFileDescriptor::getSTATUSMetaEnum() {
  static igMetaEnum* values = nullptr;
  if (!values) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kEmpty),
        IG_ENUMERATOR(kPartial),
        IG_ENUMERATOR(kComplete),
    };
    values = igMetaEnum::create("STATUS", rows);
  }
  return values;
}

void igFileDescriptor::userRelease() {
  igFileContext* context = igFileContext::getFileContext();
  // Closing comes before the base release because the context still needs the descriptor. Without
  // a context, or without a valid handle, there is nothing to close.
  if (context && context->isOpen(this)) context->close(this);
  igObject::userRelease();
}

}  // namespace Gap::Core
