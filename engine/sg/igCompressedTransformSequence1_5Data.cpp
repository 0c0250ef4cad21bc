/*
 * Describes a quantised key set to the reflection system, so that its fields can be stored and
 * read back by name. Translation, rotation and scale each pair a code list with a base and a
 * range; the time list has neither. No code here interprets the values.
 */
#include "engine/sg/igCompressedTransformSequence1_5Data.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igCompressedTransformSequence1_5Data) = {
    IG_FIELD(igObjectRefMetaField, _compressedTranslationList),
    IG_FIELD(igObjectRefMetaField, _compressedQuatList),
    IG_FIELD(igObjectRefMetaField, _compressedScaleList),
    IG_FIELD(igObjectRefMetaField, _compressedTimeList),
    IG_FIELD(igFloatMetaField, _translationBase),
    IG_FIELD(igFloatMetaField, _translationRange),
    IG_FIELD(igFloatMetaField, _quatBase),
    IG_FIELD(igFloatMetaField, _quatRange),
    IG_FIELD(igFloatMetaField, _scaleBase),
    IG_FIELD(igFloatMetaField, _scaleRange),
};
IG_DEFINE_META(igCompressedTransformSequence1_5Data, igObject, .fields = &igCompressedTransformSequence1_5Data::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
