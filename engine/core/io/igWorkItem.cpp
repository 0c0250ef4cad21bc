/*
 * Registers the reflected fields of a work item and gives access to the first request in its
 * descriptor list, which is constructed together with the item.
 */
#include "engine/core/io/igWorkItem.h"

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igWorkItem) = {
    IG_FIELD(igRawRefMetaField, _buffer),
    IG_FIELD(igUnsignedIntMetaField, _size),
    IG_FIELD(igUnsignedLongMetaField, _readOffset),
    IG_FIELD(igObjectRefMetaField, _schedulerFileDescriptors).constructed(),
    IG_FIELD(igObjectRefMetaField, _archiveFileDescriptor),
};

IG_DEFINE_META(igWorkItem, igObject, .runTimeOnly = true, .fields = &igWorkItem::_fields,
               .libraryGuard = &igCoreLibraryGuard)

igFileDescriptor* igWorkItem::getDescriptor() const {
  // A missing list and an empty one both give null, so callers must test the result.
  if (!_schedulerFileDescriptors || _schedulerFileDescriptors->getCount() == 0) return nullptr;
  return _schedulerFileDescriptors->getDescriptor(0);
}

}  // namespace Gap::Core
