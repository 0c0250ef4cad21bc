#include "game/play/PlayModeEntry.h"

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/FillFromCatalogue.h"
#include "game/app/files/CKruFile.h"
#include "game/play/PlayMode.h"
#include "platform/kernel/thread.h"
#include "platform/kit/cri_fs.h"

namespace play {
namespace {

// The first song id of the extra songs.
constexpr int32_t kFirstExtraSong = 47;
// The catalogue's category of extra songs.
constexpr int32_t kSongCategory = 1;
constexpr uint32_t kScanPollMicroseconds = 10000;

bool gRequested = false;
PlayRequest gRequest = {};

// The selected extra song's record from the catalogue, as the song list
// fills it: the discovery of the extra songs runs to its end first, the
// file loader served between its steps as a blocking start-up step does.
// A song the discovery did not find keeps only its number.
void SelectExtraSong(SongSelection& record, int32_t number) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  catalogue.SetCategory(kSongCategory);
  while (!ScanDlc()) {
    criFs_ExecuteMain();
    GetKruFile().Update();
    sceKernelDelayThreadCB(kScanPollMicroseconds);
  }
  for (int32_t position = 0; position < catalogue.GetCount(); ++position) {
    if (catalogue.GetItemNumber(position) == number && FillExtraSong(record, position) != 0) return;
  }
  record.firstId = number;
}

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
  if (gRequest.songId >= kFirstExtraSong)
    SelectExtraSong(data.GetSelectedExtraSong(), gRequest.songId - kFirstExtraSong);
  record.function = &PlayMode;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
  return true;
}

}  // namespace play
