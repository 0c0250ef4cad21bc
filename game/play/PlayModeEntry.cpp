#include "game/play/PlayModeEntry.h"

#include "game/app/CGameData.h"
#include "game/play/PlayMode.h"

namespace play {
namespace {

// The first song id of the extra songs.
constexpr int32_t kFirstExtraSong = 47;

bool gRequested = false;
PlayRequest gRequest = {};

}  // namespace

void RequestPlayAfterBoot(const PlayRequest& request) {
  gRequest = request;
  gRequested = true;
}

bool StartRequestedPlay(ModeRecord& record) {
  if (!gRequested) return false;
  gRequested = false;
  CGameData& data = GetGameData();
  data.SetPlayType(gRequest.playType);
  data.songId = gRequest.songId;
  data.difficulty = gRequest.difficulty;
  if (gRequest.songId >= kFirstExtraSong) data.GetSelectedExtraSong().firstId = gRequest.songId - kFirstExtraSong;
  record.function = &PlayMode;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
  return true;
}

}  // namespace play
