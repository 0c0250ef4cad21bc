// The play mode's step 12: the extra song's package read into the scene's
// extra-content loader, or its failure shown.
#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayMode.h"
#include "game/stage/CExtraContentLoader.h"

namespace play {

// The step lives in the play mode's state, and both endings set it back to idle for the next song.
// A good load takes at least three calls: idle, loading, done.
int32_t PlayModeLoadExtraSong(CPlayScene* scene, int32_t index) {
  PlayModeState& state = GetPlayModeState();
  stage::CExtraContentLoader* loader = scene != nullptr ? scene->GetExtraLoader() : nullptr;
  CGameData& data = GetGameData();
  switch (state.extraLoadStep) {
    case kExtraIdle:
      // Sending a null loader to the failure step lets kExtraLoading use the loader untested.
      state.extraLoadStep = index < 0 || loader == nullptr ? kExtraFailure : kExtraLoading;
      return 0;
    case kExtraLoading:
      if (!loader->LoadExtraSong(index)) return 0;
      // The loader also finishes when it fails, so the outcome is asked separately.
      state.extraLoadStep = loader->IsFailed() ? kExtraFailure : kExtraDone;
      return 0;
    case kExtraFailure: {
      // Repeats until the error display is over; without a loader it is skipped.
      if (loader != nullptr && !stage::ShowExtraSongError(*loader, data.GetPlayType() == kPlaySong)) return 0;
      state.extraLoadStep = kExtraIdle;
      const int32_t type = data.GetPlayType();
      if (type == kPlayTheaterList || type == kPlayTheaterSingle) data.SetTheaterResult(2);
      return -1;
    }
    default:
      state.extraLoadStep = kExtraIdle;
      return 1;
  }
}

}  // namespace play
