// The platform's asset texture: the class of the assets the PSP texture
// manager creates.
#pragma once

#include "engine/gfx/texture/igAssetTexture.h"

namespace Gap::Gfx {

class igPSPAssetTexture : public igAssetTexture {
  IG_DECLARE_META(igPSPAssetTexture)
};

static_assert(sizeof(igPSPAssetTexture) == sizeof(igAssetTexture), "no fields of its own");

}  // namespace Gap::Gfx
