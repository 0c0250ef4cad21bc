#include "engine/core/services/igEventTracker.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

// Run-time state (the lock, buffers of the event being recorded) is not
// written with the tracker.
IG_FIELDS(igEventTracker) = {
    IG_FIELD(igIntMetaField, _flags),
    IG_FIELD(igUnsignedIntMetaField, _eventTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _memoryFieldFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _markerTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _notificationTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _notificationCodeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _count),
    IG_FIELD(igIntMetaField, _detachAllocationsCounter).transient(),
    IG_FIELD(igObjectRefMetaField, _names).constructed(),
    IG_FIELD(igObjectRefMetaField, _groups).constructed(),
    IG_FIELD(igObjectRefMetaField, _classNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _memberNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _annotations).constructed(),
    IG_FIELD(igObjectRefMetaField, _sourceFileNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _callStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _locations).constructed(),
    IG_FIELD(igObjectRefMetaField, _eventRecords).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex).constructed(),
    IG_FIELD(igUnsignedIntMetaField, _codeReferenceAddress),
    IG_FIELD(igObjectRefMetaField, _callStackTracer).constructed().transient(),
    IG_FIELD(igIntArrayMetaField, _eventFormatOffsets),
    IG_FIELD(igStringMetaField, _defaultMemoryEventFormat).transient(),
    IG_FIELD(igIntArrayMetaField, _eventTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _markerTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _notificationTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _notificationCodeNameOffsets),
    IG_FIELD(igCharArrayMetaField, _formatBuffer).transient(),
    IG_FIELD(igCharArrayMetaField, _eventTag).transient(),
    IG_FIELD(igIntMetaField, _eventTagOffset).value(-1).transient(),
    IG_FIELD(igCharArrayMetaField, _eventClassName).transient(),
    IG_FIELD(igIntMetaField, _eventClassNameOffset).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _lock).transient(),
    IG_FIELD(igBoolMetaField, _enableLock).value(true).transient(),
    IG_FIELD(igBoolMetaField, _useGlobalLock).transient(),
};

IG_DEFINE_META(igEventTracker, igObject, .fields = &igEventTracker::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
