#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

bool igImage::load(const char*) { return false; }

bool igImage::saveByExtension(const char*, const char*) { return false; }

}  // namespace Gap::Gfx
