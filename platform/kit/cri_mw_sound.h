// The movie's decoded sound on its way to the mixer: 16-bit stereo frames at
// 44,100 Hz, filled by the player's thread and taken by the mixer's.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace platform::kit {

constexpr int kMovieSoundRate = 44100;

class MovieSound {
 public:
  // At most this many frames wait; older ones are dropped first.
  static constexpr size_t kMaxFrames = kMovieSoundRate * 4;

  // Takes `frames` frames of `channels` float planes (-1 to 1) at `rate` Hz:
  // one channel is heard on both sides, channels past the second are left
  // out, another rate is held sample by sample to 44,100 Hz.
  void push(float** planes, int channels, int frames, int rate);
  // Fills `frames` frames, answering how many came from the sound; the rest
  // is silence.
  int pull(int16_t* stereo, int frames);

 private:
  std::mutex _lock;
  std::deque<int16_t> _samples;  // left, right, left, ...
  int64_t _phase = 0;            // of the rate conversion, in 1/44100 of a source sample
};

// The sound the mixer hears (pullMovieSound): the one set last, or none.
void setPlayingMovieSound(std::shared_ptr<MovieSound> sound);
// Clears it when it is `sound`.
void clearPlayingMovieSound(const MovieSound* sound);

}  // namespace platform::kit
