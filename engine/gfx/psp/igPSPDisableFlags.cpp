#include "engine/gfx/psp/igPSPDisableFlags.h"

namespace Gap::Gfx {

namespace {

// The ten flags with a feature index, then the patch flag.
constexpr int kPatchFlag = 10;
unsigned char gDisableFlags[11] = {};

// Slot in gDisableFlags of each feature index 0 to 13; -1 has none.
constexpr int kSlotOfFeature[14] = {0, 1, 2, -1, 3, 4, 5, 6, 7, 8, -1, -1, -1, 9};

}  // namespace

unsigned char* igPSPDisableFlag(int feature) {
  if (feature < 0 || feature >= static_cast<int>(sizeof kSlotOfFeature / sizeof kSlotOfFeature[0])) return nullptr;
  const int slot = kSlotOfFeature[feature];
  return slot < 0 ? nullptr : &gDisableFlags[slot];
}

unsigned char* igPSPPatchDisableFlag() { return &gDisableFlags[kPatchFlag]; }

bool igPSPEnableState(bool request, int feature) {
  const unsigned char* flag = igPSPDisableFlag(feature);
  return request && !(flag && *flag);
}

}  // namespace Gap::Gfx
