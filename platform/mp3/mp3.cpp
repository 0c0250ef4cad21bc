/*
 * Decodes a byte range of an MP3 file through libmpg123, using a small table of handles. Once the
 * library is initialised and a handle reserved, the caller repeats a cycle: ask for the buffer and
 * file offset, fill the buffer, report the byte count, then decode until more data is wanted.
 * Reporting feeds the decoder and advances readPos; decoding drains it and, at the end of the
 * range, stops or starts over with a new decoder. One mutex guards the table and the initialised
 * flag, so calls on different handles also wait for each other.
 */
#include "platform/mp3/mp3.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct Mp3Handle {
  bool reserved = false;
  SceMp3InitArg arg{};
  // Owned by the record, which has no destructor: closeDecoder must run before the record is
  // overwritten, or the decoder leaks. Null also after a restart that failed.
  mpg123_handle* decoder = nullptr;
  // File offset of the next byte the caller feeds.
  uint64_t readPos = 0;
  // Goes down by one at each wrap, so 2 plays the range three times.
  int32_t loop = 0;
  int32_t sumDecoded = 0;
  // This and the next two stay 0 until sceMp3Init succeeds; a restart keeps them.
  int32_t samplingRate = 0;
  int32_t bitRate = 0;
  int32_t channels = 0;
};

std::mutex gMp3Lock;
bool gMp3Initialised = false;
Mp3Handle gHandles[kMp3HandleCount];

// libmpg123 is set up once a process, before the first decoder exists.
void initLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// A decoder in feed mode that gives 16-bit stereo at every MPEG-1 rate, so
// that a mono file's frame has the same 4,608 bytes as a stereo one's.
mpg123_handle* openDecoder() {
  mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
  if (!decoder) return nullptr;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Drops the formats accepted by default, so that only the three added next can be chosen.
  mpg123_format_none(decoder);
  for (long rate : {32000L, 44100L, 48000L}) mpg123_format(decoder, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(decoder) != MPG123_OK) {
    mpg123_delete(decoder);
    return nullptr;
  }
  return decoder;
}

void closeDecoder(Mp3Handle& handle) {
  if (handle.decoder) mpg123_delete(handle.decoder);
  handle.decoder = nullptr;
}

// The handle's record, or null for a handle not reserved.
Mp3Handle* findHandle(SceInt32 handle) {
  // The caller must hold gMp3Lock for as long as it uses the result, since a release on another
  // thread resets the record.
  if (!gMp3Initialised || handle < 0 || handle >= kMp3HandleCount || !gHandles[handle].reserved) return nullptr;
  return &gHandles[handle];
}

// Back to the first byte of the range with a fresh decoder.
bool restartHandle(Mp3Handle& handle) {
  // Any bytes the old decoder still held go with it, so nothing fed before the restart is heard
  // after it. The loop count is left to the caller.
  closeDecoder(handle);
  handle.decoder = openDecoder();
  handle.readPos = handle.arg.mp3StreamStart;
  handle.sumDecoded = 0;
  return handle.decoder != nullptr;
}

// Bytes fed to the decoder and not yet consumed.
long bufferFill(const Mp3Handle& handle) {
  long fill = 0;
  double unused = 0.0;
  if (mpg123_getstate(handle.decoder, MPG123_BUFFERFILL, &fill, &unused) != MPG123_OK) return 0;
  return fill;
}

}  // namespace

int sceMp3InitResource() {
  initLibraryOnce();
  std::lock_guard<std::mutex> guard(gMp3Lock);
  gMp3Initialised = true;
  return 0;
}

int sceMp3TermResource() {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  for (Mp3Handle& handle : gHandles) {
    closeDecoder(handle);
    handle = Mp3Handle{};
  }
  gMp3Initialised = false;
  return 0;
}

SceInt32 sceMp3ReserveMp3Handle(SceMp3InitArg* arg) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  if (!gMp3Initialised) return SCE_MP3_ERROR_NOT_INITIALISED;
  // Room for a whole frame, 1,152 * 2 channels * 2 bytes = 4,608, is required here because
  // sceMp3Decode writes that much without checking the size again. An empty range (end equal to
  // start) is accepted.
  if (!arg || !arg->mp3Buf || arg->mp3BufSize <= 0 || !arg->pcmBuf ||
      arg->pcmBufSize < kMp3FrameSamples * 2 * static_cast<int>(sizeof(int16_t)) ||
      arg->mp3StreamEnd < arg->mp3StreamStart)
    return SCE_MP3_ERROR_BAD_ARGUMENT;
  for (int i = 0; i < kMp3HandleCount; ++i) {
    Mp3Handle& handle = gHandles[i];
    if (handle.reserved) continue;
    handle = Mp3Handle{};
    handle.arg = *arg;
    if (!restartHandle(handle)) return SCE_MP3_ERROR_NO_HANDLE;
    // Set only once the decoder exists, so a failed open leaves the slot free.
    handle.reserved = true;
    return i;
  }
  return SCE_MP3_ERROR_NO_HANDLE;
}

int sceMp3ReleaseMp3Handle(SceInt32 handle) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  closeDecoder(*found);
  *found = Mp3Handle{};
  return 0;
}

