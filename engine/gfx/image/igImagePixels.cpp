#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

int igImage::scaleIndex(int i, int size, float ratio) {
  const int index = static_cast<int>(0.5f + static_cast<float>(i) * ratio);
  return index >= size ? size - 1 : index;
}

bool igImage::extractRegion(igImage*, int, int, int, int) { return false; }

bool igImage::resample(int, int, igImage*) { return false; }

bool igImage::halveSize(igImage*) { return false; }

bool igImage::halveSizeSampled(igImage*, bool) { return false; }

}  // namespace Gap::Gfx
