// The console's context extensions, created in place of their generic
// classes.
#pragma once

#include "engine/gfx/psp/igPSPBlendEquationExt.h"
#include "engine/gfx/psp/igPSPDecalExt.h"
#include "engine/gfx/psp/igPSPDisableExt.h"
#include "engine/gfx/psp/igPSPMultiTextureExt.h"
