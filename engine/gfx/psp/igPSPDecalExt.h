// The console's decal extension: a decal offset becomes the context's
// polygon offset.
#pragma once

#include "engine/gfx/igContextExtensions.h"

namespace Gap::Gfx {

class igPSPVisualContext;

class igPSPDecalExt : public igDecalExt {
  IG_DECLARE_META(igPSPDecalExt)

 public:
  void attach(Core::igContext* context) override;
  // Stores the offset; the context's polygon offset becomes offset x
  // `_offsetUnits`, an unsigned 32-bit product converted to float. Without a
  // context only the offset is stored.
  void setDecalOffset(unsigned int offset) override;

  // Reflected fields, in registration order.
  igPSPVisualContext* _context;  // not counted
  unsigned int _offsetUnits;     // depth offset of one decal unit
};

}  // namespace Gap::Gfx
