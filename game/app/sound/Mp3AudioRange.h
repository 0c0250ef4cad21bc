// Where the audio of an MP3 file lies: after a leading "ID3" tag, before a
// trailing 128-byte "TAG" record.
#pragma once

#include <cstdint>

struct Mp3AudioRange {
  int64_t start;
  int64_t end;  // just past the last audio byte
};

// The range of a file of `fileSize` bytes from its first 10 bytes (`head`,
// as many as the file has) and, for files of 128 bytes or more, the 3 bytes
// at fileSize - 128 (`trailer`). 0, or -1: a file under 128 bytes, a tag
// whose size runs past the file, or audio that starts at or after its end.
int32_t FindMp3AudioRange(const uint8_t* head, int64_t fileSize, const uint8_t* trailer, Mp3AudioRange* out);
