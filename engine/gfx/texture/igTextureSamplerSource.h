// A named record of a texture unit and a sampler number.
#pragma once

#include <cstdint>

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igTextureSamplerSource : public Core::igNamedObject {
  IG_DECLARE_META(igTextureSamplerSource)

 public:
  // Reflected fields, after igNamedObject's, in registration order.
  uint32_t _textureUnit = 0;
  uint32_t _samplerNumber = 0;
  uint32_t _reserved = 0;
};

static_assert(sizeof(igTextureSamplerSource) == 24, "igNamedObject and three words");

// An object list of sampler sources, each counted.
class igTextureSamplerSourceList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igTextureSamplerSourceList)
};

}  // namespace Gap::Gfx
