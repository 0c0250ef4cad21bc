// The owner of everything audible except movies: four sound-effect voices
// playing short sounds of the data archive held in one memory area, and
// background music streamed from the sound archive (kind 1) or decoded from
// a user MP3 file (kind 2, Mp3Player.h). Volumes are percents scaled by the
// player's two settings; the kit takes attenuations.
//
// All calls come from the main thread; Update runs once per frame. The MP3
// decoding thread reads only the music volume and setting.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/kit/cri_adx.h"

namespace File {
class CKruFile;
}

// Bits of the music kinds.
constexpr uint8_t kBgmKindStream = 1;
constexpr uint8_t kBgmKindMp3 = 2;

// Records the kind of a media error for the message dialog: 1 memory stick
// present, 2 absent.
void SetMediaErrorKind(int32_t kind);
int32_t GetMediaErrorKind();

class CSoundManager {
 public:
  static constexpr int32_t kVoiceCount = 4;
  static constexpr int32_t kSlotCount = 64;
  static constexpr int32_t kSeAreaSize = 524288;
  static constexpr int32_t kDeferredCount = 8;
  static constexpr int32_t kVoiceBlockSize = 132880;
  static constexpr int32_t kStreamBlockSize = 400692;
  static constexpr int32_t kResidentSe[] = {2, 3, 4, 5, 6, 7, 8};

  // End actions of fades.
  enum EndAction : int32_t { kEndNone = 0, kEndStop = 1, kEndPause = 2, kEndReplay = 3 };

  struct SeSlot {
    int32_t id;  // -1 free
    int32_t offset;
    int32_t size;
  };
  struct Fade {
    int32_t start;
    int32_t target;
    float duration;
    float remaining;
    int32_t endAction;
    int32_t active;
  };
  struct TimedFadeOut {
    int32_t active;
    float delay;
    float duration;
    int32_t endAction;
  };
  struct BgmRequest {
    int32_t kind;
    int32_t id;
    float startTime;
    float playLength;
    int32_t loop;
    float fadeInTime;
    float fadeOutTime;
    int32_t mode;
  };
  struct CurrentBgm {
    int32_t kind;  // 0 none
    int32_t id;    // -1 none
    float startTime;
    int32_t mode;
  };

  // `loader` reads the effects and binds the volume "Sound"; null: the
  // program's loader (File::CKruFile::GetInstance).
  explicit CSoundManager(File::CKruFile* loader = nullptr);
  // Destroys the players and frees the blocks.
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // 0, or -1 when creating a voice failed. Voices are created only the
  // first time; the effect area is reset and the resident effects loaded.
  // Resets the system save record to its defaults and takes the volume
  // settings from it.
  int32_t Init();
  // Fades, stream status, voice arming, voice ends and deferred unloads.
  void Update(float dt);
  // Bit 0 creates (destroys) the stream player: 0. Bit 1 starts (ends) the
  // MP3 player: 0, 3 when already enabled, -1 when it could not start.
  int32_t EnableBgmKinds(uint8_t bits);
  void DisableBgmKinds(uint8_t bits);

  // --- Sound effects -------------------------------------------------------
  // 0 loaded, 1 already loaded, -1 read failed, -4 no free slot, -5 no room.
  // A busy loader is waited for before the read.
  int32_t LoadSeBank(int32_t id);
  // 0, or 2 when not loaded. Deferred while a voice sounds; a full deferred
  // queue unloads at once.
  int32_t UnloadSeBank(int32_t id, int32_t deferred);
  // 0 started or resumed (voice number to `outVoice` when given), 2 when not
  // loaded; id -1 does nothing.
  int32_t PlaySe(int32_t id, int32_t loop, int32_t* outVoice = nullptr);
  int32_t StopAllSe();
  int32_t ArmSe(int32_t id);
  void DisarmSe();
  // 1 when every voice is idle or paused.
  int32_t AreSeVoicesIdle() const;

