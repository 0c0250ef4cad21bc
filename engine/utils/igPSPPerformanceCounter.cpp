/*
 * Publishes three flags as reflected bool fields; none of them gives a .value() of its own, and no
 * function here reads or sets them.
 */
#include "engine/utils/igPSPPerformanceCounter.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igPSPPerformanceCounter) = {
    IG_FIELD(igBoolMetaField, _bGlobalProfiler),
    IG_FIELD(igBoolMetaField, _running),
    IG_FIELD(igBoolMetaField, _init),
};
IG_DEFINE_META(igPSPPerformanceCounter, igObject, .fields = &igPSPPerformanceCounter::_fields)

}  // namespace Gap::Utils
