// The loader's file ids of singer modules and motion sets.
#include "game/room/support/CKruVRLoader.h"
#include "game/stage/CharaTables.h"

namespace LumisongRoom {
namespace {

// The first module of each singer; modules run in nine ranges, one a singer.
constexpr int32_t kDefaultModules[kRoomSingerCount] = {0, 61, 69, 75, 83, 90, 97, 100, 103};

}  // namespace

int32_t MotionIndexOfFile(int32_t file) {
  for (int32_t m = 0; m < kMotionSetCountRoom; ++m) {
    if (MotionFileOf(m) == file) return m;
  }
  return VRMotionSetList::kNoMotion;
}

int32_t GetDefaultModule(int32_t singer) {
  return singer >= 0 && singer < kRoomSingerCount ? kDefaultModules[singer] : 0;
}

int32_t GetBuiltInModuleSinger(int32_t module) {
  if (module < 0 || module >= kBuiltInModuleCount) return -1;
  int32_t singer = 0;
  while (singer + 1 < kRoomSingerCount && module >= kDefaultModules[singer + 1]) ++singer;
  return singer;
}

int32_t GetModuleMotionVariant(int32_t module) {
  // The module's face value is its head's motion variant.
  return module >= 0 && module < kBuiltInModuleCount ? stage::GetSongTableValueB(module) : stage::kNoModuleFace;
}

}  // namespace LumisongRoom
