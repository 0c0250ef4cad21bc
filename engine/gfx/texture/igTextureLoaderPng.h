// The texture loader of PNG files.
#pragma once

#include "engine/gfx/texture/igTextureLoader.h"

namespace Gap::Gfx {

class igTextureLoaderPng : public igTextureLoaderImage {
  IG_DECLARE_META(igTextureLoaderPng)

 public:
  // Holds an igPngLoader made in the pool "Static".
  void userConstruct(bool fresh) override;
};

}  // namespace Gap::Gfx
