// What an effect player and the stream player share: one Vorbis sound
// decoded into the mixer, with its phase, pause, level and played length.
// Every member is used with the mixer lock held (KitVoice::Guard).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/vorbis_memory.h"

namespace platform::kit {

class KitVoice : public audio::Source {
 public:
  enum class Phase { kIdle, kPreparing, kSounding, kEnded, kFailed };
  using Guard = std::lock_guard<std::recursive_mutex>;
  static std::recursive_mutex& lock() { return audio::mixer().lock(); }

  KitVoice();
  ~KitVoice() override;

  // Opens `size` bytes at `data` (kept by the caller) and begins preparing
  // from `startFrame`; on failure the phase is kFailed and failure() holds
  // the reason.
  void start(const void* data, size_t size, int64_t startFrame);
  // The same over bytes the voice keeps.
  void start(std::vector<uint8_t> bytes, int64_t startFrame);
  void stop();
  // The server step: a prepared voice begins to sound.
  void serve();
  // The reason of a failure not yet reported, then "" until the next one.
  std::string takeFailure();

  Phase phase() const;
  // The kit's state number of the phase, from a table in Phase order.
  int32_t state(const int32_t (&byPhase)[5]) const { return byPhase[static_cast<int>(phase())]; }
  // Names the sound in error reports ("Sound:ID=3").
  std::string label;
  // Paused voices prepare but neither sound nor move on.
  void setPaused(bool on);
  int32_t pausedState() const;
  // Attenuations (tenths of a decibel) of the output and of the one track;
  // the voice's level is their product.
  void setOutVolume(int32_t tenthsDb);
  void setTrackVolume(int32_t tenthsDb);
  // Frames from the beginning of the sound to the current position; 0 while
  // idle.
  int64_t position() const;
  // The same position in microseconds of the system time: the start time
  // plus the system time that passed while the voice sounded unpaused. On
  // the manual clock of a headless run this is the position on the
  // program's own clock, free of the rounding of frames to vertical blanks.
  int64_t clockPosition() const;

  void mixInto(float* mix, int frames) override;

 private:
  void fail(std::string reason);
  audio::VorbisMemory _decoder;
  std::vector<uint8_t> _owned;
  std::vector<float> _scratch;
  Phase _phase = Phase::kIdle;
  bool _paused = false;
  float _outGain = 1.0f;
  float _trackGain = 1.0f;
  int64_t _position = 0;
  // Microseconds sounded before the running stretch, and the system time
  // that stretch began (-1: not sounding).
  int64_t _clockSounded = 0;
  int64_t _clockSince = -1;
  // Brings the clock position up to a change of phase or pause.
  void followClock();
  std::string _failure;
};

// Reports `message` through the error callback set by ADXT_SetCbErr (on the
// calling thread; cut to 511 characters).
void reportError(const std::string& message);
// Every voice's server step; each failure found since the last step is
// reported once, as "<label>: <reason>".
void serveVoices();

}  // namespace platform::kit
