/*
 * Builds the reflected descriptions of the console's enumerations. Each function holds a static
 * row table and passes it with the enumeration's name to igMetaEnum::create on the first call;
 * later calls return the same pointer. A new enumerator needs a row here as well as its
 * declaration, or reflection will not list it.
 */
#include "engine/gfx/psp/igPSPContextEnums.h"

#include "engine/core/object/igMetaEnum.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

Core::igMetaEnum* getMetaEnum_IG_GFX_TEXTURE_FUNCTION_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_GFX_TEXTURE_FUNCTION_REPLACE_PSP), IG_ENUMERATOR(IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP),
      IG_ENUMERATOR(IG_GFX_TEXTURE_FUNCTION_ADD_PSP),     IG_ENUMERATOR(IG_GFX_TEXTURE_FUNCTION_DECAL_PSP),
      IG_ENUMERATOR(IG_GFX_TEXTURE_FUNCTION_BLEND_PSP),
  };
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static Core::igMetaEnum* const kept = Core::igMetaEnum::create("IG_GFX_TEXTURE_FUNCTION_PSP", rows);
  return kept;
}

// The rows mix two enumerations: the first five enumerators come from igGfxEnums.h, and only the
// last, value 5, is declared for the console.
Core::igMetaEnum* getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX),
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION),
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP),
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL),
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC),
      IG_ENUMERATOR(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP),
  };
  static Core::igMetaEnum* const kept = Core::igMetaEnum::create("IG_GFX_TEXTURE_COORD_SOURCE_PSP", rows);
  return kept;
}

// The enumerators start with IG_RENDERLIST_MODE, without the GFX of the enumeration's own name, so
// one prefix cannot be derived from the other.
Core::igMetaEnum* getMetaEnum_IG_GFX_RENDERLIST_MODE_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_RENDERLIST_MODE_GEOMETRY_PSP),
      IG_ENUMERATOR(IG_RENDERLIST_MODE_COMMAND_PSP),
  };
  static Core::igMetaEnum* const kept = Core::igMetaEnum::create("IG_GFX_RENDERLIST_MODE_PSP", rows);
  return kept;
}

Core::igMetaEnum* getMetaEnum_IG_GFX_MIPMAP_METHOD_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_GFX_MIPMAP_AUTO_PSP),
      IG_ENUMERATOR(IG_GFX_MIPMAP_CONSTANT_PSP),
      IG_ENUMERATOR(IG_GFX_MIPMAP_SLOPE_PSP),
  };
  static Core::igMetaEnum* const kept = Core::igMetaEnum::create("IG_GFX_MIPMAP_METHOD_PSP", rows);
  return kept;
}

Core::igMetaEnum* getMetaEnum_IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_GFX_CLEARRENDERDESTINATION_ONE_PSP),
      IG_ENUMERATOR(IG_GFX_CLEARRENDERDESTINATION_MULTIPLE_PSP),
  };
  static Core::igMetaEnum* const kept = Core::igMetaEnum::create("IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP", rows);
  return kept;
}

}  // namespace Gap::Gfx
