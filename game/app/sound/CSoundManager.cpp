/*
 * Sets up and frees the sound players and their pool memory, runs the per-frame sound steps and
 * turns volume percents into attenuations for the kit. The stream bit of _enabledKinds is the gate
 * to the music player: it is set only once _stream holds a working player, and the update and
 * volume code test it before using that pointer. Volume and setting are stored whether or not a
 * player exists, and each change recomputes the attenuation from both.
 */
#include "game/app/sound/CSoundManager.h"

#include <cmath>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"

namespace {

int32_t gMediaErrorKind = 0;

}  // namespace

void SetMediaErrorKind(int32_t kind) { gMediaErrorKind = kind; }
int32_t GetMediaErrorKind() { return gMediaErrorKind; }

// The slots have no initial values in the class, so they are marked free here.
CSoundManager::CSoundManager(File::CKruFile* loader) : _loader(loader) {
  for (SeSlot& slot : _slots) slot = {-1, 0, 0};
}

CSoundManager::~CSoundManager() {
  DisableBgmKinds(kBgmKindStream);
  if (_voices) {
    for (ADXT player : _voices->players) {
      if (player) ADXT_Stop(player);
    }
  }
  FreeToGamePool(_voices);
  FreeToGamePool(_seArea);
}

CSoundManager& GetSoundManager() {
  static CSoundManager* manager = new CSoundManager;
  return *manager;
}

// A null loader is resolved at each use, not in the constructor.
File::CKruFile* CSoundManager::loader() const { return _loader ? _loader : File::CKruFile::GetInstance(); }

int32_t CSoundManager::Init() {
  loader()->BindSoundArchive();
  if (!_voices) {
    _voices = static_cast<VoiceBlock*>(AllocateFromGamePool(sizeof(VoiceBlock)));
    if (!_voices) return -1;
    std::memset(_voices, 0, sizeof(VoiceBlock));
    for (int32_t v = 0; v < kVoiceCount; ++v) {
      _voiceSlot[v] = -1;
      _voiceLoop[v] = 0;
      // 255 marks an unused entry of the start order, and a top of -1 an empty order.
      _startOrder[v] = 255;
      _voicePaused[v] = 0;
      _voiceArming[v] = 0;
    }
    _startTop = -1;
    for (int32_t v = 0; v < kVoiceCount; ++v) {
      _voices->players[v] = ADXT_Create(ADXT_MAX_CHANNELS, _voices->work[v], ADXT_WORK_SIZE);
      if (!_voices->players[v]) return -1;
    }
  }
  // The reset must come before the resident effects are loaded, since it frees every slot and
  // replaces the area.
  ResetSeArea();
  for (int32_t id : kResidentSe) LoadSeBank(id);
  // Comes before the volume settings below, because the music volume is passed on only while the
  // stream player exists.
  EnableBgmKinds(kBgmKindStream);
  // The settings start from the defaults of the system save record; the
  // loaded save applies its own later.
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetDefaults();
  SetVolumeSetting(0, save.GetBgmVolume());
  SetVolumeSetting(1, save.GetSeVolume());
  _initialised = 1;
  return 0;
}

void CSoundManager::ResetSeArea() {
  // Slot offsets refer to the old area, so they are dropped together with it.
  for (SeSlot& slot : _slots) slot = {-1, 0, 0};
  FreeToGamePool(_seArea);
  _seArea = static_cast<uint8_t*>(AllocateFromGamePool(kSeAreaSize));
  _seAreaSize = _seArea ? kSeAreaSize : 0;
  if (_seArea) std::memset(_seArea, 0, kSeAreaSize);
}

void CSoundManager::Update(float dt) {
  UpdateFades(dt);
  if (_enabledKinds & kBgmKindStream) UpdateStream();
  UpdateArming();
  UpdateVoiceEnds();
}

int32_t CSoundManager::EnableBgmKinds(uint8_t bits) {
  if ((bits & kBgmKindStream) && !(_enabledKinds & kBgmKindStream)) {
    _stream = static_cast<StreamBlock*>(AllocateFromGamePool(sizeof(StreamBlock)));
    if (_stream) {
      std::memset(_stream, 0, sizeof(StreamBlock));
      _stream->lastId = -1;
      _stream->player = AIXP_Create(AIXP_MAX_TRACKS, 2, _stream->work, AIXP_WORK_SIZE);
    }
    // The bit is set only when both the block and the player exist; otherwise the block is given
    // back, so a set bit means _stream can be used.
    if (_stream && _stream->player) {
      _enabledKinds |= kBgmKindStream;
    } else {
      FreeToGamePool(_stream);
      _stream = nullptr;
    }
  }
  // Only the MP3 result is answered; whether the stream came up shows in the enabled kinds.
  return (bits & kBgmKindMp3) ? EnableMp3() : 0;
}

void CSoundManager::DisableBgmKinds(uint8_t bits) {
  if (bits & kBgmKindMp3) DisableMp3();
  if ((bits & kBgmKindStream) && (_enabledKinds & kBgmKindStream)) {
    // The player works inside the block's own memory, so it is stopped and destroyed before the
    // block is freed.
    AIXP_Stop(_stream->player);
    AIXP_Destroy(_stream->player);
    FreeToGamePool(_stream);
    _stream = nullptr;
    _streamPlaying = 0;
    _enabledKinds &= static_cast<uint8_t>(~kBgmKindStream);
  }
}

// The percents combine in whole numbers: 70 under a setting of 70 gives 49, and 200 x log10(0.49)
// = -61.96 is cut to -61. A full 100 gives 0. The test below 1 also keeps zero out of the
// logarithm.
int32_t CSoundManager::Attenuation(int32_t percent, int32_t setting) {
  const int32_t effective = percent * setting / 100;
  if (effective < 1) return -960;
  return static_cast<int32_t>(200.0 * std::log10(effective / 100.0));
}

void CSoundManager::ApplyMusicVolume() {
  if (_enabledKinds & kBgmKindStream) AIXP_SetOutVol(_stream->player, Attenuation(_volume[0], _setting[0]));
}

void CSoundManager::ApplyEffectVolume() {
  if (!(_enabledKinds & kBgmKindStream) || !_voices) return;
  const int32_t volume = Attenuation(_volume[1], _setting[1]);
  for (ADXT player : _voices->players) {
    if (player) adxt_SetOutVol(player, volume);
  }
}

void CSoundManager::SetVolume(int32_t channel, int32_t percent) {
  if (channel != 0 && channel != 1) return;
  _volume[channel] = percent;
  if (channel == 0) {
    ApplyMusicVolume();
  } else {
    ApplyEffectVolume();
  }
}

void CSoundManager::SetVolumeSetting(int32_t channel, int32_t value) {
  if (channel != 0 && channel != 1) return;
  _setting[channel] = value;
  // Passing the unchanged percent back through SetVolume applies it under the new setting.
  SetVolume(channel, _volume[channel]);
  // The track volume is passed unscaled by the setting.
  if (channel == 0 && (_enabledKinds & kBgmKindStream)) {
    // At its initial 100 the track volume gives an attenuation of 0.
    AIXP_SetTrVol(_stream->player, 0, Attenuation(_trackVolume[0], 100));
  }
}
