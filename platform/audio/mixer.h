// The sound mixer: every voice the host plays adds into one 44.1 kHz stereo
// signal, rendered in blocks on demand (by the audio device's thread in a
// window, per vertical blank when headless). The result depends only on the
// voices' states and the number of frames asked for, never on the time of
// day, so a run paced by vertical blanks repeats sample for sample.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::audio {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// A sound the mixer pulls from. Called with the mixer lock held.
class Source {
 public:
  virtual ~Source() = default;
  // Adds up to `frames` stereo frames (left, right interleaved, full scale
  // +-1.0) into `mix`, starting at the source's current position, and moves
  // that position on. A source that is silent adds nothing.
  virtual void mixInto(float* mix, int frames) = 0;
};

class Mixer {
 public:
  // A source takes part from the next block rendered until it is removed;
  // it must stay alive while it takes part.
  void add(Source* source);
  void remove(Source* source);
  // Renders the next `frames` stereo frames of all sources into `out`
  // (2 x frames samples, clipped to 16 bits).
  void render(int16_t* out, int frames);
  // Held by whoever changes a source's state, so that a block is rendered
  // either wholly before or wholly after the change.
  std::recursive_mutex& lock() { return _lock; }

 private:
  std::recursive_mutex _lock;
  std::vector<Source*> _sources;
  std::vector<float> _mix;
};

// The process's one mixer.
Mixer& mixer();

}  // namespace platform::audio
