// The MP3 half of CSoundManager's music: the player's buffers, path and
// index, and the kind 2 of start, stop and time.
#include <cstring>

#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"

// Answers 3 when already enabled, 0 on success and -1 on failure. The kind's bit is set last, so
// the other methods here refuse to work until buffers and player are both there.
int32_t CSoundManager::EnableMp3() {
  if (_enabledKinds & kBgmKindMp3) return 3;
  _mp3ReadBuffer = static_cast<uint8_t*>(AllocateFromGamePool(mp3::kReadBufferSize));
  _mp3OutputBuffer = static_cast<uint8_t*>(AllocateFromGamePool(mp3::kOutputBufferSize));
  if (!_mp3ReadBuffer || !_mp3OutputBuffer || mp3::Enable(this) < 0) {
    FreeToGamePool(_mp3ReadBuffer);
    FreeToGamePool(_mp3OutputBuffer);
    _mp3ReadBuffer = _mp3OutputBuffer = nullptr;
    return -1;
  }
  _enabledKinds |= kBgmKindMp3;
  return 0;
}

void CSoundManager::DisableMp3() {
  if (!(_enabledKinds & kBgmKindMp3)) return;
  // The order matters: StopMp3 does nothing once the bit is clear, and the player's thread must
  // have ended before the buffers it fills are freed.
  StopBgmKinds(kBgmKindMp3);
  mp3::Disable();
  FreeToGamePool(_mp3ReadBuffer);
  FreeToGamePool(_mp3OutputBuffer);
  _mp3ReadBuffer = _mp3OutputBuffer = nullptr;
  _enabledKinds &= static_cast<uint8_t>(~kBgmKindMp3);
}

int32_t CSoundManager::StartMp3(int32_t loop, int32_t mode, float startTime) {
  if (!(_enabledKinds & kBgmKindMp3)) return -2;
  const int32_t result = mp3::Start(loop, mode, startTime);
  // Set only on success, since StopBgmKinds and IsBgmPlaying go by this flag and not by the
  // player.
  if (result == 0) _mp3Playing = 1;
  return result;
}

void CSoundManager::StopMp3() {
  if (!(_enabledKinds & kBgmKindMp3)) return;
  mp3::Stop();
  _mp3Playing = 0;
}

int32_t CSoundManager::BuildBeatTable(int32_t kind, const int32_t* tempos, const int32_t* signatures, int32_t yield,
                                      float startTime) {
  if (kind != 2 || !(_enabledKinds & kBgmKindMp3)) return -2;
  return mp3::BuildBeatIndex(tempos, signatures, yield, startTime);
}

int32_t CSoundManager::GetBeatIndexResult(int32_t kind) const {
  if (kind != 2 || !(_enabledKinds & kBgmKindMp3)) return -2;
  return mp3::GetBeatIndexResult();
}

int32_t CSoundManager::GetMp3Status(int32_t kind) const {
  // Unlike GetBeatIndexResult, an unsuitable kind or a disabled player gives 0 here and not -2.
  if (kind != 2 || !(_enabledKinds & kBgmKindMp3)) return 0;
  return mp3::GetBeatIndexResult();
}

int32_t CSoundManager::SetMp3Path(const char* path) {
  const size_t length = std::strlen(path);
  // A path that does not fit with its terminator is refused whole and the old one kept, so
  // `_mp3Path` never holds a cut-off path.
  if (length >= static_cast<size_t>(kMp3PathSize)) return 0;
  std::memcpy(_mp3Path, path, length + 1);
  return 1;
}

int32_t CSoundManager::GetMp3PathLength() const { return static_cast<int32_t>(strnlen(_mp3Path, kMp3PathSize)); }
