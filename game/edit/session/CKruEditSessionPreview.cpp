// The song preview of the edit screens: the edit's music from an eighth-note
// slot, a game song or an extra-content song streamed, the player's MP3 file
// decoded. An MP3 start before the file's beginning (a negative preroll)
// waits in deferredStart; the per-frame update counts it down and starts it.
#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

constexpr int32_t kMusicChannel = 0;
constexpr int32_t kFullVolume = 100;

}  // namespace

CKruEditSession::PreviewStart CKruEditSession::PlanPreviewMusic(int32_t startSlot, int32_t span) const {
  PreviewStart plan{kBgmKindStream, songSoundId, 0.0f, -1.0f, false, false};
  if (edit == nullptr) return plan;
  plan.startTime = edit->SlotToSeconds(startSlot);
  if (span >= 0) plan.length = edit->SlotToSeconds(startSlot + span) - plan.startTime;
  switch (songSource) {
    case kSongGame:
      if (const stage::GameSongRow* row = GetGameSongEntry(edit->GetSong())) plan.soundId = row->soundId;
      break;
    case kSongExtra:
      plan.soundId = edit->GetMusicFileIndex();
      plan.extraArchive = true;
      break;
    default: {
      // The file's own sound id is 0: the MP3 player plays the browser's
      // path.
      plan.kind = kBgmKindMp3;
      plan.soundId = 0;
      const float preroll = edit->GetPreroll();
      if (preroll < 0.0f) plan.startTime += preroll;
      plan.deferred = plan.startTime < 0.0f;
      break;
    }
  }
  return plan;
}

void CKruEditSession::PlayPreviewMusic(int32_t startSlot, uint8_t flag, int32_t span) {
  CSoundManager& sound = GetSoundManager();
  File::CKruFile& files = GetKruFile();
  sound.SetVolume(kMusicChannel, kFullVolume);
  const PreviewStart plan = PlanPreviewMusic(startSlot, span);
  sound.StopBgm();
  files.SetLoaderExtraArchive(plan.extraArchive);
  if (plan.kind == kBgmKindStream) {
    sound.PlayBgmWait(plan.kind, plan.soundId, 1, 0, plan.startTime);
    sound.PlayBgm(plan.kind, plan.soundId, flag, 0, plan.startTime, plan.length, 0.0f, 0.0f);
    // The stream's time at the start: the frame update refreshes the stage
    // when the song comes back to it.
    if (plan.extraArchive) previewMarkTime = sound.GetBgmTime(kBgmKindStream);
    files.SetLoaderExtraArchive(false);
  } else {
    sound.EnableBgmKinds(kBgmKindMp3);
    if (plan.deferred) {
      deferredStart = DeferredStart{1, plan.startTime, plan.soundId, flag, plan.length};
    } else {
      sound.PlayBgm(plan.kind, plan.soundId, flag, 0, plan.startTime, plan.length, 0.0f, 0.0f);
    }
  }
  previewPlaying = 1;
}

void CKruEditSession::StopPreviewMusic() {
  previewPlaying = 0;
  deferredStart.pending = 0;
  GetSoundManager().StopBgm();
}
