#include "engine/sg/igBillboardProcessor.h"

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* getBillboardModeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(ABOUT_UP),
      IG_ENUMERATOR(ABOUT_AXIS),
      IG_ENUMERATOR(ABOUT_POINT_WORLD_UP),
      IG_ENUMERATOR(ABOUT_POINT_EYE_UP),
  };
  if (!kept) kept = igMetaEnum::create("BillboardMode", rows);
  return kept;
}

IG_FIELDS(igBillboardProcessor) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getBillboardModeMetaEnum, ABOUT_POINT_EYE_UP),
    IG_FIELD(Math::igVec3fMetaField, _axis).finish(&igYAxisDefault),
    IG_FIELD(Math::igVec3fMetaField, _origin),
    IG_FIELD(igObjectRefMetaField, _modelViewMatrix),
};
IG_DEFINE_META(igBillboardProcessor, igShaderProcessor, .fields = &igBillboardProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

bool igBillboardProcessor::configure(igSimpleShader*) { return true; }

}  // namespace Gap::Sg
