// The music half of CSoundManager: the stream player, fades and the
// stream's end and errors.
#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"

namespace {

constexpr const char* kSoundVolume = "Sound";

}  // namespace

// PlayBgm and PlayBgmWait both pass their ids through here, so the ids kept in `lastId`,
// `_current` and `_request` are remapped ones and can be compared with each other.
int32_t CSoundManager::BindSoundVolume(int32_t id) {
  loader()->BindSoundArchive();
  return loader()->RemapExtraFileId(id);
}

// Setting `lastId` to -1 makes IsStreamPrepared fail for a real id, so the next start loads the
// stream afresh.
void CSoundManager::StopStream() {
  if (!_stream) return;
  AIXP_Stop(_stream->player);
  _streamErrorReported = 0;
  _stream->lastId = -1;
  _streamPlaying = 0;
}

// A stream counts as prepared when it is held in pause with its data already playable and matches
// both id and start time. The start time comes from `_current`, which PlayBgmWait fills in once
// the stream is ready.
bool CSoundManager::IsStreamPrepared(int32_t id, float startTime) const {
  AIXP player = _stream->player;
  return AIXP_GetStatPause(player) && AIXP_GetStat(player) == AIXP_STAT_PLAYING && _stream->lastId == id &&
         _current.startTime == startTime;
}

void CSoundManager::RestartStream(int32_t id, float startTime) {
  AIXP player = _stream->player;
  AIXP_Stop(player);
  _streamErrorReported = 0;
  // The start time has to be in place before the start call below, while the player is stopped.
  AIXP_SetStartTime(player, startTime);
  // The low 16 bits pick the file, so 0x20015 starts file 0x15; `lastId` keeps the whole id for
  // the comparison in IsStreamPrepared.
  criFsAdx_AixpStartId(player, kSoundVolume, id & 0xFFFF, 0);
  _stream->lastId = id;
  _streamPlaying = 1;
}

int32_t CSoundManager::StartStream(int32_t id, float startTime) {
  if (!(_enabledKinds & kBgmKindStream)) return -2;
  if (!IsStreamPrepared(id, startTime)) RestartStream(id, startTime);
  // Pause is lifted on both paths: it lets a prepared stream sound, and it clears a pause that an
  // earlier PlayBgmWait or PauseBgm may have left on the player.
  AIXP_Pause(_stream->player, 0);
  return 0;
}

void CSoundManager::ClearFades() {
  _fadeIn = {};
  _fadeOut = {};
  _timedFadeOut = {};
}

void CSoundManager::ClearRequest() { _request = {0, -1, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0}; }

int32_t CSoundManager::PlayBgm(int32_t kind, int32_t id, int32_t loop, int32_t mode, float startTime, float playLength,
                               float fadeInTime, float fadeOutTime) {
  // A replay passes the id already decoded.
  if (!_replaying) id = BindSoundVolume(id);
  SetVolume(0, 100);
  const int32_t result = kind == 1 ? StartStream(id, startTime) : kind == 2 ? StartMp3(loop, mode, startTime) : -2;
  // Every start failure becomes -7. The fades, `_current` and `_request` are still those of the
  // earlier music then, though the volume call above has already run.
  if (result < 0) return -7;
  ClearFades();
  ClearRequest();
  // Written only after the start, because IsStreamPrepared compares the wanted start time with the
  // previous `_current`.
  _current = {kind, id, startTime, mode};
  _request = {kind, id, startTime, playLength, loop, fadeInTime, fadeOutTime, mode};
  const int32_t endAction = loop ? kEndReplay : kEndStop;
  if (fadeInTime > 0.0f) _fadeIn = {0, 100, fadeInTime, fadeInTime, kEndNone, 1};
  if (playLength > 0.0f) {
    // The fade-out waits for the fade-in plus the play length: with 2 s in, 30 s of play and 3 s
    // out, it begins at 32 s and the end action runs at 35 s.
    _timedFadeOut = {1, fadeInTime + playLength, fadeOutTime, endAction};
  } else {
    // The last field leaves this fade inactive, so UpdateFades passes over it; a stream without a
    // play length is ended by UpdateStream.
    _fadeOut = {_volume[0], 0, 0.0f, 0.0f, endAction, 0};
  }
  _musicPaused = 0;
  return 0;
}

