// Enumerations that only the console's rendering context uses, each with its
// reflected form (built on first request and kept for the run).
#pragma once

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Gfx {

enum IG_GFX_TEXTURE_FUNCTION_PSP : int {
  IG_GFX_TEXTURE_FUNCTION_REPLACE_PSP = 0,
  IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP = 1,
  IG_GFX_TEXTURE_FUNCTION_ADD_PSP = 2,
  IG_GFX_TEXTURE_FUNCTION_DECAL_PSP = 3,
  IG_GFX_TEXTURE_FUNCTION_BLEND_PSP = 4,
};

// The first five values are those of IG_GFX_TEXTURE_COORD_SOURCE, under the
// same names; the enumerators live in that enumeration.
enum IG_GFX_TEXTURE_COORD_SOURCE_PSP : int {
  IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP = 5,
};

enum IG_GFX_RENDERLIST_MODE_PSP : int {
  IG_RENDERLIST_MODE_GEOMETRY_PSP = 0,
  IG_RENDERLIST_MODE_COMMAND_PSP = 1,
};

enum IG_GFX_MIPMAP_METHOD_PSP : int {
  IG_GFX_MIPMAP_AUTO_PSP = 0,
  IG_GFX_MIPMAP_CONSTANT_PSP = 1,
  IG_GFX_MIPMAP_SLOPE_PSP = 2,
};

enum IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP : int {
  IG_GFX_CLEARRENDERDESTINATION_ONE_PSP = 0,
  IG_GFX_CLEARRENDERDESTINATION_MULTIPLE_PSP = 1,
};

Core::igMetaEnum* getMetaEnum_IG_GFX_TEXTURE_FUNCTION_PSP();
Core::igMetaEnum* getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_PSP();
Core::igMetaEnum* getMetaEnum_IG_GFX_RENDERLIST_MODE_PSP();
Core::igMetaEnum* getMetaEnum_IG_GFX_MIPMAP_METHOD_PSP();
Core::igMetaEnum* getMetaEnum_IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP();

}  // namespace Gap::Gfx
