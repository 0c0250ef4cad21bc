// Sprite arrays: sprites expanded into vertex arrays when drawn. Abstract;
// the console's class (igPSPSpriteArray2) stands in. Fields and operations
// arrive with the geometry.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igSpriteArray2 : public Core::igNamedObject {
  IG_DECLARE_META(igSpriteArray2)
};

class igSpriteArray2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSpriteArray2List)
};

}  // namespace Gap::Gfx
