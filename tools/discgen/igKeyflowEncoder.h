// The Keyflow stream encoder of the disc generator: tracks sampled at one
// rate in, the bytes of one stream out, in the layout the engine's decoder
// reads (engine/sg/igKeyflowDecoder.h). Values are stored as integers times
// the clip's value scale; sample 0 whole, every later one as second
// differences on the channels whose rate changes, those channels switched on
// and off by run-length coded masks.
#pragma once

#include <cstdint>
#include <vector>

namespace Gap::Sg::discgen {

// One sample of one track: a unit quaternion (x, y, z, w) and a translation.
struct igKeyflowSample {
  float _quaternion[4];
  float _translation[3];
};

// The seven channels of one sample (quaternion x, y, z, w, translation x, y,
// z) as stored integers.
using igKeyflowIntegers = std::vector<int32_t>;

struct igKeyflowClip {
  // Samples per second.
  float _sampleRate = 30.0f;
  // A stored integer v means the value v x _scale.
  float _scale = 1.0f / 16384.0f;
  // Per track its samples; every track has the same count.
  std::vector<std::vector<igKeyflowSample>> _tracks;
};

// The same clip as stored integers: per track, per sample, seven channels.
struct igKeyflowIntegerClip {
  float _sampleRate = 30.0f;
  float _scale = 1.0f / 16384.0f;
  std::vector<std::vector<igKeyflowIntegers>> _tracks;
};

// Every value rounded to the nearest multiple of the scale; empty tracks
// when a value does not fit 32 bits.
igKeyflowIntegerClip quantizeKeyflowClip(const igKeyflowClip& clip);
// The stream of a clip; empty when it cannot be coded: no tracks' samples
// (every track needs one at least, all the same count), channels other than
// seven, a rate change beyond 32 bits, or a rate or scale that is not > 0.
// The duration is (samples - 1) / rate.
std::vector<uint8_t> encodeKeyflowStream(const igKeyflowIntegerClip& clip);
std::vector<uint8_t> encodeKeyflowStream(const igKeyflowClip& clip);

}  // namespace Gap::Sg::discgen
