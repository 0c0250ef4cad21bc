// The console rendering context behind a context, for the attributes that
// reach operations only the console context has.
#pragma once

#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Attrs {

// Answers `context` as the console context; null for null or another kind.
// An unregistered console class has no instances, and asking for its meta
// object would register it, so the stored meta object is tested.
inline Gfx::igPSPVisualContext* igConsoleContextOf(Gfx::igVisualContext* context) {
  if (!context || !Gfx::igPSPVisualContext::_Meta || !context->isOfType(Gfx::igPSPVisualContext::_Meta)) return nullptr;
  return static_cast<Gfx::igPSPVisualContext*>(context);
}

}  // namespace Gap::Attrs
