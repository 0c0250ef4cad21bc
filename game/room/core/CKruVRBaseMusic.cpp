// The room base's music across a script change: an extra-content song
// (the MP3 theater's or the ringing alarm's) fades out with the old script
// and is played again, from where it was, once the new script has started.
#include "game/app/CGameData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRMp3Theater.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/VRTaskKinds.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {
namespace {

// The extra-content songs' category and their first song value (theater and
// alarm numbering alike).
constexpr int32_t kSongCategory = 3;
constexpr int32_t kFirstExtraSong = 56;
constexpr float kMusicFadeInSeconds = 0.5f;

enum MusicStep : int32_t { kTakeSong = 0, kLoadSong = 1, kPlaySong = 2, kSongMissing = 3 };

const CKruVRMp3Theater* FindTheater() {
  return dynamic_cast<const CKruVRMp3Theater*>(IVRTask::FindById(GetRootTask(), kTaskMp3Theater));
}

// The song to bring back: the theater's now-playing song while the theater
// exists (even when that is not extra content), else the alarm's song.
int32_t SongToRestart() {
  if (const CKruVRMp3Theater* theater = FindTheater()) return theater->nowPlayingSong;
  return GetAlarmSong();
}

bool ExtraSongPlaying() {
  if (const CKruVRMp3Theater* theater = FindTheater()) return theater->nowPlayingSong >= kFirstExtraSong;
  return IsAlarmExtraSongRinging();
}

}  // namespace

bool CKruVRBase::MustRestartMusic() const {
  if (GetSoundManager().IsBgmPlaying() == 0 || !ExtraSongPlaying()) return false;
  return IsExtraModule(GetGameData().GetSaveData().GetRoomModule(GetGameData().GetRoomCharacter()));
}

bool CKruVRBase::StepMusicRestart() {
  switch (musicStep) {
    case kTakeSong:
      musicSong = SongToRestart();
      musicStep = kLoadSong;
      [[fallthrough]];
    case kLoadSong: {
      CDlcList* list = GetRoomDlcList();
      const int32_t loaded = list != nullptr ? list->LoadCategoryItem(kSongCategory, musicSong - kFirstExtraSong)
                                             : static_cast<int32_t>(CDlcList::kFailed);
      if (loaded == CDlcList::kBusy) return false;
      if (loaded == CDlcList::kFailed || loaded == CDlcList::kNoItem) {
        // The song has gone since it started: the room stays silent.
        SetRoomNotice3(true);
        musicStep = kSongMissing;
        return false;
      }
      musicStep = kPlaySong;
      [[fallthrough]];
    }
    case kPlaySong: {
      PlayRoomDlcSong(savedMusicTime, kMusicFadeInSeconds);
      if (musicWasPaused != 0) GetSoundManager().PauseBgm(1);
      musicStep = kTakeSong;
      return true;
    }
    default:
      musicStep = kTakeSong;
      return true;
  }
}

}  // namespace LumisongRoom
