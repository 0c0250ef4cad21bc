/*
 * Registers three axis selectors and three tangent flags as reflected fields, and implements
 * accessors that move each group of three together. The setters store what they are given, with no
 * cross-checks between the values.
 */
#include "engine/attrs/igASPNormalMapConfigAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// The default axes are the identity mapping: R to positive X, G to positive Y and B to positive Z.
IG_FIELDS(igASPNormalMapConfigAttr) = {
    IG_FIELD(igEnumMetaField, _localBaseAxisR)
        .metaEnum(&getMetaEnum_IG_GFX_NORMALMAP_BASE_AXIS_ASP, IG_GFX_NORMALMAP_BASE_AXIS_POS_X),
    IG_FIELD(igEnumMetaField, _localBaseAxisG)
        .metaEnum(&getMetaEnum_IG_GFX_NORMALMAP_BASE_AXIS_ASP, IG_GFX_NORMALMAP_BASE_AXIS_POS_Y),
    IG_FIELD(igEnumMetaField, _localBaseAxisB)
        .metaEnum(&getMetaEnum_IG_GFX_NORMALMAP_BASE_AXIS_ASP, IG_GFX_NORMALMAP_BASE_AXIS_POS_Z),
    IG_FIELD(igBoolMetaField, _tangentSwapComponent),
    IG_FIELD(igBoolMetaField, _tangentFlipTangent),
    IG_FIELD(igBoolMetaField, _tangentFlipBinormal),
};
IG_DEFINE_META(igASPNormalMapConfigAttr, igVisualAttribute, .fields = &igASPNormalMapConfigAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPNormalMapConfigAttr::apply(igVisualContext*) {}

void igASPNormalMapConfigAttr::capture(igVisualContext*) {}

// Nothing rejects a repeated axis: passing POS_X for both r and g stores it twice.
void igASPNormalMapConfigAttr::setLocalBaseAxes(IG_GFX_NORMALMAP_BASE_AXIS_ASP r, IG_GFX_NORMALMAP_BASE_AXIS_ASP g,
                                                IG_GFX_NORMALMAP_BASE_AXIS_ASP b) {
  _localBaseAxisR = r;
  _localBaseAxisG = g;
  _localBaseAxisB = b;
}

// Writes all three out-parameters, in the same R, G, B order that the setter takes.
void igASPNormalMapConfigAttr::getLocalBaseAxes(IG_GFX_NORMALMAP_BASE_AXIS_ASP& r, IG_GFX_NORMALMAP_BASE_AXIS_ASP& g,
                                                IG_GFX_NORMALMAP_BASE_AXIS_ASP& b) {
  r = _localBaseAxisR;
  g = _localBaseAxisG;
  b = _localBaseAxisB;
}

// Replaces all three flags at once; to change one, read the others first with getTangentFlags and
// pass them back.
void igASPNormalMapConfigAttr::setTangentFlags(bool swapComponent, bool flipTangent, bool flipBinormal) {
  _tangentSwapComponent = swapComponent;
  _tangentFlipTangent = flipTangent;
  _tangentFlipBinormal = flipBinormal;
}

void igASPNormalMapConfigAttr::getTangentFlags(bool& swapComponent, bool& flipTangent, bool& flipBinormal) {
  swapComponent = _tangentSwapComponent;
  flipTangent = _tangentFlipTangent;
  flipBinormal = _tangentFlipBinormal;
}

}  // namespace Gap::Attrs
