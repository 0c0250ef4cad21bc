#include "game/app/sound/Mp3AudioRange.h"

namespace {

constexpr int64_t kTrailerSize = 128;
constexpr int64_t kTagHeaderSize = 10;

}  // namespace

int32_t FindMp3AudioRange(const uint8_t* head, int64_t fileSize, const uint8_t* trailer, Mp3AudioRange* out) {
  if (fileSize < kTrailerSize) return -1;
  int64_t start = 0;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
    // Four size bytes of 7 bits each, after the 10-byte header.
    int64_t size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (head[i] & 0x7F);
    start = size + kTagHeaderSize;
  }
  int64_t end = fileSize;
  if (trailer[0] == 'T' && trailer[1] == 'A' && trailer[2] == 'G') end -= kTrailerSize;
  // A tag claiming more than the file holds leaves no audio to play.
  if (start >= end) return -1;
  *out = {start, end};
  return 0;
}
