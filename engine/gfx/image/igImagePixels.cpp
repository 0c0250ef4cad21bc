#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

bool igImage::extractRegion(igImage*, int, int, int, int) { return false; }

bool igImage::resample(int, int, igImage*) { return false; }

bool igImage::halveSize(igImage*) { return false; }

bool igImage::halveSizeSampled(igImage*, bool) { return false; }

}  // namespace Gap::Gfx
