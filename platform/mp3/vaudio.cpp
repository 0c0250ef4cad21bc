/*
 * Plays one process-wide stereo channel through the mixer. An output call scales 16-bit frames to
 * floats and appends them to a queue; mixInto takes them out, converting the rate as it goes, and
 * wakes an output that waits for room. The state is shared under the mixer's own recursive lock
 * rather than a separate one. The channel must be reserved before any output, and a release wakes
 * a waiting output too, which then returns an error.
 */
#include "platform/mp3/vaudio.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

constexpr int kQueuedBlocks = 2;
constexpr int kKeptVolumes = 4096;
// A blocking output gives up waiting after this long of real time and
// drops the oldest block: a mixer that nobody pulls (a headless run whose
// main thread waits for this thread) must not hold the decoder for ever.
constexpr auto kWaitLimit = std::chrono::milliseconds(200);

// The channel as the mixer plays it: queued samples at the channel's rate,
// stepped to the mixer's rate by nearest sample.
class VaudioChannel : public platform::audio::Source {
 public:
  void mixInto(float* mix, int frames) override {
    for (int i = 0; i < frames && !queue.empty(); ++i) {
      const Sample& sample = queue.front();
      mix[2 * i] += sample.left;
      mix[2 * i + 1] += sample.right;
      // At half the mixer's rate, phase reaches the full rate on every second frame, so each
      // sample is used twice. The remainder carries over to the next call, which keeps the pitch
      // steady across mixes.
      phase += rate;
      while (phase >= platform::audio::kSampleRate && !queue.empty()) {
        phase -= platform::audio::kSampleRate;
        queue.pop_front();
      }
    }
    room.notify_all();
  }

  struct Sample {
    float left;
    float right;
  };
  std::deque<Sample> queue;
  int samples = 0;
  int rate = 0;
  int phase = 0;
  bool reserved = false;
  std::vector<int> volumes;
  int volumeCount = 0;
  // The _any kind, because std::condition_variable cannot wait on a recursive mutex.
  std::condition_variable_any room;
};

VaudioChannel gChannel;

std::recursive_mutex& vaudioLock() { return platform::audio::mixer().lock(); }

}  // namespace

int sceVaudioChReserve(int samples, int rate, int format) {
  std::lock_guard<std::recursive_mutex> guard(vaudioLock());
  if (gChannel.reserved) return SCE_VAUDIO_ERROR_ALREADY_RESERVED;
  if (samples <= 0 || samples > 2048 || rate < 8000 || rate > 48000 || format != kVaudioFormatStereo)
    return SCE_VAUDIO_ERROR_BAD_ARGUMENT;
  gChannel.queue.clear();
  gChannel.samples = samples;
  gChannel.rate = rate;
  gChannel.phase = 0;
  gChannel.volumes.assign(kKeptVolumes, 0);
  gChannel.volumeCount = 0;
  gChannel.reserved = true;
  platform::audio::mixer().add(&gChannel);
  return 0;
}

int sceVaudioChRelease() {
  std::lock_guard<std::recursive_mutex> guard(vaudioLock());
  if (!gChannel.reserved) return SCE_VAUDIO_ERROR_NOT_RESERVED;
  platform::audio::mixer().remove(&gChannel);
  gChannel.queue.clear();
  gChannel.reserved = false;
  gChannel.room.notify_all();
  return 0;
}

int sceVaudioOutputBlocking(int volume, const void* buffer) {
  std::unique_lock<std::recursive_mutex> guard(vaudioLock());
  if (!gChannel.reserved) return SCE_VAUDIO_ERROR_NOT_RESERVED;
  if (volume < 0 || volume > kVaudioVolumeMax) return SCE_VAUDIO_ERROR_BAD_ARGUMENT;
  const size_t limit = static_cast<size_t>(gChannel.samples) * kQueuedBlocks;
  // With 1,152-frame blocks the limit is 2,304: the wait ends at 2,303 queued frames or fewer. It
  // gives up only one level of the recursive lock, so the caller must not hold it already.
  if (gChannel.queue.size() >= limit &&
      !gChannel.room.wait_for(guard, kWaitLimit, [&] { return !gChannel.reserved || gChannel.queue.size() < limit; })) {
    gChannel.queue.erase(gChannel.queue.begin(), gChannel.queue.begin() + gChannel.samples);
  }
  if (!gChannel.reserved) return SCE_VAUDIO_ERROR_NOT_RESERVED;
  // Full volume maps a sample of 16,384 to 0.5.
  const float gain = static_cast<float>(volume) / kVaudioVolumeMax / 32768.0f;
  const auto* in = static_cast<const int16_t*>(buffer);
  for (int i = 0; i < gChannel.samples; ++i) {
    const float left = in ? in[2 * i] * gain : 0.0f;
    const float right = in ? in[2 * i + 1] * gain : 0.0f;
    gChannel.queue.push_back({left, right});
  }
  gChannel.volumes[gChannel.volumeCount % kKeptVolumes] = volume;
  ++gChannel.volumeCount;
  return gChannel.samples;
}

namespace platform::audio {

int vaudioOutputCount() {
  std::lock_guard<std::recursive_mutex> guard(vaudioLock());
  return gChannel.volumeCount;
}

int vaudioOutputVolume(int index) {
  std::lock_guard<std::recursive_mutex> guard(vaudioLock());
  // The volumes form a ring: after 5,000 blocks, indexes 904 to 4,999 can be read, and 904 was
  // overwritten by none since.
  if (index < 0 || index >= gChannel.volumeCount || index < gChannel.volumeCount - kKeptVolumes) return -1;
  return gChannel.volumes[index % kKeptVolumes];
}

int vaudioQueuedFrames() {
  std::lock_guard<std::recursive_mutex> guard(vaudioLock());
  return static_cast<int>(gChannel.queue.size());
}

}  // namespace platform::audio