// Gets the music ready in silence, so that a later PlayBgm with the same id and start time has
// only to lift the pause. The request stays empty until then.
int32_t CSoundManager::PlayBgmWait(int32_t kind, int32_t id, int32_t wait, int32_t mode, float startTime) {
  id = BindSoundVolume(id);
  if (kind == 2) {
    if (!(_enabledKinds & kBgmKindMp3)) return -2;
    if (mp3::Prepare(wait, mode, startTime) < 0) return -1;
  } else if (kind != 1 || !(_enabledKinds & kBgmKindStream)) {
    return -2;
  } else if (!IsStreamPrepared(id, startTime)) {
    AIXP player = _stream->player;
    RestartStream(id, startTime);
    AIXP_Pause(player, 1);
    // With `wait` set, the file system and the loader are pumped by hand until the stream is
    // playable or over. With `wait` 0 the loop body never runs and the stream goes on preparing in
    // pause.
    for (int32_t state = AIXP_GetStat(player); wait && state != AIXP_STAT_PLAYING && state != AIXP_STAT_PLAYEND;
         state = AIXP_GetStat(player)) {
      if (state == AIXP_STAT_ERROR) return -6;
      PumpFileSystem();
      loader()->Pump();
    }
  }
  ClearFades();
  ClearRequest();
  _current = {kind, id, startTime, mode};
  // Also holds back UpdateFades, which does nothing while this is set.
  _musicPaused = 1;
  return 0;
}

int32_t CSoundManager::PauseBgm(int32_t on) {
  if (_enabledKinds & kBgmKindStream) {
    const int32_t state = AIXP_GetStat(_stream->player);
    // A stream that is neither preparing nor playing is left alone, so a pause cannot stick to a
    // stopped player.
    if (state == AIXP_STAT_PREP || state == AIXP_STAT_PLAYING) AIXP_Pause(_stream->player, on);
  }
  if (_enabledKinds & kBgmKindMp3) mp3::Pause(on);
  _musicPaused = on == 1 ? 1 : 0;
  return 0;
}

int32_t CSoundManager::StopBgm() {
  StopStream();
  StopMp3();
  ClearFades();
  ClearRequest();
  _current = {0, -1, 0.0f, 0};
  _musicPaused = 0;
  return 0;
}

int32_t CSoundManager::StopBgmKinds(uint8_t bits) {
  if (!(bits & (kBgmKindStream | kBgmKindMp3))) return 0;
  // Read before the stop calls below, which clear both playing flags.
  const bool wasPlaying = ((bits & kBgmKindStream) && _streamPlaying) || ((bits & kBgmKindMp3) && _mp3Playing);
  if (bits & kBgmKindStream) StopStream();
  if (bits & kBgmKindMp3) StopMp3();
  if (wasPlaying) ClearFades();
  ClearRequest();
  _current = {0, -1, 0.0f, 0};
  _musicPaused = 0;
  return 0;
}

int32_t CSoundManager::FadeOutBgm(int32_t stop, float seconds) {
  // Drops a running fade-in too, which would otherwise go on setting the same volume as the new
  // fade.
  ClearFades();
  if (seconds == 0.0f) return StopBgm();
  _fadeOut = {_volume[0], 0, seconds, seconds, stop ? kEndStop : kEndPause, 1};
  return 0;
}

int32_t CSoundManager::IsBgmPlaying() const { return _streamPlaying || _mp3Playing ? 1 : 0; }

int32_t CSoundManager::IsBgmKindPlaying(uint8_t bits) const {
  return ((bits & kBgmKindStream) && _streamPlaying) || ((bits & kBgmKindMp3) && _mp3Playing) ? 1 : 0;
}

