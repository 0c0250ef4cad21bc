// The texture loader of TGA files.
#pragma once

#include "engine/gfx/texture/igTextureLoader.h"

namespace Gap::Gfx {

class igTextureLoaderTga : public igTextureLoaderImage {
  IG_DECLARE_META(igTextureLoaderTga)

 public:
  // Holds an igTgaLoader made in the pool "Static".
  void userConstruct(bool fresh) override;
};

}  // namespace Gap::Gfx
