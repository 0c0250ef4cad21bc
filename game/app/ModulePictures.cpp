/*
 * Finds a picture's set by the sets' first pictures and its frame by subtraction: picture 100 is
 * in set 2, frame 100 - 96 = 4.
 */
#include "game/app/ModulePictures.h"

namespace app {
namespace {

constexpr int32_t kFirstPictureOfSet[kModulePictureSetCount] = {0, 64, 96};

}  // namespace

int32_t GetModulePictureSet(int32_t picture) {
  int32_t set = 0;
  while (set + 1 < kModulePictureSetCount && picture >= kFirstPictureOfSet[set + 1]) ++set;
  return set;
}

int32_t GetModulePictureFrame(int32_t picture) {
  return picture < 0 ? 0 : picture - kFirstPictureOfSet[GetModulePictureSet(picture)];
}

}  // namespace app