int sceMp3Init(SceInt32 handle) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // Makes the decoder look for the first frame, so data must have been fed before; too little of
  // it gives the same error as a foreign stream.
  if (mpg123_getformat(found->decoder, &rate, &channels, &encoding) != MPG123_OK) return SCE_MP3_ERROR_BAD_STREAM;
  mpg123_frameinfo info{};
  if (mpg123_info(found->decoder, &info) != MPG123_OK || info.version != MPG123_1_0 || info.layer != 3)
    return SCE_MP3_ERROR_BAD_STREAM;
  found->samplingRate = static_cast<int32_t>(info.rate);
  found->bitRate = info.bitrate;
  // Taken from the frame header, because the output format is forced to stereo and would say 2 for
  // a mono file too.
  found->channels = info.mode == MPG123_M_MONO ? 1 : 2;
  return 0;
}

int sceMp3CheckStreamDataNeeded(SceInt32 handle) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  // Measures what the decoder has not consumed: with an 8,192-byte buffer, 8,191 bytes pending
  // still answer 1 and 8,192 answer 0.
  return found->readPos < found->arg.mp3StreamEnd && bufferFill(*found) < found->arg.mp3BufSize ? 1 : 0;
}

int sceMp3GetInfoToAddStreamData(SceInt32 handle, uint8_t** dst, SceInt32* toWrite, SceInt32* srcPos) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  // Cannot wrap below zero: reserving demands end >= start, and sceMp3NotifyAddStreamData never
  // moves readPos past the end. With 1,000 bytes left and a 4,096-byte buffer, toWrite is 1,000.
  const uint64_t left = found->arg.mp3StreamEnd - found->readPos;
  if (dst) *dst = static_cast<uint8_t*>(found->arg.mp3Buf);
  if (toWrite) *toWrite = static_cast<SceInt32>(std::min<uint64_t>(left, found->arg.mp3BufSize));
  if (srcPos) *srcPos = static_cast<SceInt32>(found->readPos);
  return 0;
}

int sceMp3NotifyAddStreamData(SceInt32 handle, SceInt32 size) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  const uint64_t left = found->arg.mp3StreamEnd - found->readPos;
  if (size < 0 || size > found->arg.mp3BufSize || static_cast<uint64_t>(size) > left) return SCE_MP3_ERROR_BAD_ARGUMENT;
  if (size > 0 && mpg123_feed(found->decoder, static_cast<const unsigned char*>(found->arg.mp3Buf), size) != MPG123_OK)
    return SCE_MP3_ERROR_BAD_STREAM;
  // Moves only after a successful feed, so a refused block is asked for again from the same
  // offset.
  found->readPos += static_cast<uint64_t>(size);
  return 0;
}

int sceMp3Decode(SceInt32 handle, int16_t** dst) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  constexpr int kFrameBytes = kMp3FrameSamples * 2 * static_cast<int>(sizeof(int16_t));
  for (;;) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int result = mpg123_decode_frame(found->decoder, &frame, &audio, &bytes);
    if (result == MPG123_NEW_FORMAT) continue;
    if (result == MPG123_OK) {
      // A frame is 1,152 samples; a short one (never in MPEG-1 Layer III)
      // is padded with silence, a longer one cut.
      auto* out = static_cast<int16_t*>(found->arg.pcmBuf);
      const size_t copied = std::min<size_t>(bytes, kFrameBytes);
      if (audio && copied > 0) std::memcpy(out, audio, copied);
      std::memset(reinterpret_cast<uint8_t*>(out) + copied, 0, kFrameBytes - copied);
      found->sumDecoded += kMp3FrameSamples;
      if (dst) *dst = out;
      return kFrameBytes;
    }
    if (result != MPG123_NEED_MORE) return SCE_MP3_ERROR_BAD_STREAM;
    if (found->readPos < found->arg.mp3StreamEnd) return SCE_MP3_ERROR_NEED_DATA;
    // The range is used up.
    if (found->loop == 0) return 0;
    if (found->loop > 0) --found->loop;
    // The new decoder is empty, so no frame can come from this call; the caller has to feed again
    // from mp3StreamStart.
    if (!restartHandle(*found)) return SCE_MP3_ERROR_BAD_STREAM;
    return SCE_MP3_ERROR_NEED_DATA;
  }
}

int sceMp3SetLoopNum(SceInt32 handle, SceInt32 loop) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  // Any negative count becomes -1, which sceMp3Decode neither stops at nor counts down.
  found->loop = loop < 0 ? -1 : loop;
  return 0;
}

namespace {

template <typename Read>
int readField(SceInt32 handle, Read read) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  return found ? read(*found) : SCE_MP3_ERROR_BAD_HANDLE;
}

}  // namespace

int sceMp3GetLoopNum(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle& h) { return h.loop; });
}
int sceMp3GetSumDecodedSample(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle& h) { return h.sumDecoded; });
}
int sceMp3GetSamplingRate(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle& h) { return h.samplingRate; });
}
int sceMp3GetBitRate(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle& h) { return h.bitRate; });
}
int sceMp3GetMp3ChannelNum(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle& h) { return h.channels; });
}
int sceMp3GetMaxOutputSample(SceInt32 handle) {
  return readField(handle, [](const Mp3Handle&) { return kMp3FrameSamples; });
}

int sceMp3ResetPlayPosition(SceInt32 handle) {
  std::lock_guard<std::mutex> guard(gMp3Lock);
  Mp3Handle* found = findHandle(handle);
  if (!found) return SCE_MP3_ERROR_BAD_HANDLE;
  return restartHandle(*found) ? 0 : SCE_MP3_ERROR_BAD_STREAM;
}
