// The game memory pool into which the engine loads images, vertex data and
// resources. Selectors 1, 2, 4, 8, 16 and 32 name the pools User0 to User5;
// 8 and 16 are remembered without re-binding anything.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igImage.h"

namespace ui {

// The last selector given to SelectAllocPool; 1 at start.
int32_t GetAllocPoolSelector();
// Binds the selector's pool as the resource manager's data and object pools
// and as the "Image" and "Vertex" pools of the current pool context
// (selectors 1, 2, 4 and 32), and remembers the selector in any case.
void SelectAllocPool(int32_t selector);
// A new image in the pool of the current selector; null for a selector
// outside the table.
void CreateImageInSelectedPool(Gap::Core::igSmartPointer<Gap::Gfx::igImage>& out);

}  // namespace ui
