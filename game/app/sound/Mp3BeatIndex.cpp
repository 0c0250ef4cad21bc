/*
 * Walks an MP3 file's frame headers and notes, for each half-beat, the frame that is sounding when
 * it starts. Begin resets the state; Run then goes frame by frame, comparing each frame's end time
 * with the next half-beat's start, and can stop after a number of frames and be called again. The
 * change lists are not kept, so each Run needs the same ones that Begin was given.
 */
#include "game/app/sound/Mp3BeatIndex.h"

#include <cstring>

namespace {

constexpr int32_t kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int32_t kRates[4] = {44100, 48000, 32000, 0};
// 64 start positions for a 4-byte header, plus the 3 bytes the last of them needs.
constexpr int32_t kSearchRead = 67;
constexpr int32_t kFrameSamples = 1152;

}  // namespace

Mp3FrameHeader ReadMp3FrameHeader(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xFA) != 0xFA) return {0, 0};
  const int32_t kbps = kKbps[p[2] >> 4];
  const int32_t rate = kRates[(p[2] >> 2) & 3];
  if (kbps == 0 || rate == 0) return {0, 0};
  // For 128 kbps at 44100 Hz: 128000 * 144 / 44100 gives 417 bytes, or 418 with the padding bit
  // set.
  return {kbps * 1000 * 144 / rate + ((p[2] >> 1) & 1), rate};
}

void Mp3BeatIndexScan::Begin(Mp3BeatRecord* records, int64_t start, int64_t end, const int32_t* tempos,
                             const int32_t* signatures, float startTime) {
  *this = Mp3BeatIndexScan{};
  _records = records;
  for (int32_t i = 0; i < kHalfBeatCount; ++i) records[i] = {-1, -1};
  _start = start;
  _end = end;
  _position = start;
  _measure = HalfBeatMeasure{};
  _measure.Read(tempos, signatures, 0);
  // The first half-beat starts at the start time.
  _running = startTime;
}

bool Mp3BeatIndexScan::FindHeader(Mp3ReadAt read, void* context, uint8_t (&header)[4]) {
  uint8_t window[kSearchRead];
  int64_t at = _position;
  while (at < _end - 3) {
    const int32_t want = static_cast<int32_t>(_end - at < kSearchRead ? _end - at : kSearchRead);
    const int32_t got = read(context, at, window, want);
    if (got < 4) return false;
    for (int32_t i = 0; i + 4 <= got; ++i) {
      if (ReadMp3FrameHeader(window + i).size > 0) {
        _position = at + i;
        std::memcpy(header, window + i, 4);
        return true;
      }
    }
    // Steps back 3 bytes, so a header lying across two windows is still found.
    at += got - 3;
  }
  return false;
}

int32_t Mp3BeatIndexScan::Run(Mp3ReadAt read, void* context, const int32_t* tempos, const int32_t* signatures,
                              bool yield, int32_t budgetFrames) {
  int32_t scanned = 0;
  while (_measures < kHalfBeatMeasures) {
    if (_position >= _end - 3) return 1;
    uint8_t header[4];
    if (read(context, _position, header, 4) != 4) return 1;
    if (std::memcmp(header, "LIST", 4) == 0) return 1;
    Mp3FrameHeader frame = ReadMp3FrameHeader(header);
    if (frame.size == 0) {
      if (!FindHeader(read, context, header)) return 1;
      frame = ReadMp3FrameHeader(header);
    }
    // Taken from the frame count and not summed up, so rounding does not build up. At 120 beats a
    // minute and 44100 Hz, half-beat 1 starts at 0.25 s; frame 9 ends at 0.261 s and gets it.
    const float frameEnd = static_cast<float>(_frame + 1) * kFrameSamples / static_cast<float>(frame.samplingRate);
    // Every half-beat that starts within this frame (one at most but for
    // tempos above 1,000 beats a minute).
    while (_halfBeat < kHalfBeatCount && _measures < kHalfBeatMeasures && _running < frameEnd) {
      _records[_halfBeat] = {_position - _start, _frame};
      // A half-beat lasts as one of the measure it lies in.
      _running += _measure.Step();
      ++_halfBeat;
      if (++_inMeasure >= _measure.halfBeats) {
        _inMeasure = 0;
        ++_measures;
        if (_measures < kHalfBeatMeasures) _measure.Read(tempos, signatures, _measures);
      }
    }
    _position += frame.size;
    ++_frame;
    if (yield && ++scanned >= budgetFrames) return 0;
  }
  return 1;
}
