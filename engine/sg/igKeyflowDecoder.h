// The Keyflow stream decoder: operations on a decoding context (a block of
// getContextSize(n) bytes) and on a stream held by an igKeyflowAnimationSource.
//
// A stream (little-endian) is an 80-byte header and fourteen sections of
// coded values. Every track has seven channels (quaternion x, y, z, w and
// translation x, y, z) stored as integers times one value scale. Sample 0 is
// stored whole; every later sample adds a per-channel rate to the previous
// one, and the rates change by coded second differences on the channels that
// run-length coded masks switch on. The context keeps, per track, the two
// decoded samples around the last time asked for and steps forward or
// backward one sample at a time; a jump towards 0 starts again from sample 0.
//
// The stream's bytes are never written: what loading would patch in (its
// operation table and data address) is kept beside it, in igKeyflowStreamInfo.
#pragma once

#include <cstdint>

namespace Gap::Sg {

// One decoded sample of one track.
struct igKeyflowRecord {
  float _quaternion[4];
  float _translation[3];
  // Seconds from the stream's start.
  float _time;
};
static_assert(sizeof(igKeyflowRecord) == 32, "a 32-byte record");

// What the stream's header says, checked against the block that holds it.
struct igKeyflowStreamInfo {
  const uint8_t* _bytes;
  int _trackCount;
  float _scale;
  float _duration;
  // Seconds between samples: 1 / the sample rate.
  float _interval;
  // Offset of section s + 1 from the block's start in entry s; entry 14 ends
  // section 14 (and the stream).
  uint32_t _sectionStart[15];

  // The stream's operation table.
  uint32_t getTotalSize() const { return _sectionStart[14]; }
  static uint32_t getHeaderSize();
  int getTrackCount() const { return _trackCount; }
  float getDuration() const { return _duration; }
  // Where the sections start (offset 80).
  const uint8_t* getData() const;
};

namespace igKeyflowStream {

constexpr uint32_t kHeaderSize = 80;
constexpr int kSectionCount = 14;
constexpr uint32_t kTrackCountOffset = 4;
constexpr uint32_t kScaleOffset = 8;
constexpr uint32_t kDurationOffset = 12;
constexpr uint32_t kRateOffset = 16;
// Header offset of the byte size of section s (1 to 14) in entry s.
constexpr uint32_t kSizeOffset[kSectionCount + 1] = {0, 32, 52, 68, 28, 48, 64, 20, 24, 36, 40, 44, 56, 60, 72};
// Element bytes of section s in entry s.
constexpr uint32_t kElementSize[kSectionCount + 1] = {0, 4, 4, 4, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
// Sections of the three coded value streams: A (initial values), B (rate
// changes), C (mask run lengths). Value sections by size: 8, 16, 32 bits.
constexpr int kACodes = 7;
constexpr int kAValues[3] = {8, 4, 1};
constexpr int kBCodes = 9;
constexpr int kBNibbles = 10;
constexpr int kBValues[3] = {11, 5, 2};
constexpr int kCCodes = 12;
constexpr int kCValues[3] = {13, 6, 3};
constexpr int kMasks = 14;
// The rate change of each 4-bit code 1 to 15 (0 escapes to an 8-bit value).
constexpr int kNibbleChange[16] = {0, 8, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -9};
// Channels per track.
constexpr int kChannels = 7;
// More samples than float seconds can count one by one.
constexpr double kMaxSamples = 16777216.0;

}  // namespace igKeyflowStream

namespace igKeyflowDecoder {

// Bytes of a context for n tracks: 176 + 96 n; 0 when n < 0 or the size
// leaves 32 bits.
uint32_t getContextSize(int trackCount);
// Prepares an unbound context for n tracks in `memory` (getContextSize(n)
// bytes, 16-byte aligned) and returns it.
void* initContext(void* memory, int trackCount);
// The track count the context was prepared for.
int getContextTrackCount(const void* context);
// Checks the stream in `block` (blockSize bytes) and describes it in `info`.
// A stream is refused (false) unless: 80 plus the fourteen section sizes fit
// the block, every size is >= 0 and whole elements, n >= 0 and section 14
// holds n bytes, the sample rate is > 0 and the duration >= 0, both finite
// (and the interval too), and the duration covers at most 2^24 samples.
bool prepareStream(const void* block, uint32_t blockSize, igKeyflowStreamInfo& info);
// The same for a block of a memory pool (its pool's size).
bool prepareStream(const void* block, igKeyflowStreamInfo& info);
// Binds the context to a prepared stream: nothing decoded yet. Refused when
// the stream has more tracks than the context holds. `flag` is kept with the
// context; decoding does not depend on it.
bool bindStream(void* context, const igKeyflowStreamInfo& info, bool flag);
// The stream a context is bound to; null when unbound.
const uint8_t* getBoundStream(const void* context);
const igKeyflowStreamInfo* getBoundInfo(const void* context);
// Makes the context's window contain `time` (seconds), decoding when it lies
// outside, and gives track `track`'s earlier and later records; the caller
// interpolates with f = (time - earlier time) / interval. No sample (false)
// for an unbound context or a track outside 0..n-1. Every read stays inside
// its section: a stream that runs dry stops where it is until it restarts.
bool seek(void* context, int track, float time, const igKeyflowRecord*& earlier, const igKeyflowRecord*& later);

}  // namespace igKeyflowDecoder

}  // namespace Gap::Sg
