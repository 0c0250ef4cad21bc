#include "engine/sg/igPlanarShadowShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igStencilAttrs.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igPlanarShadowShader) = {
    IG_FIELD(igObjectRefMetaField, _lights).constructed(),
    IG_FIELD(igObjectRefMetaField, _mvmList).constructed(),
    IG_FIELD(Math::igVec4fMetaField, _shadowPlane).finish(&igGroundPlaneDefault),
    IG_FIELD(Math::igVec4fMetaField, _shadowColor).finish(&Attrs::igOpaqueBlackDefault),
    IG_FIELD(igBoolMetaField, _shadowUseBlend),
    IG_FIELD(igBoolMetaField, _shadowUseStencil),
    IG_FIELD(igObjectRefMetaField, _mats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _geoms).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blendmats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _savedBounds).transient(),
    IG_FIELD(igObjectRefMetaField, _unused).transient(),
    IG_FIELD(igObjectRefMetaField, _shadowColorAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _stencilState).constructed().transient(),
};
IG_DEFINE_META(igPlanarShadowShader, igAttrSet, .fields = &igPlanarShadowShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igPlanarShadowShader::releaseResources() {
  for (igObjectList* list :
       {static_cast<igObjectList*>(_mats), static_cast<igObjectList*>(_geoms), static_cast<igObjectList*>(_blendmats)})
    if (list) list->clear();
  igObject::releaseIfSet(_savedBounds);
  _savedBounds = nullptr;
  igObject::releaseIfSet(_unused);
  _unused = nullptr;
}

void igPlanarShadowShader::drawShadows(igTraversal*) {}

}  // namespace Gap::Sg
