/*
 * Describes a bounds-making class to the object system: the meta enum for its volume kinds, the
 * reflected fields with their defaults, and the definition that places it under igObject. The
 * volume field's row leads back to the enum function, which builds its meta enum on demand.
 */
#include "engine/sg/igBoundingBoxesMaker.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igStringObj.h"
#include "engine/math/igAABox.h"
#include "engine/math/igSphere.h"
#include "engine/sg/igActorInfo.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igBoundingBoxesMaker::getVOLUME_TYPEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(VOLUME_TYPE_AABOX),
      IG_ENUMERATOR(VOLUME_TYPE_SPHERE),
      IG_ENUMERATOR(VOLUME_TYPE_BOX),
  };
  // The first call creates the meta enum and the static pointer keeps it, so later calls return
  // the same object.
  if (!kept) kept = igMetaEnum::create("VOLUME_TYPE", rows);
  return kept;
}

// Rows marked constructed get their object made with the owner; the other references have none
// made for them.
IG_FIELDS(igBoundingBoxesMaker) = {
    IG_FIELD(igLongMetaField, _time).value(-1),
    IG_FIELD(igBoolMetaField, _useWholeAnimation).value(true),
    IG_FIELD(igBoolMetaField, _setBoundingBoxes).value(true),
    IG_FIELD(igObjectRefMetaField, _skinnedAABox).constructed(),
    IG_FIELD(igObjectRefMetaField, _skinnedSphere).constructed(),
    IG_FIELD(igObjectRefMetaField, _skinnedBox).constructed(),
    IG_FIELD(igObjectRefMetaField, _bboxList),
    IG_FIELD(igBoolMetaField, _preserveActorBoxes).value(true),
    IG_FIELD(igObjectRefMetaField, _exclusionList),
    IG_FIELD(igObjectRefMetaField, _metaObjectList),
    IG_FIELD(igObjectRefMetaField, _actorInfoList),
    IG_FIELD(igEnumMetaField, _volumeType).metaEnum(&igBoundingBoxesMaker::getVOLUME_TYPEMetaEnum, VOLUME_TYPE_AABOX),
    IG_FIELD(igBoolMetaField, _storeUntransformedBound),
};
IG_DEFINE_META(igBoundingBoxesMaker, igObject, .fields = &igBoundingBoxesMaker::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
