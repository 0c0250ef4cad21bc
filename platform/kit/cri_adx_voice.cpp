/*
 * Plays one decoded Vorbis sound per voice into the mixer and moves it through its phases. A start
 * opens the data and leaves the voice preparing, serveVoices turns prepared voices to sounding,
 * and mixInto then adds samples until the data ends or fails. Each voice registers itself with the
 * mixer and with a list walked by serveVoices, both under the mixer's recursive lock.
 */
#include "platform/kit/cri_adx_voice.h"

#include <algorithm>
#include <utility>

#include "platform/audio/attenuation.h"
#include "platform/kernel/time.h"

namespace platform::kit {
namespace {

std::vector<KitVoice*>& voices() {
  static std::vector<KitVoice*> all;
  return all;
}

}  // namespace

KitVoice::KitVoice() {
  Guard guard(lock());
  voices().push_back(this);
  audio::mixer().add(this);
}

KitVoice::~KitVoice() {
  Guard guard(lock());
  audio::mixer().remove(this);
  auto& all = voices();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void KitVoice::start(const void* data, size_t size, int64_t startFrame) {
  Guard guard(lock());
  _phase = Phase::kIdle;
  _failure.clear();
  _clockSounded = 0;
  _clockSince = -1;
  if (!_decoder.open(data, size)) return fail(_decoder.error());
  _position = 0;
  if (startFrame > 0) {
    if (!_decoder.seekFrame(startFrame)) return fail("start time past the end of the sound");
    _position = startFrame;
    // Two seconds' worth of frames gives 2000000 microseconds, so the clock position also begins
    // at the start time.
    _clockSounded = startFrame * 1000000 / audio::kSampleRate;
  }
  _phase = Phase::kPreparing;
}

void KitVoice::start(std::vector<uint8_t> bytes, int64_t startFrame) {
  Guard guard(lock());
  // The decoder may still refer to the old bytes in _owned, so it is closed before they are
  // replaced.
  _decoder.close();
  _owned = std::move(bytes);
  start(_owned.data(), _owned.size(), startFrame);
}

void KitVoice::stop() {
  Guard guard(lock());
  _decoder.close();
  _phase = Phase::kIdle;
  _position = 0;
  _clockSounded = 0;
  _clockSince = -1;
}

void KitVoice::serve() {
  Guard guard(lock());
  // A paused voice also moves to sounding here; mixInto and followClock hold it still until it is
  // resumed.
  if (_phase == Phase::kPreparing) _phase = Phase::kSounding;
  followClock();
}

std::string KitVoice::takeFailure() {
  Guard guard(lock());
  return std::exchange(_failure, std::string());
}

void KitVoice::fail(std::string reason) {
  _decoder.close();
  _phase = Phase::kFailed;
  _failure = std::move(reason);
  followClock();
}

KitVoice::Phase KitVoice::phase() const {
  Guard guard(lock());
  return _phase;
}

void KitVoice::setPaused(bool on) {
  Guard guard(lock());
  _paused = on;
  followClock();
}

int32_t KitVoice::pausedState() const {
  Guard guard(lock());
  return _paused ? 1 : 0;
}

void KitVoice::setOutVolume(int32_t tenthsDb) {
  Guard guard(lock());
  _outGain = audio::gainFromAttenuation(tenthsDb);
}

void KitVoice::setTrackVolume(int32_t tenthsDb) {
  Guard guard(lock());
  _trackGain = audio::gainFromAttenuation(tenthsDb);
}

int64_t KitVoice::position() const {
  Guard guard(lock());
  return _phase == Phase::kIdle ? 0 : _position;
}

int64_t KitVoice::clockPosition() const {
  Guard guard(lock());
  if (_phase == Phase::kIdle) return 0;
  return _clockSounded + (_clockSince >= 0 ? sceKernelGetSystemTimeWide() - _clockSince : 0);
}

// Opens or closes a running stretch, and does nothing when the state already matches, so repeated
// server steps do not restart it. Sounding from 1000 and paused at 5000, it banks 4000; resumed at
// 9000, clockPosition gives 5000 at 10000.
void KitVoice::followClock() {
  const bool running = _phase == Phase::kSounding && !_paused;
  if (running == (_clockSince >= 0)) return;
  const int64_t now = sceKernelGetSystemTimeWide();
  if (running) {
    _clockSince = now;
  } else {
    _clockSounded += now - _clockSince;
    _clockSince = -1;
  }
}

void KitVoice::mixInto(float* mix, int frames) {
  if (_phase != Phase::kSounding || _paused) return;
  _scratch.resize(static_cast<size_t>(frames) * audio::kChannels);
  const int got = _decoder.read(_scratch.data(), frames);
  const float gain = _outGain * _trackGain;
  for (int i = 0; i < got * audio::kChannels; ++i) mix[i] += _scratch[i] * gain;
  _position += got;
  // The end is the last frame of the data: a sound ends in the block that
  // plays its last frame, even when that block is full.
  if (got < frames || _position >= _decoder.totalFrames()) {
    // A short read can also mean a decoding error, which is checked before the sound counts as
    // ended.
    if (!_decoder.error().empty()) return fail(_decoder.error());
    _decoder.close();
    _phase = Phase::kEnded;
    followClock();
  }
}

void serveVoices() {
  // Failures are gathered under the lock and reported after it is released, so this function does
  // not hold up the mixer while the error callback runs.
  std::vector<std::string> failures;
  {
    KitVoice::Guard guard(KitVoice::lock());
    for (KitVoice* voice : voices()) {
      voice->serve();
      if (std::string failure = voice->takeFailure(); !failure.empty())
        failures.push_back(voice->label + ": " + failure);
    }
  }
  for (const std::string& failure : failures) reportError(failure);
}

}  // namespace platform::kit
