/*
 * Sums the registered sources into one float block and converts it to 16-bit samples. One
 * recursive mutex covers the source list, the mix buffer and the mixInto calls, so remove cannot
 * return while another thread is still rendering the source.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

void Mixer::add(Source* source) {
  std::lock_guard guard(_lock);
  if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void Mixer::remove(Source* source) {
  std::lock_guard guard(_lock);
  _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}

void Mixer::render(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard guard(_lock);
  const size_t samples = static_cast<size_t>(frames) * kChannels;
  _mix.assign(samples, 0.0f);
  for (Source* source : _sources) source->mixInto(_mix.data(), frames);
  for (size_t i = 0; i < samples; ++i) {
    // Clipping follows the full sum, so sources may exceed full scale together before it.
    const float scaled = std::clamp(_mix[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lrint(scaled));
  }
}

Mixer& mixer() {
  static Mixer* const instance = new Mixer;  // never destroyed: the device thread may outlive static destruction
  return *instance;
}

}  // namespace platform::audio