// Ready means that nothing is sounding or about to sound: a stream held in pause after PlayBgmWait
// still counts as ready, while one in preparation does not.
int32_t CSoundManager::IsBgmReady() const {
  if ((_enabledKinds & kBgmKindMp3) && mp3::IsRunning()) return 0;
  if (!(_enabledKinds & kBgmKindStream)) return 1;
  const int32_t state = AIXP_GetStat(_stream->player);
  const bool running = state == AIXP_STAT_PREP || (state == AIXP_STAT_PLAYING && !AIXP_GetStatPause(_stream->player));
  return running ? 0 : 1;
}

float CSoundManager::GetBgmTime(int32_t kind) const {
  if (kind == 1) {
    if (!(_enabledKinds & kBgmKindStream)) return 0.0f;
    int32_t count = 0;
    int32_t unit = 0;
    AIXP_GetTime(_stream->player, &count, &unit);
    // One rounding, so that a headless clock position comes out as the
    // nearest float of its seconds.
    return static_cast<float>(static_cast<double>(count) / static_cast<double>(unit == 0 ? 1 : unit));
  }
  if (kind == 2) return (_enabledKinds & kBgmKindMp3) ? mp3::Time() : 0.0f;
  return -1.0f;
}

void CSoundManager::RunEndAction(int32_t action) {
  if (action == kEndStop) {
    StopBgm();
  } else if (action == kEndPause) {
    PauseBgm(1);
  } else if (action == kEndReplay) {
    // A copy, because PlayBgm clears and rewrites `_request` on the way.
    const BgmRequest again = _request;
    _replaying = 1;
    PlayBgm(again.kind, again.id, again.loop, again.mode, again.startTime, again.playLength, again.fadeInTime,
            again.fadeOutTime);
    _replaying = 0;
  }
}

void CSoundManager::UpdateFades(float dt) {
  if (_musicPaused) return;
  if (_timedFadeOut.active) {
    _timedFadeOut.delay -= dt;
    if (_timedFadeOut.delay <= 0.0f) {
      // Copied out before the clear. The fade it becomes is active at once, so the loop below
      // already takes this call's `dt` off it.
      const TimedFadeOut timed = _timedFadeOut;
      _timedFadeOut = {};
      _fadeOut = {_volume[0], 0, timed.duration, timed.duration, timed.endAction, 1};
    }
  }
  for (Fade* fade : {&_fadeIn, &_fadeOut}) {
    if (!fade->active) continue;
    fade->remaining -= dt;
    if (fade->remaining <= 0.0f) {
      // Cleared before the end action: a replay sets up new fades in these same objects, and
      // clearing afterwards would cancel them.
      fade->active = 0;
      SetVolume(0, fade->target);
      RunEndAction(fade->endAction);
      // The end action may have started music again with fresh fades.
      continue;
    }
    // Linear from start to target: fading 100 to 0 over 2 s with 0.5 s remaining gives 0 - (0 -
    // 100) * 0.5 / 2 = 25.
    const float level = fade->duration > 0.0f
                            ? static_cast<float>(fade->target) -
                                  static_cast<float>(fade->target - fade->start) * fade->remaining / fade->duration
                            : static_cast<float>(fade->target);
    SetVolume(0, static_cast<int32_t>(level));
  }
}

void CSoundManager::UpdateStream() {
  const int32_t state = AIXP_GetStat(_stream->player);
  // The flag keeps a lasting error from being reported again on each update; StopStream and
  // RestartStream clear it.
  if (state == AIXP_STAT_ERROR && !_streamErrorReported) {
    SetMediaErrorKind(IsMemoryStickReady() ? 1 : 2);
    _streamErrorReported = 1;
  } else if (state == AIXP_STAT_PLAYEND && _streamPlaying) {
    if (_request.loop) {
      RunEndAction(kEndReplay);
    } else {
      StopBgm();
    }
  }
}
