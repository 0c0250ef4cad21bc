// The MP3 decoder library in feed mode: the caller owns the file and hands
// the decoder the bytes it asks for (where in the file, how many, into the
// caller's stream buffer); the decoder gives one frame of 1,152 stereo
// 16-bit samples a call into the caller's output buffer. MPEG-1 Layer III
// only. Decoding is done by libmpg123, one decoder per handle.
#pragma once

#include <cstdint>

#include "platform/psptypes.h"

// The range of the file the handle decodes and the caller's two buffers.
struct SceMp3InitArg {
  alignas(8) SceUInt64 mp3StreamStart;  // byte offset of the first audio byte
  alignas(8) SceUInt64 mp3StreamEnd;    // byte offset just past the last one
  void* mp3Buf;                         // stream buffer the caller fills
  SceInt32 mp3BufSize;
  void* pcmBuf;  // output buffer: at least one frame (4,608 bytes)
  SceInt32 pcmBufSize;
};
static_assert(sizeof(SceMp3InitArg) == 32, "console layout");

enum : int32_t {
  // The decoder needs stream data before it can give the next frame.
  SCE_MP3_ERROR_NEED_DATA = static_cast<int32_t>(0x80671402),
  SCE_MP3_ERROR_NOT_INITIALISED = static_cast<int32_t>(0x80671103),
  SCE_MP3_ERROR_BAD_HANDLE = static_cast<int32_t>(0x80671001),
  SCE_MP3_ERROR_NO_HANDLE = static_cast<int32_t>(0x80671201),
  SCE_MP3_ERROR_BAD_ARGUMENT = static_cast<int32_t>(0x80671301),
  // Not an MPEG-1 Layer III stream, or one the decoder cannot read.
  SCE_MP3_ERROR_BAD_STREAM = static_cast<int32_t>(0x80671401),
};

// Samples per channel of one output frame.
constexpr int kMp3FrameSamples = 1152;
// Handles that can be reserved at once.
constexpr int kMp3HandleCount = 2;

// Sets the library up (libmpg123 once a process) / releases every handle.
int sceMp3InitResource();
int sceMp3TermResource();
// A handle (0 or more) for the range and buffers of `arg`, or an error.
SceInt32 sceMp3ReserveMp3Handle(SceMp3InitArg* arg);
int sceMp3ReleaseMp3Handle(SceInt32 handle);
// Reads the first frame's header from the data fed so far: 0, or
// SCE_MP3_ERROR_BAD_STREAM for anything but MPEG-1 Layer III.
int sceMp3Init(SceInt32 handle);
// 1 when the stream buffer has room and the range is not read to its end.
int sceMp3CheckStreamDataNeeded(SceInt32 handle);
// Where the caller writes next (`dst`), how many bytes it may write
// (`toWrite`) and the file offset they come from (`srcPos`).
int sceMp3GetInfoToAddStreamData(SceInt32 handle, uint8_t** dst, SceInt32* toWrite, SceInt32* srcPos);
// `size` bytes were written where sceMp3GetInfoToAddStreamData said.
int sceMp3NotifyAddStreamData(SceInt32 handle, SceInt32 size);
// Decodes one frame into the output buffer (`dst` points at it): the bytes
// written, 0 at the end of the range (no loops left), or an error
// (SCE_MP3_ERROR_NEED_DATA: feed and call again). At the end of the range
// with loops left the stream starts again at its first byte, the loop count
// goes down (unless endless) and the sum of decoded samples restarts at 0.
int sceMp3Decode(SceInt32 handle, int16_t** dst);
// -1: endless; 0: play once.
int sceMp3SetLoopNum(SceInt32 handle, SceInt32 loop);
int sceMp3GetLoopNum(SceInt32 handle);
// Samples per channel decoded since the start or the last wrap.
int sceMp3GetSumDecodedSample(SceInt32 handle);
int sceMp3GetSamplingRate(SceInt32 handle);
// Kilobits per second of the first frame.
int sceMp3GetBitRate(SceInt32 handle);
int sceMp3GetMp3ChannelNum(SceInt32 handle);
int sceMp3GetMaxOutputSample(SceInt32 handle);
// Starts the range again from its first byte (the caller feeds anew).
int sceMp3ResetPlayPosition(SceInt32 handle);
