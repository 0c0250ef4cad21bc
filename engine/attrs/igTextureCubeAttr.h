// A cube texture: six face images and how it is applied. This platform has
// no cube maps: the first apply settles on a sphere map made from the
// level-0 image and its mip levels; the faces are never loaded.
#pragma once

#include "engine/attrs/igTextureAttr.h"

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Attrs {

class igTextureCubeAttr : public igTextureAttr {
  IG_DECLARE_META(igTextureCubeAttr)

 public:
  enum ApplyType : int {
    NOT_SET = 0,
    CUBE_MAP = 1,
    SPHERE_MAP = 2,
  };
  static Core::igMetaEnum* getApplyTypeMetaEnum();

  // Without a handle, settles the apply type (NOT_SET: CUBE_MAP when the
  // context supports cube maps and face 0 is set, else SPHERE_MAP; CUBE_MAP:
  // SPHERE_MAP) and applies itself again; SPHERE_MAP applies the texture.
  // Once the texture has a handle, its parameters are sent once more.
  void apply(Gfx::igVisualContext* context) override;

  // CUBE_MAP drops the six faces, SPHERE_MAP the level-0 image; any other
  // value nothing.
  void releaseImages(int applyType);

  Gfx::igImage* _cubeImage[6];
  ApplyType _applyType;
  int _unused;
};

}  // namespace Gap::Attrs
