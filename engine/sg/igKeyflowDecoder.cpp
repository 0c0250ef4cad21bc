/*
 * Decodes a compressed stream step by step, moving all its tracks together and keeping only two
 * neighbouring records per track. A stream is first checked by prepareStream, then bound to memory
 * set up by initContext, and seek moves the context until its time window holds the requested
 * time. Each step updates whole-number rates by small coded changes and adds the scaled rates to
 * the newest record; a step back undoes this by reading the same sections in reverse. The cursors,
 * masks, rates and records must therefore stay in step, and a failed read stops stepping until the
 * next restart.
 */
#include "engine/sg/igKeyflowDecoder.h"

#include <cmath>
#include <cstring>

#include "engine/core/memory/igMemory.h"

namespace Gap::Sg {

namespace ks = igKeyflowStream;

uint32_t igKeyflowStreamInfo::getHeaderSize() { return ks::kHeaderSize; }

const uint8_t* igKeyflowStreamInfo::getData() const { return _bytes ? _bytes + ks::kHeaderSize : nullptr; }

namespace igKeyflowDecoder {

namespace {

// Track blocks start at this offset whatever the real size of the header struct, and follow each
// other every kTrackBlockSize bytes.
constexpr uint32_t kContextHeaderSize = 176;
constexpr uint32_t kTrackBlockSize = 96;
constexpr float kRestartTime = 1e-6f;
// Keeps rounding in index * interval from causing one more step when the window already ends at
// the duration.
constexpr float kEndSlack = 1e-5f;

// The way the last step went. A change of direction needs the mask of that last step again, not
// the next one.
enum Direction : uint8_t { kNone, kForward, kBackward };

// Read positions of one coded value stream: codes read so far from its code
// bytes, and byte offsets (from the block's start) in its three value
// sections.
struct ValueCursor {
  uint32_t _codes;
  uint32_t _values[3];
};

// Start of a context's memory; the track blocks follow it.
struct ContextHeader {
  igKeyflowStreamInfo _stream;  // _bytes null: unbound
  // The track count given to initContext. A bound stream may have fewer tracks but not more.
  int _capacity;
  // Steps from the start: -1 when bound but not decoded yet, 0 after a restart. From 1 on, the
  // window runs from (index - 1) to index intervals.
  int _index;
  float _upper;
  float _lower;
  // The last time decoded to; -1 forces a restart on the next request.
  float _lastRequest;
  uint32_t _runAhead;
  uint32_t _runBehind;
  ValueCursor _a;
  ValueCursor _b;
  uint32_t _bNibbles;
  ValueCursor _c;
  uint8_t _direction;
  // Which of a track's two records is the later one; the other is the earlier.
  uint8_t _selector;
  uint8_t _flag;
  // A read would have left its section: no step until the next restart.
  uint8_t _dry;
};
static_assert(sizeof(ContextHeader) <= kContextHeaderSize, "the header fits its 176 bytes");

struct TrackBlock {
  igKeyflowRecord _records[2];
  // Change per interval in unscaled stream units: four quaternion channels, then three of
  // translation.
  float _rates[ks::kChannels];
  // Bit c set means that channel c's rate changes in this step.
  uint8_t _mask;
};
static_assert(sizeof(TrackBlock) <= kTrackBlockSize, "a track fits its 96 bytes");

ContextHeader& header(void* context) { return *static_cast<ContextHeader*>(context); }

TrackBlock& trackBlock(ContextHeader& h, int track) {
  return *reinterpret_cast<TrackBlock*>(reinterpret_cast<uint8_t*>(&h) + kContextHeaderSize +
                                        kTrackBlockSize * static_cast<uint32_t>(track));
}

// Sections count from 1 while the start table counts from 0, and its extra last entry closes the
// last section.
uint32_t sectionBegin(const igKeyflowStreamInfo& s, int section) { return s._sectionStart[section - 1]; }
uint32_t sectionEnd(const igKeyflowStreamInfo& s, int section) { return s._sectionStart[section]; }

// --- Bounded reads -------------------------------------------------------------

int64_t loadValue(const uint8_t* at, uint32_t size, bool isSigned) {
  switch (size) {
    case 1:
      return isSigned ? static_cast<int64_t>(static_cast<int8_t>(*at)) : *at;
    case 2: {
      uint16_t v;
      // Copied bytewise, since the value need not be aligned in the stream.
      std::memcpy(&v, at, 2);
      return isSigned ? static_cast<int64_t>(static_cast<int16_t>(v)) : v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, at, 4);
      return isSigned ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
    }
  }
}

// Forward: the value of the section at `pos`, moving past it. Backward: the
// value before `pos`, moving back over it. False when the section has no
// whole value there.
template <bool kForward>
bool readValue(const igKeyflowStreamInfo& s, int section, uint32_t& pos, bool isSigned, int64_t& out) {
  const uint32_t size = ks::kElementSize[section];
  const uint32_t begin = sectionBegin(s, section);
  const uint32_t end = sectionEnd(s, section);
  // The position is checked against both ends first, so the unsigned differences cannot wrap.
  if (pos < begin || pos > end || (kForward ? end - pos : pos - begin) < size) return false;
  // Moving before the load backward and after it forward makes a backward read return exactly the
  // value the last forward read gave.
  if (!kForward) pos -= size;
  out = loadValue(s._bytes + pos, size, isSigned);
  if (kForward) pos += size;
  return true;
}

// The next (or previous) code of a section of `bits`-bit codes, most
// significant first in each byte; `index` counts the codes before the
// position.
template <bool kForward>
bool readCode(const igKeyflowStreamInfo& s, int section, uint32_t& index, unsigned bits, unsigned& code) {
  if (!kForward && index == 0) return false;
  const uint32_t at = kForward ? index : index - 1;
  const uint32_t perByte = 8 / bits;
  if (at / perByte >= sectionEnd(s, section) - sectionBegin(s, section)) return false;
  // For 2-bit codes, code 5 lies in byte 1 at place 1, so the shift is 8 - 2 * 2 = 4 and bits 5
  // and 4 are taken.
  const unsigned shift = 8 - bits * (at % perByte + 1);
  code = (s._bytes[sectionBegin(s, section) + at / perByte] >> shift) & ((1u << bits) - 1);
  index = kForward ? index + 1 : index - 1;
  return true;
}

// A value of stream A or C: a 2-bit code, then nothing (0) or an 8-, 16- or
// 32-bit value.
template <bool kForward>
bool readCoded(const igKeyflowStreamInfo& s, int codes, const int (&values)[3], ValueCursor& at, bool isSigned,
               int64_t& out) {
  unsigned code;
  // On a later failure this code position has already moved, so callers must treat false as the
  // end of decoding and not try again.
  if (!readCode<kForward>(s, codes, at._codes, 2, code)) return false;
  out = 0;
  return code == 0 || readValue<kForward>(s, values[code - 1], at._values[code - 1], isSigned, out);
}

// A rate change of stream B. Backward reading visits the same sections in
// the same order, each from its current position back.
template <bool kForward>
bool readChange(ContextHeader& h, int64_t& d) {
  const igKeyflowStreamInfo& s = h._stream;
  unsigned code;
  if (!readCode<kForward>(s, ks::kBCodes, h._b._codes, 2, code)) return false;
  // Codes 0, 1 and 3 stand for changes of 0, +1 and -1 and need no further data; code 2 goes on to
  // a nibble.
  if (code != 2) {
    d = code == 0 ? 0 : code == 1 ? 1 : -1;
    return true;
  }
  unsigned nibble;
  if (!readCode<kForward>(s, ks::kBNibbles, h._bNibbles, 4, nibble)) return false;
  // A zero nibble passes on to the first value section; others select a change from the table.
  if (nibble != 0) {
    d = ks::kNibbleChange[nibble];
    return true;
  }
  int64_t b;
  if (!readValue<kForward>(s, ks::kBValues[0], h._b._values[0], true, b)) return false;
  if (b != 0) {
    // The nearest values to zero are moved outward to extend the range: 1 to 8 become 128 to 135,
    // and -1 to -8 become -129 to -136. So 3 means 130, and 9 stays 9.
    d = b >= 1 && b <= 8 ? b + 127 : b >= -8 && b <= -1 ? b - 128 : b;
    return true;
  }
  if (!readValue<kForward>(s, ks::kBValues[1], h._b._values[1], true, d)) return false;
  // A zero here passes on to the last section, where a zero is simply taken as the change.
  return d != 0 || readValue<kForward>(s, ks::kBValues[2], h._b._values[2], true, d);
}

template <bool kForward>
bool readRun(ContextHeader& h, uint32_t& run) {
  int64_t v;
  // Runs are unsigned. A run of 0 makes the very next channel position toggle as well.
  if (!readCoded<kForward>(h._stream, ks::kCCodes, ks::kCValues, h._c, false, v)) return false;
  run = static_cast<uint32_t>(v);
  return true;
}

// --- Masks and records -----------------------------------------------------------

void toggle(ContextHeader& h, uint32_t position) {
  // Position 16 is track 2, channel 2, with seven channels to a track.
  trackBlock(h, static_cast<int>(position / ks::kChannels))._mask ^=
      static_cast<uint8_t>(1u << (position % ks::kChannels));
}

// One pass of the mask runs over the 7n channel positions: a run counts the
// positions kept before the next toggle. Ahead is what remains of the
// current run, behind what of it has been passed.
bool masksForward(ContextHeader& h) {
  const uint32_t positions = static_cast<uint32_t>(h._stream._trackCount) * ks::kChannels;
  for (uint32_t p = 0; p < positions;) {
    // With 14 positions and 3 ahead, position 3 toggles and a new run is read. If that is 20, ten
    // of it are used up here and ten stay ahead for the next pass.
    if (h._runAhead == 0) {
      toggle(h, p);
      if (!readRun<true>(h, h._runAhead)) return false;
      h._runBehind = 0;
      ++p;
    } else {
      const uint32_t m = h._runAhead < positions - p ? h._runAhead : positions - p;
      h._runAhead -= m;
      h._runBehind += m;
      p += m;
    }
  }
  return true;
}

// The mirror image: undoes one forward pass.
bool masksBackward(ContextHeader& h) {
  const uint32_t positions = static_cast<uint32_t>(h._stream._trackCount) * ks::kChannels;
  for (uint32_t p = positions; p > 0;) {
    if (h._runBehind == 0) {
      toggle(h, p - 1);
      // While stepping backward the cursor stands before the current run, so this read gives the
      // run before it.
      if (!readRun<false>(h, h._runBehind)) return false;
      h._runAhead = 0;
      --p;
    } else {
      const uint32_t m = h._runBehind < p ? h._runBehind : p;
      h._runBehind -= m;
      h._runAhead += m;
      p -= m;
    }
  }
  return true;
}

void normalise(float (&q)[4]) {
  const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // A zero quaternion stays as it is instead of being divided by zero.
  if (length == 0.0f) return;
  for (float& c : q) c /= length;
}

// `to` = `from` + rates x factor, the quaternion normalised.
void advanceRecord(igKeyflowRecord& to, const igKeyflowRecord& from, const float (&rates)[ks::kChannels],
                   float factor) {
  for (int c = 0; c < 4; ++c) to._quaternion[c] = from._quaternion[c] + rates[c] * factor;
  normalise(to._quaternion);
  for (int c = 0; c < 3; ++c) to._translation[c] = from._translation[c] + rates[4 + c] * factor;
}

void setWindow(ContextHeader& h) {
  // Index 3 at an interval of 0.5 gives a window from 1.0 to 1.5.
  h._upper = static_cast<float>(h._index) * h._stream._interval;
  h._lower = static_cast<float>(h._index - 1) * h._stream._interval;
}

// --- Decoding --------------------------------------------------------------------

ValueCursor cursorAtStart(const igKeyflowStreamInfo& s, const int (&values)[3]) {
  return ValueCursor{0, {sectionBegin(s, values[0]), sectionBegin(s, values[1]), sectionBegin(s, values[2])}};
}

// Every read position back at its section's start.
void resetCursors(ContextHeader& h) {
  h._a = cursorAtStart(h._stream, ks::kAValues);
  h._b = cursorAtStart(h._stream, ks::kBValues);
  h._bNibbles = 0;
  h._c = cursorAtStart(h._stream, ks::kCValues);
}

void restart(ContextHeader& h) {
  const igKeyflowStreamInfo& s = h._stream;
  h._index = 0;
  h._upper = 0.0f;
  h._lower = 0.0f;
  resetCursors(h);
  h._direction = kNone;
  h._selector = 0;
  h._dry = 0;
  h._runBehind = 0;
  h._runAhead = 0;
  // The first run must be loaded before any mask pass, because masksForward starts by using up
  // what is ahead.
  if (!readRun<true>(h, h._runAhead)) h._dry = 1;
  // One starting mask byte per track; prepareStream has checked that the section holds that many.
  const uint8_t* masks = s._bytes + sectionBegin(s, ks::kMasks);
  for (int t = 0; t < s._trackCount; ++t) {
    TrackBlock& block = trackBlock(h, t);
    std::memset(&block, 0, sizeof block);
    for (float& rate : block._rates) {
      int64_t v = 0;
      // Once a read has failed, the remaining channels start from 0 and no step is taken.
      if (!h._dry && !readCoded<true>(s, ks::kACodes, ks::kAValues, h._a, true, v)) h._dry = 1;
      // The rates serve here as scratch space for the first record's raw values and are cleared
      // below.
      rate = static_cast<float>(v);
    }
    igKeyflowRecord& first = block._records[0];
    for (int c = 0; c < 4; ++c) first._quaternion[c] = block._rates[c] * s._scale;
    normalise(first._quaternion);
    for (int c = 0; c < 3; ++c) first._translation[c] = block._rates[4 + c] * s._scale;
    first._time = 0.0f;
    // Both records are equal at index 0, so whatever lies between them is the starting pose.
    block._records[1] = first;
    for (float& rate : block._rates) rate = 0.0f;
    block._mask = masks[t];
  }
}

bool stepForward(ContextHeader& h) {
  if (h._direction == kBackward) {
    uint32_t skipped;
    // The step just undone is taken again with its own mask, so no mask pass is made. The current
    // run, already split into ahead and behind, is only skipped to put the cursor after it.
    if (!readRun<true>(h, skipped)) return false;
  } else if (h._index > 0 && !masksForward(h)) {
    return false;
  }
  h._direction = kForward;
  const int n = h._stream._trackCount;
  for (int t = 0; t < n; ++t) {
    TrackBlock& block = trackBlock(h, t);
    if (block._mask == 0) continue;
    for (int c = 0; c < ks::kChannels; ++c) {
      if (!(block._mask & (1u << c))) continue;
      int64_t d;
      // A failure here leaves some rates changed, but the records, index and window still describe
      // the last whole step.
      if (!readChange<true>(h, d)) return false;
      // The change applies before the record moves: a rate of 5 with a change of +1 advances this
      // step by 6 times the scale.
      block._rates[c] += static_cast<float>(d);
    }
  }
  ++h._index;
  // The older record's slot becomes the later one and is overwritten, while the former later
  // record becomes the earlier.
  h._selector ^= 1;
  const float time = static_cast<float>(h._index) * h._stream._interval;
  for (int t = 0; t < n; ++t) {
    TrackBlock& block = trackBlock(h, t);
    igKeyflowRecord& next = block._records[h._selector];
    advanceRecord(next, block._records[h._selector ^ 1], block._rates, h._stream._scale);
    // The last step may pass the end: with a duration of 1.2 and an interval of 0.5, step 3 gets
    // time 1.2 instead of 1.5.
    next._time = time < h._stream._duration ? time : h._stream._duration;
  }
  setWindow(h);
  return true;
}

bool stepBackward(ContextHeader& h) {
  if (h._direction == kForward) {
    uint32_t skipped;
    // After a forward step the masks already fit the step to undo. Only the cursor moves, back
    // over the current run.
    if (!readRun<false>(h, skipped)) return false;
  } else if (!masksBackward(h)) {
    return false;
  }
  h._direction = kBackward;
  const int n = h._stream._trackCount;
  // Tracks and channels go in reverse, because the changes are read from the back of their
  // sections.
  for (int t = n - 1; t >= 0; --t) {
    TrackBlock& block = trackBlock(h, t);
    if (block._mask == 0) continue;
    for (int c = ks::kChannels - 1; c >= 0; --c) {
      if (!(block._mask & (1u << c))) continue;
      int64_t d;
      if (!readChange<false>(h, d)) return false;
      // The rate of the step before is restored first; the record before the present earlier one
      // is then that one minus this rate.
      block._rates[c] -= static_cast<float>(d);
    }
  }
  --h._index;
  // The present earlier record becomes the later one, and the other slot takes the newly computed
  // one.
  h._selector ^= 1;
  const float time = static_cast<float>(h._index - 1) * h._stream._interval;
  for (int t = 0; t < n; ++t) {
    TrackBlock& block = trackBlock(h, t);
    igKeyflowRecord& earlier = block._records[h._selector ^ 1];
    advanceRecord(earlier, block._records[h._selector], block._rates, -h._stream._scale);
    earlier._time = time;
  }
  setWindow(h);
  return true;
}

void decodeTo(ContextHeader& h, float t) {
  const float last = h._lastRequest;
  const float interval = h._stream._interval;
  // Restarts when nothing was decoded yet, when the time is practically zero, when it is nearer to
  // the start than to the last request (4 after 10, but not 6), or when it returns to the first
  // interval from beyond it.
  if (last == -1.0f || t < kRestartTime || t < last - t || (last >= interval && t < interval)) restart(h);
  if (t >= kRestartTime) {
    // Times past the end stop at the last record, since no step is made once the window reaches
    // the duration.
    while (!h._dry && t > h._upper && h._stream._duration - h._upper > kEndSlack)
      if (!stepForward(h)) h._dry = 1;
    while (!h._dry && t < h._lower)
      if (!stepBackward(h)) h._dry = 1;
  }
  h._lastRequest = t;
}

}  // namespace

uint32_t getContextSize(int trackCount) {
  if (trackCount < 0) return 0;
  const uint64_t size = kContextHeaderSize + uint64_t{kTrackBlockSize} * static_cast<uint64_t>(trackCount);
  return size <= UINT32_MAX ? static_cast<uint32_t>(size) : 0;
}

void* initContext(void* memory, int trackCount) {
  const uint32_t size = getContextSize(trackCount);
  if (!memory || size == 0) return nullptr;
  // Clearing also unbinds whatever stream a reused block was bound to before.
  std::memset(memory, 0, size);
  header(memory)._capacity = trackCount;
  return memory;
}

int getContextTrackCount(const void* context) {
  // Answers the capacity, not the bound stream's track count, so the memory goes back under the
  // count it was made for.
  return context ? static_cast<const ContextHeader*>(context)->_capacity : 0;
}

bool prepareStream(const void* block, uint32_t blockSize, igKeyflowStreamInfo& info) {
  // Cleared first, and the byte pointer is set only at the end, so a refused stream leaves it
  // null.
  std::memset(&info, 0, sizeof info);
  if (!block || blockSize < ks::kHeaderSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  auto word = [bytes](uint32_t offset) {
    int32_t v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
  };
  auto real = [bytes](uint32_t offset) {
    float v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
  };
  uint64_t end = ks::kHeaderSize;
  for (int s = 1; s <= ks::kSectionCount; ++s) {
    const int32_t size = word(ks::kSizeOffset[s]);
    if (size < 0 || static_cast<uint32_t>(size) % ks::kElementSize[s] != 0) return false;
    // Sections lie back to back after the header: sizes of 8 and 12 put the second 8 bytes and the
    // third 20 bytes behind it. The 64-bit end is compared with the block size each time, so the
    // stored offsets stay inside the block.
    info._sectionStart[s - 1] = static_cast<uint32_t>(end);
    end += static_cast<uint32_t>(size);
    if (end > blockSize) return false;
  }
  info._sectionStart[ks::kSectionCount] = static_cast<uint32_t>(end);
  const int32_t n = word(ks::kTrackCountOffset);
  const float duration = real(ks::kDurationOffset);
  const float rate = real(ks::kRateOffset);
  // Each track needs its starting mask byte.
  if (n < 0 || static_cast<uint32_t>(word(ks::kSizeOffset[ks::kMasks])) < static_cast<uint32_t>(n)) return false;
  if (!std::isfinite(rate) || !(rate > 0.0f) || !std::isfinite(duration) || !(duration >= 0.0f)) return false;
  const float interval = 1.0f / rate;
  // A tiny rate can still have an infinite reciprocal. The limit on duration times rate also
  // bounds how many steps a seek can take.
  if (!std::isfinite(interval) || static_cast<double>(duration) * rate > ks::kMaxSamples) return false;
  info._bytes = bytes;
  info._trackCount = n;
  info._scale = real(ks::kScaleOffset);
  info._duration = duration;
  info._interval = interval;
  return true;
}

bool prepareStream(const void* block, igKeyflowStreamInfo& info) {
  return prepareStream(block, block ? igGetSize(const_cast<void*>(block)) : 0, info);
}

bool bindStream(void* context, const igKeyflowStreamInfo& info, bool flag) {
  if (!context) return false;
  ContextHeader& h = header(context);
  // Unbound before the checks, so a refused stream does not leave the previous one in place.
  h._stream._bytes = nullptr;
  if (!info._bytes || info._trackCount > h._capacity) return false;
  // Copies the description but not the stream bytes, which must outlive the binding.
  h._stream = info;
  h._flag = flag ? 1 : 0;
  h._lastRequest = -1.0f;
  // Below zero until the first seek, which then decodes whatever time it asks for.
  h._index = -1;
  h._upper = -1.0f;
  h._lower = -1.0f;
  h._selector = 0;
  h._direction = kNone;
  h._dry = 0;
  resetCursors(h);
  return true;
}

const uint8_t* getBoundStream(const void* context) {
  return context ? static_cast<const ContextHeader*>(context)->_stream._bytes : nullptr;
}

const igKeyflowStreamInfo* getBoundInfo(const void* context) {
  return getBoundStream(context) ? &static_cast<const ContextHeader*>(context)->_stream : nullptr;
}

bool seek(void* context, int track, float time, const igKeyflowRecord*& earlier, const igKeyflowRecord*& later) {
  if (!getBoundStream(context)) return false;
  ContextHeader& h = header(context);
  if (track < 0 || track >= h._stream._trackCount) return false;
  // Tracks asked for at the same time share one decode: after the first, the window already holds
  // the time and the records are just looked up.
  if (h._index < 0 || time < h._lower || time > h._upper) decodeTo(h, time);
  if (h._index < 0) return false;
  TrackBlock& block = trackBlock(h, track);
  // Both pointers lead into the context, and a later seek that steps or restarts overwrites what
  // they point to.
  earlier = &block._records[h._selector ^ 1];
  later = &block._records[h._selector];
  return true;
}

}  // namespace igKeyflowDecoder

}  // namespace Gap::Sg
