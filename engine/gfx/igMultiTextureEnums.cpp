#include "engine/gfx/igMultiTextureEnums.h"

#include "engine/core/object/igMetaEnum.h"

namespace Gap::Gfx {

Core::igMetaEnum* getMetaEnum_TEXTURE_FUNCTION_TYPE() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_TYPE_COLOR),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_TYPE_ALPHA),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA),
  };
  // Kept for the run; a failed creation is tried again on the next request.
  static Core::igMetaEnum* kept = nullptr;
  if (!kept) kept = Core::igMetaEnum::create("TEXTURE_FUNCTION_TYPE", rows);
  return kept;
}

Core::igMetaEnum* getMetaEnum_TEXTURE_STAGE_TYPE() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MULTITEXTURE_STAGE_DISABLE),
      IG_ENUMERATOR(IG_MULTITEXTURE_STAGE_COMBINE1),
      IG_ENUMERATOR(IG_MULTITEXTURE_STAGE_COMBINE2),
  };
  // Kept for the run; a failed creation is tried again on the next request.
  static Core::igMetaEnum* kept = nullptr;
  if (!kept) kept = Core::igMetaEnum::create("TEXTURE_STAGE_TYPE", rows);
  return kept;
}

Core::igMetaEnum* getMetaEnum_TEXTURE_ARGUMENT() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT),
      IG_ENUMERATOR(IG_MULTITEXTURE_ARGUMENT_DIFFUSE),
      IG_ENUMERATOR(IG_MULTITEXTURE_ARGUMENT_SPECULAR),
      IG_ENUMERATOR(IG_MULTITEXTURE_ARGUMENT_TEXTURE),
  };
  // Kept for the run; a failed creation is tried again on the next request.
  static Core::igMetaEnum* kept = nullptr;
  if (!kept) kept = Core::igMetaEnum::create("TEXTURE_ARGUMENT", rows);
  return kept;
}

Core::igMetaEnum* getMetaEnum_TEXTURE_FUNCTION_PSP() {
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_REPLACE),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_ADD),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_SUBTRACT),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_DESTINATION_MINUS_SOURCE),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA_ADD_COLOR),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA_SUBTRACT),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA_DESTINATION_MINUS_SOURCE),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_DESTINATION_ALPHA),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_DESTINATION_ALPHA_ADD_COLOR),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_DESTINATION_ALPHA_SUBTRACT),
      IG_ENUMERATOR(IG_MULTITEXTURE_FUNCTION_MODULATE_DESTINATION_ALPHA_DESTINATION_MINUS_SOURCE),
  };
  // Kept for the run; a failed creation is tried again on the next request.
  static Core::igMetaEnum* kept = nullptr;
  if (!kept) kept = Core::igMetaEnum::create("TEXTURE_FUNCTION_PSP", rows);
  return kept;
}

}  // namespace Gap::Gfx
