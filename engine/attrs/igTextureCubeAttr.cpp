/*
 * Settles how the texture is applied while it has no handle, then leaves the work to
 * igTextureAttr. Until there is a handle, apply moves _applyType towards SPHERE_MAP and calls
 * itself after each step. The settled value stays in the object, so later applies skip those
 * steps.
 */
#include "engine/attrs/igTextureCubeAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

igMetaEnum* igTextureCubeAttr::getApplyTypeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(NOT_SET),
      IG_ENUMERATOR(CUBE_MAP),
      IG_ENUMERATOR(SPHERE_MAP),
  };
  if (!kept) kept = igMetaEnum::create("ApplyType", rows);
  return kept;
}

IG_FIELDS(igTextureCubeAttr) = {
    IG_FIELD(igObjectRefArrayMetaField, _cubeImage),
    IG_FIELD(igEnumMetaField, _applyType).metaEnum(&igTextureCubeAttr::getApplyTypeMetaEnum, NOT_SET),
    IG_FIELD(igIntMetaField, _unused),
};
IG_DEFINE_META(igTextureCubeAttr, igTextureAttr, .fields = &igTextureCubeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureCubeAttr::apply(igVisualContext* context) {
  if (!context) return;
  if (_texId >= 0) {
    igTextureAttr::apply(context);
    return;
  }
  switch (_applyType) {
    case NOT_SET:
      // With cube map support and face 0 set, the type goes NOT_SET, CUBE_MAP, SPHERE_MAP over
      // three nested applies; otherwise it reaches SPHERE_MAP in two.
      _applyType =
          context->getCapability(IG_GFX_CAPABILITY_CUBE_MAP_SUPPORT) != 0 && _cubeImage[0] ? CUBE_MAP : SPHERE_MAP;
      apply(context);
      break;
    case CUBE_MAP:
      _applyType = SPHERE_MAP;
      apply(context);
      break;
    case SPHERE_MAP:
      igTextureAttr::apply(context);
      break;
    default:
      break;
  }
  if (_texId >= 0) igTextureAttr::apply(context);
}

void igTextureCubeAttr::releaseImages(int applyType) {
  if (applyType == CUBE_MAP) {
    // Each element is taken by reference so that the null lands in the array; a copy would leave
    // released pointers behind.
    for (igImage*& face : _cubeImage) {
      igObject::releaseIfSet(face);
      face = nullptr;
    }
  } else if (applyType == SPHERE_MAP) {
    setImage(nullptr, 0);
  }
}

}  // namespace Gap::Attrs
