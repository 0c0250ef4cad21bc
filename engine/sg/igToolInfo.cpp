/*
 * Registers two classes that only hold data: an info with a list of graph paths, and a helper that
 * pairs such an info with a wrap mode.
 */
#include "engine/sg/igToolInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igToolInfo) = {
    IG_FIELD(igObjectRefMetaField, _objects).constructed(),
};
IG_DEFINE_META(igToolInfo, igInfo, .fields = &igToolInfo::_fields, .libraryGuard = &igSgLibraryGuard)

igMetaEnum* igToolInfoSplineHelper::getWRAP_BEHAVOIRMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {IG_ENUMERATOR(CLAMP), IG_ENUMERATOR(WRAP)};
  // Created on the first call and kept, so later calls answer the same object; the field table
  // below names this function instead of a finished enum.
  if (!kept) kept = igMetaEnum::create("WRAP_BEHAVOIR", rows);
  return kept;
}

IG_FIELDS(igToolInfoSplineHelper) = {
    IG_FIELD(igObjectRefMetaField, _source).constructed(),
    IG_FIELD(igEnumMetaField, _wrapBehavoir).metaEnum(&igToolInfoSplineHelper::getWRAP_BEHAVOIRMetaEnum, CLAMP),
};
IG_DEFINE_META(igToolInfoSplineHelper, igObject, .fields = &igToolInfoSplineHelper::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
