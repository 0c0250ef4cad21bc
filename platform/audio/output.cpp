/*
 * Delivers the mixer's signal in one of two ways: an SDL device pulls blocks on its own thread, or
 * serviceOutput and renderToVblank render the frames due by a vertical blank and write them to the
 * WAV file. Both share one Output guarded by its lock. The device callback takes only the mixer's
 * lock, so stopOutput can close the device while holding the output lock.
 */
#include "platform/audio/output.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/wav_file.h"
#include "platform/display/display.h"

namespace platform::audio {
namespace {

struct Output {
  std::mutex lock;
  bool running = false;
  SDL_AudioDeviceID device = 0;
  WavFile wav;
  unsigned int (*vblankCount)() = nullptr;
  unsigned int vblank = 0;
  uint64_t frames = 0;
  std::vector<int16_t> block;
};

Output& output() {
  static Output* const instance = new Output;  // outlives static destruction (device thread)
  return *instance;
}

void deviceCallback(void*, Uint8* stream, int bytes) {
  mixer().render(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(kChannels * sizeof(int16_t)));
}

bool openDevice(Output& out) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no audio device (%s)\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = deviceCallback;
  SDL_AudioSpec have{};
  // The final 0 allows no format changes, so SDL converts where needed and the obtained spec need
  // not be read.
  out.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out.device == 0) {
    std::fprintf(stderr, "audio: cannot open the audio device (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; without this the callback would not run.
  SDL_PauseAudioDevice(out.device, 0);
  return true;
}

void closeDevice(Output& out) {
  if (out.device == 0) return;
  SDL_CloseAudioDevice(out.device);
  out.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void renderLocked(Output& out, unsigned int vblank) {
  if (!out.running || out.device != 0 || vblank <= out.vblank) return;
  out.vblank = vblank;
  // A running total, not a step, so rounding never builds up. From 0 to blank 60, 44144 frames are
  // due: ten blocks of 4096 and one of 3184.
  const uint64_t due = framesAtVblank(vblank);
  constexpr int kBlock = 4096;
  out.block.resize(static_cast<size_t>(kBlock) * kChannels);
  while (out.frames < due) {
    const int frames = static_cast<int>(std::min<uint64_t>(kBlock, due - out.frames));
    mixer().render(out.block.data(), frames);
    out.wav.write(out.block.data(), frames);
    out.frames += frames;
  }
}

}  // namespace

// Blank 1 gives 735 and blank 2 gives 1471. Widening first matters: a 32-bit product would
// overflow after 97 blanks.
uint64_t framesAtVblank(unsigned int vblank) { return static_cast<uint64_t>(vblank) * kSampleRate * 1001 / 60000; }

bool startOutput(const OutputSettings& settings) {
  // Must come before the lock is taken, since stopOutput locks the same non-recursive mutex.
  stopOutput();
  Output& out = output();
  std::lock_guard guard(out.lock);
  out.vblankCount = settings.vblankCount != nullptr ? settings.vblankCount : sceDisplayGetVcount;
  out.vblank = 0;
  out.frames = 0;
  out.running = true;
  if (settings.device) return openDevice(out);
  if (settings.wavPath.empty()) return true;
  if (out.wav.open(settings.wavPath)) return true;
  std::fprintf(stderr, "audio: cannot write %s\n", settings.wavPath.c_str());
  return false;
}

void serviceOutput() {
  Output& out = output();
  std::lock_guard guard(out.lock);
  if (out.running && out.device == 0) renderLocked(out, out.vblankCount());
}

void renderToVblank(unsigned int vblank) {
  Output& out = output();
  std::lock_guard guard(out.lock);
  renderLocked(out, vblank);
}

void stopOutput() {
  Output& out = output();
  std::lock_guard guard(out.lock);
  if (!out.running) return;
  closeDevice(out);
  out.wav.finish();
  out.running = false;
}

}  // namespace platform::audio
