#include "engine/gfx/image/igPngCallbacks.h"

#include "engine/core/object/igObject.h"

namespace Gap::Gfx {

namespace {
// The object of the current read or write; one at a time, on the main thread.
Core::igObject* pngMemoryOwner = nullptr;
}  // namespace

void igPngSetMemoryOwner(Core::igObject* owner) { pngMemoryOwner = owner; }

png_voidp igPngAllocate(png_structp, png_alloc_size_t size) {
  if (!pngMemoryOwner || size == 0) return nullptr;
  return pngMemoryOwner->poolMalloc(static_cast<unsigned int>(size));
}

void igPngFree(png_structp, png_voidp block) {
  if (block && pngMemoryOwner) pngMemoryOwner->poolFree(block);
}

void igPngJumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void igPngIgnoreWarning(png_structp, png_const_charp) {}

}  // namespace Gap::Gfx
