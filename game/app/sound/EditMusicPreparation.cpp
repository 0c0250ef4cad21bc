/*
 * Moves through its states over repeated calls: a reset of the MP3 player, then index-build calls
 * for as long as the answer is -1, then a closing call that returns 1 and rewinds. A failed build
 * ends the wait just as a finished one does.
 */
#include "game/app/sound/EditMusicPreparation.h"

#include "game/app/CKruEditData.h"
#include "game/app/sound/CSoundManager.h"

namespace {

enum PreparationStep : int32_t { kRestart = 0, kBuildIndex = 1, kDone = 2 };
// The index build's answer while it goes on.
constexpr int32_t kBuilding = -1;

}  // namespace

int32_t EditMusicPreparation::Step(CSoundManager& sound, const CKruEditData& edit) {
  switch (step_) {
    case kRestart: {
      sound.DisableBgmKinds(kBgmKindMp3);
      sound.EnableBgmKinds(kBgmKindMp3);
      const float preroll = edit.GetChart().preroll;
      preroll_ = preroll < 0.0f ? 0.0f : preroll;
      step_ = kBuildIndex;
      return 0;
    }
    case kBuildIndex: {
      const EditChart& chart = edit.GetChart();
      if (sound.BuildBeatTable(kBgmKindMp3, chart.tempos, chart.signatures, 1, preroll_) == kBuilding) return 0;
      step_ = kDone;
      return 0;
    }
    default:
      step_ = kRestart;
      return 1;
  }
}
