// The index from an edit's half-beats to the MP3 frames they fall in, built
// by scanning the frame headers of a file's audio range, so that playback
// can start on any half-beat.
#pragma once

#include <cstdint>

#include "game/app/sound/HalfBeatTable.h"

struct Mp3BeatRecord {
  alignas(8) int64_t offset;  // of the frame from the audio start; -1 unknown
  int32_t frame;              // -1 unknown
};
static_assert(sizeof(Mp3BeatRecord) == 16);

// The MPEG-1 Layer III frame header at `p` (4 bytes): its size in bytes
// and sampling rate, or 0 when the bytes are no valid header.
struct Mp3FrameHeader {
  int32_t size;
  int32_t samplingRate;
};
Mp3FrameHeader ReadMp3FrameHeader(const uint8_t* p);

// Reads `size` bytes at file offset `offset` into `out`: the bytes read.
using Mp3ReadAt = int32_t (*)(void* context, int64_t offset, uint8_t* out, int32_t size);

// The scan, resumable: the state between calls of a build that yields.
class Mp3BeatIndexScan {
 public:
  // Starts a scan of [start, end) for the two change lists; every record
  // -1. Half-beat 0 falls on `startTime`.
  void Begin(Mp3BeatRecord* records, int64_t start, int64_t end, const int32_t* tempos, const int32_t* signatures,
             float startTime);
  // Scans until the end, or (with `yield`) until `budgetFrames` frames were
  // scanned: 1 done, 0 to be continued.
  int32_t Run(Mp3ReadAt read, void* context, const int32_t* tempos, const int32_t* signatures, bool yield,
              int32_t budgetFrames);
  int32_t Measures() const { return _measures; }
  // The last position scanned: the end of the audio found.
  int64_t Position() const { return _position; }

 private:
  // Searches forward from the scan position for a valid header.
  bool FindHeader(Mp3ReadAt read, void* context, uint8_t (&header)[4]);

  Mp3BeatRecord* _records = nullptr;
  int64_t _start = 0;
  int64_t _end = 0;
  int64_t _position = 0;
  int32_t _frame = 0;
  float _running = 0.0f;  // the start of the next half-beat (s)
  int32_t _halfBeat = 0;
  int32_t _inMeasure = 0;
  int32_t _measures = 0;
  HalfBeatMeasure _measure;
};
