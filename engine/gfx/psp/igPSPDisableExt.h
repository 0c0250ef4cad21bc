// The console's disable extension: reads and writes the program-wide
// disable flags by feature index.
#pragma once

#include "engine/gfx/igContextExtensions.h"

namespace Gap::Gfx {

class igPSPVisualContext;

class igPSPDisableExt : public igDisableExt {
  IG_DECLARE_META(igPSPDisableExt)

 public:
  void attach(Core::igContext* context) override;
  void setDisableState(int feature, bool flag) override;
  int getDisableState(int feature) override;

  // Reflected field: the context that created the extension (not counted).
  igPSPVisualContext* _context;
};

}  // namespace Gap::Gfx