  // --- Music ---------------------------------------------------------------
  // 0, or -7 when the player refused.
  int32_t PlayBgm(int32_t kind, int32_t id, int32_t loop, int32_t mode, float startTime, float playLength,
                  float fadeInTime, float fadeOutTime);
  // Prepares the music paused: 0, -6 stream error while waiting, -2 kind not
  // enabled, -1 the kind is not available.
  int32_t PlayBgmWait(int32_t kind, int32_t id, int32_t wait, int32_t mode, float startTime);
  int32_t PauseBgm(int32_t on);
  int32_t StopBgm();
  int32_t StopBgmKinds(uint8_t bits);
  int32_t FadeOutBgm(int32_t stop, float seconds);
  int32_t IsBgmPlaying() const;
  int32_t IsBgmKindPlaying(uint8_t bits) const;
  int32_t IsBgmPaused() const { return _musicPaused; }
  int32_t IsBgmPaused(int32_t) const { return _musicPaused; }
  int32_t IsBgmReady() const;
  // Seconds: kind 1 the stream's time, kind 2 the MP3 time (0 while the
  // kind is disabled), else -1.0.
  float GetBgmTime(int32_t kind) const;
  int32_t GetStreamInfo(int32_t kind) const { return kind == 1 ? _streamErrorReported : 0; }

  // --- The MP3 kind --------------------------------------------------------
  static constexpr int32_t kMp3PathSize = 773;
  struct Mp3FileInfo {
    char format[16];  // "MPEG1 Layer3", "N/A" before a file opened
    int32_t samplingRate;
    int32_t bitRate;  // kilobits per second
    float seconds;    // the audio range at the bit rate
  };
  // One step of the half-beat index build over the MP3 path (kind 2): see
  // mp3::BuildBeatIndex; -2 for another kind or while the kind is disabled.
  int32_t BuildBeatTable(int32_t kind, const int32_t* tempos, const int32_t* signatures, int32_t yield,
                         float startTime);
  int32_t GetBeatIndexResult(int32_t kind) const;
  // The MP3 player's status word for kind 2 while it is enabled: the last
  // index build's answer (-8 the file cannot be read, -9 the memory stick
  // went away); 0 for another kind.
  int32_t GetMp3Status(int32_t kind) const;
  // The browser's access to the path: set (0 when it does not fit, else 1),
  // clear and length.
  int32_t SetMp3Path(const char* path);
  void ClearMp3Path() { _mp3Path[0] = '\0'; }
  int32_t GetMp3PathLength() const;
  const char* GetMp3Path() const { return _mp3Path; }
  uint8_t* GetMp3ReadBuffer() { return _mp3ReadBuffer; }
  uint8_t* GetMp3OutputBuffer() { return _mp3OutputBuffer; }
  Mp3FileInfo& GetMp3Info() { return _mp3Info; }
  // The music volume and setting as the decoding thread reads them.
  int32_t GetMusicVolumeAtomic() const { return _volume[0].load(std::memory_order_relaxed); }
  int32_t GetMusicSettingAtomic() const { return _setting[0].load(std::memory_order_relaxed); }

  // --- Volumes -------------------------------------------------------------
  // Channel 0 music, 1 effects; the percent is relative to the setting.
  void SetVolume(int32_t channel, int32_t percent);
  void SetVolumeSetting(int32_t channel, int32_t value);
  // The kit attenuation of `percent` x `setting` / 100: tenths of a decibel,
  // truncated; -960 below 1 percent.
  static int32_t Attenuation(int32_t percent, int32_t setting);

  // --- State, for callers and tests ---------------------------------------
  const SeSlot& GetSlot(int32_t index) const { return _slots[index]; }
  int32_t FindSlot(int32_t id) const;
  const uint8_t* GetSeArea() const { return _seArea; }
  int32_t GetVoiceSlot(int32_t voice) const { return _voiceSlot[voice]; }
  int32_t IsVoicePaused(int32_t voice) const { return _voicePaused[voice]; }
  // Voice numbers oldest first; the count is returned.
  int32_t GetStartOrder(uint8_t (&order)[kVoiceCount]) const;
  ADXT GetVoicePlayer(int32_t voice) const { return _voices ? _voices->players[voice] : nullptr; }
  AIXP GetStreamPlayer() const { return _stream ? _stream->player : nullptr; }
  int32_t GetVolume(int32_t channel) const { return _volume[channel]; }
  int32_t GetVolumeSetting(int32_t channel) const { return _setting[channel]; }
  int32_t GetDeferredTop() const { return _deferredTop; }
  const CurrentBgm& GetCurrentBgm() const { return _current; }
  const BgmRequest& GetLastRequest() const { return _request; }
  uint8_t GetEnabledKinds() const { return _enabledKinds; }

