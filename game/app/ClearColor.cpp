/*
 * Passes the four components to the visual context as one vector; a call without a context is
 * dropped, not kept for later.
 */
#include "game/app/ClearColor.h"

#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/app/MainWindow.h"

void SetClearColor(float r, float g, float b, float a) {
  if (Gap::Gfx::igVisualContext* context = GetVisualContext()) context->setClearColor(Gap::Math::igVec4f(r, g, b, a));
}
