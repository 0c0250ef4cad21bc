/*
 * Packs motion clips into one byte stream, a header followed by the sections. A float clip is
 * first turned into integers, and the integer overload checks its shape before coding anything. It
 * then walks steps, tracks and channels once, while the section structs gather short codes apart
 * from the values those codes announce. A reader must therefore take codes and values in the order
 * they were put here. Header and sections are joined last, when the section sizes are known, and a
 * clip that is refused gives an empty vector.
 */
#include "tools/discgen/igKeyflowEncoder.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/sg/igKeyflowDecoder.h"

namespace Gap::Sg::discgen {

namespace ks = igKeyflowStream;

namespace {

// Codes of `bits` bits packed from each byte's most significant end.
class CodeWriter {
 public:
  // The width must divide 8, so that no code straddles two bytes.
  explicit CodeWriter(unsigned bits) : _bits(bits) {}
  void put(unsigned code) {
    const unsigned perByte = 8 / _bits;
    if (_count % perByte == 0) _bytes.push_back(0);
    // The code is not masked, so it must fit the width. With 2 bits, the codes 1, 2, 3 give 01 10
    // 11 00, or 0x6C; unused low bits stay 0.
    _bytes.back() = static_cast<uint8_t>(_bytes.back() | code << (8 - _bits * (_count % perByte + 1)));
    ++_count;
  }
  const std::vector<uint8_t>& bytes() const { return _bytes; }

 private:
  unsigned _bits;
  unsigned _count = 0;
  std::vector<uint8_t> _bytes;
};

// T alone sets how many bytes are appended, so callers cast to the section's width first. Bytes
// keep the machine's own order.
template <class T>
void putValue(std::vector<uint8_t>& section, T value) {
  const std::size_t at = section.size();
  section.resize(at + sizeof value);
  std::memcpy(section.data() + at, &value, sizeof value);
}

// One coded value stream's sections: codes and the 8-, 16- and 32-bit values.
struct ValueSections {
  CodeWriter _codes{2};
  std::vector<uint8_t> _values[3];

  // Stream A: signed values.
  void putSigned(int64_t v) {
    // Zero costs only its code; no value is stored.
    if (v == 0) {
      _codes.put(0);
    } else if (v >= INT8_MIN && v <= INT8_MAX) {
      _codes.put(1);
      putValue(_values[0], static_cast<int8_t>(v));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      _codes.put(2);
      putValue(_values[1], static_cast<int16_t>(v));
    } else {
      _codes.put(3);
      putValue(_values[2], static_cast<int32_t>(v));
    }
  }
  // Stream C: unsigned values.
  void putUnsigned(uint32_t v) {
    if (v == 0) {
      _codes.put(0);
    } else if (v <= UINT8_MAX) {
      _codes.put(1);
      putValue(_values[0], static_cast<uint8_t>(v));
    } else if (v <= UINT16_MAX) {
      _codes.put(2);
      putValue(_values[1], static_cast<uint16_t>(v));
    } else {
      _codes.put(3);
      putValue(_values[2], v);
    }
  }
};

// Stream B: a rate change in 2 bits (0, +1, -1), a 4-bit code, an 8-bit
// value (with the escapes 1..8 for 128..135 and -8..-1 for -136..-129), or
// through 0 to a 16-bit and through 0 again to a 32-bit value.
struct ChangeSections {
  ValueSections _v;
  CodeWriter _nibbles{4};

