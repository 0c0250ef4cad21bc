// The MP3 player behind the music kind 2 of CSoundManager: a decoding
// thread "SceMainSampleBgmMp3" that feeds the platform MP3 decoder from the
// file and plays its frames through virtual audio, controlled from the main
// thread through an event flag of the same name. For edits it also builds
// an index from half-beats to MP3 frames, so that playback can start on
// any half-beat.
//
// Every call but the thread's own comes from the main thread.
#pragma once

#include <cstdint>

#include "game/app/sound/HalfBeatTable.h"
#include "game/app/sound/Mp3BeatIndex.h"

class CSoundManager;

namespace mp3 {

// Bits of the event flag.
enum : uint32_t {
  kNoThread = 0x1,     // no decoding thread exists
  kThreadIdle = 0x10,  // the thread exists and is not decoding
  kDecoding = 0x100,   // decoding requested / running; cleared to end it
  kRun = 0x1000,       // the decoding loop proceeds only while set
};
inline constexpr int32_t kReadBufferSize = 8192;
inline constexpr int32_t kOutputBufferSize = 9216;
// Frames output at volume 0 after a start, so that it begins without a click.
inline constexpr int32_t kMutedStartFrames = 3;

// The event flag, the half-beat index and the thread for `owner`'s path,
// buffers and volumes: 0, or -1 (nothing kept).
int32_t Enable(CSoundManager* owner);
// Ends the thread, deletes the flag and frees the index.
void Disable();
// Plays from the start time's half-beat (mode 0) or from the beginning: 0,
// or -1 (no memory stick, no such half-beat, the thread failed).
int32_t Start(int32_t loop, int32_t mode, float startTime);
// Opens the file and stops before the first frame, paused: 0 or -1.
int32_t Prepare(int32_t wait, int32_t mode, float startTime);
// 1 pauses after the frame in progress, 0 resumes.
void Pause(int32_t on);
// Ends the thread: 0, or the wait's error.
int32_t Stop();
// Seconds from the song start of what was output.
float Time();
// True while the decoding thread has the file open.
bool IsDecoding();
// True while the decoding thread runs and is not held.
bool IsRunning();
bool IsPlaying();

// On the thread, or from the music-folder browser to test a file: opens the
// owner's path and the decoder over its audio range. 0 (also when already
// open), -1, or the file's error.
int32_t OpenMp3Stream();
void CloseMp3Stream();

// One step of the half-beat index build over the owner's path: -1 while it
// goes on (with `yield`, after 1.3 s of work), -8 or -9 when the file
// cannot be read (-9: the memory stick went away), else the measure count.
int32_t BuildBeatIndex(const int32_t* tempos, const int32_t* signatures, int32_t yield, float startTime);
int32_t GetBeatIndexResult();
// 0: start at a half-beat; else from the beginning.
void SetIndexMode(int32_t mode);
const Mp3BeatRecord* GetBeatIndex();
const float (&GetHalfBeatTable())[kHalfBeatCount];
// The event flag's pattern, for tests.
uint32_t GetFlagBits();

}  // namespace mp3
