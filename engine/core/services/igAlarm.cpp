/*
 * Registers igAlarm as an abstract, run-time-only class with three plain fields. Its field setup
 * names igSoftwareAlarm as the class to create instead, and it writes through igAlarm::_Meta,
 * which must exist by then.
 */
#include "engine/core/services/igAlarm.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igSoftwareAlarm.h"

namespace Gap::Core {

namespace {

void setupAlarmClass() { igAlarm::_Meta->_abstractProxy = &igProxyTo<igSoftwareAlarm>; }

}  // namespace

IG_FIELDS(igAlarm) = {
    IG_FIELD(igUnsignedLongMetaField, _seconds),
    IG_FIELD(igRawRefMetaField, _function),
    IG_FIELD(igRawRefMetaField, _arg),
};

IG_DEFINE_META(igAlarm, igObject, .abstract = true, .runTimeOnly = true, .fields = &igAlarm::_fields,
               .fieldSetup = &setupAlarmClass, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