  void put(int32_t d) {
    if (d == 0 || d == 1 || d == -1) {
      // -1 becomes 3, its two's complement in 2 bits, which leaves 2 free to announce a nibble.
      _v._codes.put(d == 0 ? 0 : d == 1 ? 1 : 3);
      return;
    }
    _v._codes.put(2);
    // Nibble 0 is kept out of the search because it announces a byte value.
    for (unsigned k = 1; k < 16; ++k) {
      if (ks::kNibbleChange[k] == d) {
        _nibbles.put(k);
        return;
      }
    }
    _nibbles.put(0);
    // The small bytes are free for this only while the nibble table covers the changes of size 2
    // to 8: byte 5 here means 132, not 5.
    if (d >= 128 && d <= 135) {
      putValue(_v._values[0], static_cast<int8_t>(d - 127));
    } else if (d >= -136 && d <= -129) {
      putValue(_v._values[0], static_cast<int8_t>(d + 128));
    } else if (d >= INT8_MIN && d <= INT8_MAX) {
      putValue(_v._values[0], static_cast<int8_t>(d));
    } else {
      // Zero can serve as the escape since a change of 0 has already returned. A change of 40000
      // takes code 2, nibble 0, byte 0, a 16-bit 0 and then the 32-bit value.
      putValue(_v._values[0], int8_t{0});
      if (d >= INT16_MIN && d <= INT16_MAX) {
        putValue(_v._values[1], static_cast<int16_t>(d));
      } else {
        putValue(_v._values[1], int16_t{0});
        putValue(_v._values[2], d);
      }
    }
  }
};

}  // namespace

igKeyflowIntegerClip quantizeKeyflowClip(const igKeyflowClip& clip) {
  igKeyflowIntegerClip out;
  out._sampleRate = clip._sampleRate;
  out._scale = clip._scale;
  auto quantize = [&clip](float v, int32_t& q) {
    const double r = std::nearbyint(static_cast<double>(v) / clip._scale);
    // Written as a negated range test so that NaN, as from 0 / 0, is refused too, before a cast
    // that would be undefined.
    if (!(r >= INT32_MIN && r <= INT32_MAX)) return false;
    q = static_cast<int32_t>(r);
    return true;
  };
  for (const auto& samples : clip._tracks) {
    auto& track = out._tracks.emplace_back();
    for (const igKeyflowSample& sample : samples) {
      igKeyflowIntegers values(ks::kChannels);
      bool fits = true;
      for (int c = 0; c < 4; ++c) fits = fits && quantize(sample._quaternion[c], values[c]);
      for (int c = 0; c < 3; ++c) fits = fits && quantize(sample._translation[c], values[4 + c]);
      // One misfit drops the whole clip; the encoder then refuses the empty tracks.
      if (!fits) return {};
      track.push_back(values);
    }
  }
  return out;
}

std::vector<uint8_t> encodeKeyflowStream(const igKeyflowClip& clip) {
  return encodeKeyflowStream(quantizeKeyflowClip(clip));
}

std::vector<uint8_t> encodeKeyflowStream(const igKeyflowIntegerClip& clip) {
  const auto& tracks = clip._tracks;
  // The negated comparisons also turn away a NaN rate or scale.
  if (tracks.empty() || tracks[0].empty() || !(clip._sampleRate > 0.0f) || !(clip._scale > 0.0f)) return {};
  const std::size_t n = tracks.size();
  const std::size_t count = tracks[0].size();
  for (const auto& track : tracks) {
    if (track.size() != count) return {};
    for (const auto& values : track)
      if (values.size() != ks::kChannels) return {};
  }
  const std::size_t steps = count - 1;
  // The rate change of (track, step k >= 1, channel): second differences,
  // the rate before step 1 being 0.
  auto change = [&tracks](std::size_t t, std::size_t k, int c) {
    // Widened to 64 bits because differences of 32-bit samples can overflow 32 bits.
    auto at = [&](std::size_t i) { return static_cast<int64_t>(tracks[t][i][c]); };
    const int64_t rate = at(k) - at(k - 1);
    // Samples 10, 13, 16, 20 give the changes 3, 0, 1.
    return k == 1 ? rate : rate - (at(k - 1) - at(k - 2));
  };
  // A channel is switched on for a step when its rate changes there.
  auto maskOf = [&](std::size_t t, std::size_t k) {
    uint8_t mask = 0;
    for (int c = 0; c < ks::kChannels; ++c)
      if (change(t, k, c) != 0) mask = static_cast<uint8_t>(mask | 1u << c);
    return mask;
  };

  ValueSections initial;
  ChangeSections changes;
  ValueSections runs;
  // Only the masks of step 1 are stored whole; later ones follow from the toggles. A clip of one
  // sample keeps them at 0.
  std::vector<uint8_t> masks(n, 0);
  for (std::size_t t = 0; t < n; ++t) {
    for (int c = 0; c < ks::kChannels; ++c) initial.putSigned(tracks[t][0][c]);
    if (steps > 0) masks[t] = maskOf(t, 1);
  }
  // Mask passes: before every step k >= 2 the decoder walks the 7n channel
  // positions; a run counts the positions kept before the next toggle.
  const uint64_t positions = static_cast<uint64_t>(n) * ks::kChannels;
  const uint64_t total = steps > 1 ? (steps - 1) * positions : 0;
  // Runs are stored as unsigned 32-bit values, so a longer walk cannot be coded.
  if (total > UINT32_MAX) return {};
  // Starting at -1 makes the first run equal to the position of the first toggle.
  int64_t lastToggle = -1;
  std::vector<uint8_t> current = masks;
  for (std::size_t k = 1; k <= steps; ++k) {
    for (std::size_t t = 0; t < n; ++t) {
      if (k >= 2) {
        const uint8_t next = maskOf(t, k);
        for (int c = 0; c < ks::kChannels; ++c) {
          if (((current[t] ^ next) >> c & 1) == 0) continue;
          // Positions count from step 2. If channel 0 of a single track changes by 3, 0, 1 and the
          // others rest, it toggles at 0 and 7, giving runs 0 and 6.
          const int64_t at = static_cast<int64_t>((k - 2) * positions + t * ks::kChannels + c);
          runs.putUnsigned(static_cast<uint32_t>(at - lastToggle - 1));
          lastToggle = at;
        }
        current[t] = next;
      }
      for (int c = 0; c < ks::kChannels; ++c) {
        // The mask has a bit exactly where the change is not 0, so no zero change is put.
        if (!(current[t] >> c & 1)) continue;
        const int64_t d = change(t, k, c);
        // Must come before the narrowing cast, which would otherwise store a wrong change.
        if (d < INT32_MIN || d > INT32_MAX) return {};
        changes.put(static_cast<int32_t>(d));
      }
    }
  }
  // The closing run covers what is left after the last toggle: 14 - 7 - 1 = 6 in the example
  // above. It is written even without toggles, as 0 when there are fewer than two steps.
  runs.putUnsigned(static_cast<uint32_t>(static_cast<int64_t>(total) - lastToggle - 1));

  // Sections 1 to 14 in order.
  const std::vector<uint8_t>* sections[ks::kSectionCount + 1] = {
      nullptr,
      &initial._values[2],
      &changes._v._values[2],
      &runs._values[2],
      &initial._values[1],
      &changes._v._values[1],
      &runs._values[1],
      &initial._codes.bytes(),
      &initial._values[0],
      &changes._v._codes.bytes(),
      &changes._nibbles.bytes(),
      &changes._v._values[0],
      &runs._codes.bytes(),
      &runs._values[0],
      &masks,
  };
  std::vector<uint8_t> stream(ks::kHeaderSize, 0);
  // Copies exactly 4 bytes, hence the casts to 4-byte types at the calls. The data pointer is
  // fetched anew each time because appending sections may move the buffer.
  auto putWord = [&stream](uint32_t offset, auto value) { std::memcpy(stream.data() + offset, &value, 4); };
  putWord(ks::kTrackCountOffset, static_cast<int32_t>(n));
  putWord(ks::kScaleOffset, clip._scale);
  // A single sample gives a duration of 0.
  putWord(ks::kDurationOffset, static_cast<float>(static_cast<double>(steps) / clip._sampleRate));
  putWord(ks::kRateOffset, clip._sampleRate);
  for (int s = 1; s <= ks::kSectionCount; ++s) {
    putWord(ks::kSizeOffset[s], static_cast<int32_t>(sections[s]->size()));
    stream.insert(stream.end(), sections[s]->begin(), sections[s]->end());
  }
  return stream;
}

}  // namespace Gap::Sg::discgen
