#include "platform/kit/cri_mw_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kit/cri_mw.h"

namespace platform::kit {
namespace {

int16_t movieSample(float value) {
  if (!(value == value)) return 0;  // not a number
  const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(std::lround(scaled));
}

std::mutex gPlayingMovieSoundLock;
std::shared_ptr<MovieSound> gPlayingMovieSound;

// The playing movie's sound as one of the mixer's sources, at full level.
class MovieSoundSource final : public audio::Source {
 public:
  void mixInto(float* mix, int frames) override {
    _scratch.resize(static_cast<size_t>(frames) * audio::kChannels);
    const int got = pullMovieSound(_scratch.data(), frames);
    for (int i = 0; i < got * audio::kChannels; ++i) mix[i] += _scratch[i] * (1.0f / 32768.0f);
  }

 private:
  std::vector<int16_t> _scratch;
};

// Joins the mixer once, for the rest of the run: silent while no movie
// plays. Called without the playing-sound lock held, since the mixer calls
// the source with its own lock held and the source then takes that one.
void joinMixer() {
  static MovieSoundSource* const source = [] {
    auto* made = new MovieSoundSource;  // never destroyed: the device thread may outlive static destruction
    audio::mixer().add(made);
    return made;
  }();
  (void)source;
}

}  // namespace

void MovieSound::push(float** planes, int channels, int frames, int rate) {
  if (channels < 1 || frames <= 0 || rate <= 0) return;
  const int right = channels > 1 ? 1 : 0;
  std::lock_guard<std::mutex> hold(_lock);
  for (int i = 0; i < frames; ++i) {
    _phase += kMovieSoundRate;
    while (_phase >= rate) {
      _phase -= rate;
      _samples.push_back(movieSample(planes[0][i]));
      _samples.push_back(movieSample(planes[right][i]));
    }
  }
  if (_samples.size() > 2 * kMaxFrames) _samples.erase(_samples.begin(), _samples.end() - 2 * kMaxFrames);
}

int MovieSound::pull(int16_t* stereo, int frames) {
  if (frames <= 0) return 0;
  std::lock_guard<std::mutex> hold(_lock);
  const int taken = static_cast<int>(std::min<size_t>(frames, _samples.size() / 2));
  std::copy(_samples.begin(), _samples.begin() + 2 * taken, stereo);
  _samples.erase(_samples.begin(), _samples.begin() + 2 * taken);
  std::fill(stereo + 2 * taken, stereo + 2 * frames, int16_t{0});
  return taken;
}

void setPlayingMovieSound(std::shared_ptr<MovieSound> sound) {
  joinMixer();
  std::lock_guard<std::mutex> hold(gPlayingMovieSoundLock);
  gPlayingMovieSound = std::move(sound);
}

void clearPlayingMovieSound(const MovieSound* sound) {
  std::lock_guard<std::mutex> hold(gPlayingMovieSoundLock);
  if (gPlayingMovieSound.get() == sound) gPlayingMovieSound.reset();
}

int pullMovieSound(int16_t* stereo, int frames) {
  std::shared_ptr<MovieSound> playing;
  {
    std::lock_guard<std::mutex> hold(gPlayingMovieSoundLock);
    playing = gPlayingMovieSound;
  }
  if (!playing) {
    if (frames > 0) std::fill(stereo, stereo + 2 * frames, int16_t{0});
    return 0;
  }
  return playing->pull(stereo, frames);
}

}  // namespace platform::kit
