// Virtual audio output: one channel of 16-bit stereo frames at the file's
// sampling rate, played through the mixer. A blocking output returns once
// the mixer has room for the block, so a decoding thread runs at the pace
// the sound is played.
#pragma once

#include <cstdint>

enum : int32_t {
  SCE_VAUDIO_ERROR_NOT_RESERVED = static_cast<int32_t>(0x80260002),
  SCE_VAUDIO_ERROR_ALREADY_RESERVED = static_cast<int32_t>(0x80260003),
  SCE_VAUDIO_ERROR_BAD_ARGUMENT = static_cast<int32_t>(0x80260004),
};
constexpr int kVaudioFormatStereo = 2;
// Full level of an output's volume.
constexpr int kVaudioVolumeMax = 32768;

// Reserves the channel: `samples` frames a block (at most 2,048), `rate`
// 8,000 to 48,000, stereo only.
int sceVaudioChReserve(int samples, int rate, int format);
// Drops what is still queued and frees the channel.
int sceVaudioChRelease();
// Queues one block of `samples` stereo frames at `volume` (0 to 32,768);
// null `buffer` queues silence. Waits while two blocks are queued.
int sceVaudioOutputBlocking(int volume, const void* buffer);

namespace platform::audio {
// For tests: the volumes of the blocks queued since the channel was
// reserved, in order (the most recent 4,096 kept).
int vaudioOutputCount();
int vaudioOutputVolume(int index);
// Stereo frames queued and not yet played.
int vaudioQueuedFrames();
}  // namespace platform::audio
