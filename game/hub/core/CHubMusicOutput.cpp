// The hub music's sound side on the program's sound manager.
#include "game/app/GameSongTable.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"
#include "game/hub/core/CHubMusic.h"
#include "game/play/SongTable.h"

namespace MyRoom {

namespace {

constexpr int32_t kStreamKind = 1;
constexpr int32_t kMp3Kind = 2;

class SoundManagerOutput final : public IHubMusicOutput {
 public:
  void FadeOut(int32_t stop, float seconds) override { GetSoundManager().FadeOutBgm(stop, seconds); }
  bool IsIdle() override { return GetSoundManager().IsBgmPlaying() == 0 && !mp3::IsRunning(); }
  bool Start(const HubMusicStart& start) override {
    CSoundManager& sound = GetSoundManager();
    sound.DisableBgmKinds(kBgmKindMp3);
    sound.SetVolume(0, 100);
    int32_t kind = kStreamKind;
    int32_t music = 0;
    if (start.kind == kHubMusicMp3) {
      // The MP3 file last handed to the sound manager.
      sound.EnableBgmKinds(kBgmKindMp3);
      kind = kMp3Kind;
    } else {
      music = GetHubMusicStream(start);
      if (music < 0) return false;
    }
    // A custom start plays once: from start1, fading out start4 seconds
    // after start2 seconds, with a fade-in of start3; a plain start loops.
    const int32_t result = start.customStart != 0 ? sound.PlayBgm(kind, music, 0, 0, start.start1, start.start2,
                                                                  start.start3, start.start4)
                                                  : sound.PlayBgm(kind, music, 1, 0, 0.0f, 0.0f, start.fadeTime, 0.0f);
    return result == 0;
  }
};

}  // namespace

int32_t GetHubMusicStream(const HubMusicStart& start) {
  switch (start.kind) {
    case kHubMusicSong: {
      const int32_t* record = play::GetSongRecord(start.id);
      return record != nullptr ? record[play::kSongMusic] : -1;
    }
    case kHubMusicSongTable: {
      const stage::GameSongRow* row = GetGameSongEntry(start.id);
      return row != nullptr ? row->soundId : -1;
    }
    case kHubMusicTrack:
      return start.id >= 0 && start.id < kHubTrackCount ? kHubTrackMusic[start.id] : -1;
    default:
      return -1;
  }
}

IHubMusicOutput& GetHubMusicOutput() {
  static SoundManagerOutput output;
  return output;
}

}  // namespace MyRoom
