// A multi-pass shader whose passes are texture stages; the platform's
// optimised attribute lists are made at run time.
#pragma once

#include <cstdint>

#include "engine/sg/igShader.h"

namespace Gap::Sg {

class igMultiTextureShader : public igShader {
  IG_DECLARE_META(igMultiTextureShader)

 public:
  // A shader read from a file starts unoptimised with one texture stage and
  // no passes.
  void userPostRead() override;
  // The same, and the platform lists are emptied (each list released).
  void releaseResources() override;

  // Splits the stage lists of `_attrLists` into passes of at most
  // `_numTextureStages` units each into `_platformAttrLists` and marks the
  // shader optimised. A stage list with fewer than four attributes or
  // without its texture function first is no stage and is left out.
  void buildPasses();

  // Reflected fields, after igShader's; all run-time.
  uint16_t _numTextureStages;
  uint16_t _numTotalPasses;
  bool _isOptimized;
  Attrs::igAttrListList* _platformAttrLists;  // made with the owner
};

}  // namespace Gap::Sg
