// The asset manager of textures, bound to the rendering context it serves.
// Abstract: creating it yields the platform's igPSPTextureManager.
#pragma once

#include "engine/core/io/igAssetManager.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

class igVisualContext;

class igTextureManager : public Core::igAssetManager {
  IG_DECLARE_META(igTextureManager)

 public:
  // The asset manager's initialisation, then binds to the default rendering
  // context (null when there is none). Answers 1.
  int initialize() override;
  // The asset manager's shutdown, then unbinds from the context. Answers 1.
  int shutdown() override;
  // The catch-all placeholder needs no data of its own here.
  void preparePlaceholder(Core::igAsset* asset) override;

  // The texture manager as the rendering context makes it from the section
  // "GFX" of the registry: null while "enableTextureManager" is false
  // (default). Otherwise a manager made in the pool with a FIFO pager, its
  // logical-name table sized by "textureExpectedLogicalNameCount" (5000), its
  // file table, pools and lists by "textureExpectedAssetCount" (1000), its
  // unloads per update by "textureUnloadPerUpdateCount" (10), initialised,
  // with the loaders of "tga" and "png" files registered ("txb" files have
  // no loader). None of the keys is added to the registry.
  static igTextureManager* createFromSettings(Core::igMemoryPool* pool);

  // Reflected field, after igAssetManager's. Not counted.
  igVisualContext* _visualContext = nullptr;

 protected:
  igTextureManager() = default;
};

static_assert(sizeof(igTextureManager) == 72, "igAssetManager and the context");

}  // namespace Gap::Gfx
