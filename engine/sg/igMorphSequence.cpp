#include "engine/sg/igMorphSequence.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathSetup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_META(igMorphSequenceSource, Core::igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igMorphSequence) = {
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
    IG_FIELD(igEnumMetaField, _interpolationMethod)
        .metaEnum(&Math::getMetaEnum_IG_MATH_INTERPOLATION, Math::IG_MATH_INTERPOLATION_LINEAR),
    IG_FIELD(igIntMetaField, _coefCount),
    IG_FIELD(igObjectRefMetaField, _coefList).constructed(),
    IG_FIELD(igIntMetaField, _keyCount).value(-1),
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igIntMetaField, _lastKey),
    IG_FIELD(igBoolMetaField, _unifTime),
    IG_FIELD(igFloatMetaField, _startTime),
    IG_FIELD(igLongMetaField, _keyFrameTimeOffset),
    IG_FIELD(igUnsignedIntMetaField, _animationDuration),
};
IG_DEFINE_META(igMorphSequence, igMorphSequenceSource, .fields = &igMorphSequence::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igMorphSequence::getCoefficients(int64_t, Core::igFloatList*) {}

IG_FIELDS(igMorphSequenceData) = {
    IG_FIELD(igIntMetaField, _keyCount),
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igObjectRefMetaField, _dataList).constructed(),
    IG_FIELD(igObjectRefMetaField, _interpList).constructed(),
    IG_FIELD(igIntMetaField, _lastKey).value(-1),
    IG_FIELD(igBoolMetaField, _unifTime),
};
IG_DEFINE_META(igMorphSequenceData, Core::igObject, .fields = &igMorphSequenceData::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igMorphSequenceDataList, Core::igObjectList, igMorphSequenceData)

}  // namespace Gap::Sg
