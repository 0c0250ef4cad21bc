// The platform's texture manager: its assets are igPSPAssetTexture objects,
// whose native data it has nothing to free for yet.
#pragma once

#include "engine/gfx/texture/igTextureManager.h"

namespace Gap::Gfx {

class igPSPTextureManager : public igTextureManager {
  IG_DECLARE_META(igPSPTextureManager)

 public:
  // Nothing to free.
  void releaseAssetData(Core::igAsset* asset) override;
  // igPSPAssetTexture's meta object (registering the class on first use).
  Core::igMetaObject* getAssetMeta() override;
};

static_assert(sizeof(igPSPTextureManager) == sizeof(igTextureManager), "no fields of its own");

}  // namespace Gap::Gfx