 private:
  struct VoiceBlock {
    ADXT players[kVoiceCount];
    uint8_t work[kVoiceCount][ADXT_WORK_SIZE];
  };
  struct StreamBlock {
    AIXP player;
    uint8_t work[AIXP_WORK_SIZE];
    int32_t lastId;  // -1 none
  };
  static_assert(sizeof(VoiceBlock) == kVoiceBlockSize);
  static_assert(sizeof(StreamBlock) == kStreamBlockSize);

  File::CKruFile* loader() const;
  void ResetSeArea();
  bool IsVoiceIdle(int32_t voice) const;
  void StartVoice(int32_t voice, int32_t slot);
  bool InStartOrder(int32_t voice) const;
  void RemoveFromStartOrder(int32_t position);
  void UnloadNow(int32_t slot);
  void UpdateArming();
  void UpdateVoiceEnds();

  // Binds the volume "Sound" and answers `id` as the archive it now
  // addresses reads it (an extra-content id decoded while the extra archive
  // is in use).
  int32_t BindSoundVolume(int32_t id);
  // A stream paused while playing the same id and start time.
  bool IsStreamPrepared(int32_t id, float startTime) const;
  void RestartStream(int32_t id, float startTime);
  int32_t StartStream(int32_t id, float startTime);
  void StopStream();
  void ClearFades();
  void ClearRequest();
  void RunEndAction(int32_t action);
  void UpdateFades(float dt);
  void UpdateStream();
  void ApplyMusicVolume();
  void ApplyEffectVolume();
  int32_t EnableMp3();
  void DisableMp3();
  int32_t StartMp3(int32_t loop, int32_t mode, float startTime);
  void StopMp3();

  File::CKruFile* _loader;
  int32_t _voiceSlot[kVoiceCount] = {-1, -1, -1, -1};
  uint8_t _voiceLoop[kVoiceCount] = {};
  uint8_t _startOrder[kVoiceCount] = {255, 255, 255, 255};
  int8_t _startTop = -1;
  int32_t _voicePaused[kVoiceCount] = {};
  int32_t _voiceArming[kVoiceCount] = {};
  int32_t _deferred[kDeferredCount] = {};
  int32_t _deferredTop = -1;
  uint8_t _enabledKinds = 0;
  uint8_t _initialised = 0;
  uint8_t* _mp3ReadBuffer = nullptr;
  uint8_t* _mp3OutputBuffer = nullptr;
  char _mp3Path[kMp3PathSize] = {};
  Mp3FileInfo _mp3Info = {"N/A", 0, 0, 0.0f};
  int32_t _musicPaused = 0;
  // Read by the MP3 decoding thread.
  std::atomic<int32_t> _volume[2] = {70, 70};
  std::atomic<int32_t> _setting[2] = {70, 70};
  int32_t _trackVolume[1] = {100};
  Fade _fadeIn = {};
  Fade _fadeOut = {};
  TimedFadeOut _timedFadeOut = {};
  int32_t _streamPlaying = 0;
  int32_t _mp3Playing = 0;
  BgmRequest _request = {0, -1, 0.0f, 0.0f, 0, 0.0f, 3.0f, 0};
  CurrentBgm _current = {0, -1, 0.0f, 0};
  int32_t _armedMode = 0;
  int32_t _armedId = -1;
  int32_t _streamErrorReported = 0;
  int32_t _replaying = 0;
  uint8_t* _seArea = nullptr;
  int32_t _seAreaSize = 0;
  SeSlot _slots[kSlotCount];
  StreamBlock* _stream = nullptr;
  VoiceBlock* _voices = nullptr;
};

// The program's sound manager, built on first use with the program's loader.
// It is never destroyed: its blocks live in the game pool, which does not
// outlast the run.
CSoundManager& GetSoundManager();
