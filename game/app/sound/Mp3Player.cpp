/*
 * Plays an MP3 file on a thread of its own, steered through the bits of one event flag. Enable
 * creates the flag, the index and the thread; Start or Prepare picks a half-beat and starts the
 * thread, which opens the stream, sets kDecoding and waits for kRun before each frame. Start sets
 * kRun, Pause clears or sets it, and Stop clears kDecoding and waits for the thread to end.
 * BuildBeatIndex fills the index and the time table that let a request begin in mid-song. All of
 * it shares the single `gPlayer`.
 */
#include "game/app/sound/Mp3Player.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/app/FileLocks.h"
#include "game/app/MemoryStick.h"
#include "game/app/PspFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3AudioRange.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/event_flag.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/time.h"
#include "platform/mp3/mp3.h"
#include "platform/mp3/vaudio.h"
#include "platform/utility/module.h"

namespace mp3 {

namespace {

constexpr const char* kName = "SceMainSampleBgmMp3";
constexpr int32_t kPriority = 16;
constexpr int32_t kStackSize = 65536;
constexpr SceUInt kRunWait = 1000000;
constexpr int32_t kFeedRetries = 10;
// 1.3 seconds, the time after which a yielding index build hands back control.
constexpr int64_t kYieldMicroseconds = 1300000;
constexpr int32_t kScanFrames = 256;

struct Player {
  CSoundManager* owner = nullptr;
  SceUID flag = -1;
  SceUID thread = -1;
  // Resources of the thread.
  bool codecLoaded = false;
  bool vaudioLoaded = false;
  // The memory-stick file layer's locks, when the player made them.
  bool fileLayerStarted = false;
  // Tells the thread whether to close the stream at its end: one that was open before it started
  // is left open.
  bool openedByThread = false;
  // Resources of the open file.
  bool mp3Loaded = false;
  bool fileOpen = false;
  bool decoderReady = false;
  bool channelReserved = false;
  SceInt32 handle = -1;
  tagPspFile file;
  Mp3AudioRange range = {0, 0};
  // Read state.
  bool readPending = false;
  // Where the file stands after the reads so far; Feed seeks when the decoder wants data from
  // elsewhere.
  int64_t streamPosition = 0;
  int32_t pendingSize = 0;
  int32_t reads = 0;
  // Decode state; read by the main thread while the thread runs.
  int32_t frames = 0;
  std::atomic<int32_t> ended{1};
  std::atomic<int64_t> samples{0};
  // The decoder's sample total after the previous frame; a smaller one means that the stream has
  // looped.
  int32_t lastSum = 0;
  // Frames still to be output at volume 0 after a start.
  std::atomic<int32_t> muting{0};
  int32_t outputMode = 0;
  int32_t startHalfBeat = -1;
  // Any value but 0 makes requests ignore the index and play from the start of the audio.
  int32_t indexMode = 0;
  // The current request.
  int32_t mode = -1;
  float startTime = -1.0f;
  bool playing = false;
  // The half-beat index and its build.
  std::unique_ptr<Mp3BeatRecord[]> index;
  float table[kHalfBeatCount] = {};
  Mp3BeatIndexScan scan;
  int32_t indexState = 0;
  int32_t indexResult = 0;
  float indexStartTime = 0.0f;
};

Player gPlayer;

// The kernel call takes the bits to keep, hence the complement.
void ClearBits(uint32_t bits) { sceKernelClearEventFlag(gPlayer.flag, ~bits); }
void SetBits(uint32_t bits) { sceKernelSetEventFlag(gPlayer.flag, bits); }
bool HasBits(uint32_t bits) { return (GetFlagBits() & bits) == bits; }

// Finishes the read in flight (waiting only when asked): its bytes go to
// the decoder and the stream position moves on. False on an error.
bool FinishRead(bool wait) {
  if (!gPlayer.readPending) return true;
  int64_t result = 0;
  const int32_t status = wait ? PspFileWaitAsync(&gPlayer.file, &result) : PspFilePollAsync(&gPlayer.file, &result);
  // 1 means that the read is still running, which is no error when polling.
  if (status == 1) return true;
  gPlayer.readPending = false;
  if (status < 0 || result < 0) return false;
  sceMp3NotifyAddStreamData(gPlayer.handle, static_cast<SceInt32>(result));
  gPlayer.streamPosition += result;
  ++gPlayer.reads;
  return true;
}

// Feeds the decoder: finishes a pending read, or starts the next one where
// the decoder asks.
bool Feed(bool wait) {
  if (gPlayer.readPending) return FinishRead(wait);
  if (sceMp3CheckStreamDataNeeded(gPlayer.handle) <= 0) return true;
  uint8_t* dst = nullptr;
  SceInt32 toWrite = 0;
  SceInt32 position = 0;
  if (sceMp3GetInfoToAddStreamData(gPlayer.handle, &dst, &toWrite, &position) < 0) return false;
  if (toWrite <= 0) return true;
  // After a loop the decoder asks for data from an earlier position than the last read reached.
  if (position != gPlayer.streamPosition) {
    if (PspFileSeek(&gPlayer.file, position, PSP_SEEK_SET) < 0) return false;
    gPlayer.streamPosition = position;
  }
  if (PspFileReadAsync(&gPlayer.file, dst, static_cast<uint32_t>(toWrite)) < 0) return false;
  gPlayer.readPending = true;
  // Without `wait` the read goes on while frames are decoded, and a later Feed hands its bytes
  // over.
  return wait ? FinishRead(true) : true;
}

int32_t OutputVolume() {
  const CSoundManager& owner = *gPlayer.owner;
  // 32768 / 100 is cut to 327, so full volume and setting give 327 * 100 * 100 / 100 = 32700, and
  // half volume gives 16350.
  return (32768 / 100) * owner.GetMusicVolumeAtomic() * owner.GetMusicSettingAtomic() / 100;
}

void DecodeLoop() {
  int16_t silence[kMp3FrameSamples * 2] = {};
  for (;;) {
    SceUInt bits = 0;
    // A paused player sleeps here. kDecoding is tested only after waking, so Stop can end a paused
    // thread by clearing that bit and then setting kRun.
    sceKernelWaitEventFlagCB(gPlayer.flag, kRun, PSP_EVENT_WAITAND, &bits, nullptr);
    if (!HasBits(kDecoding)) break;
    if (!IsMemoryStickReady()) {
      gPlayer.ended = 1;
      break;
    }
    int16_t* pcm = nullptr;
    int32_t result = sceMp3Decode(gPlayer.handle, &pcm);
    // Each retry waits for one step of reading, so a slow stick delays the frame instead of ending
    // the music; after ten the error stands.
    for (int32_t retry = 0; result == SCE_MP3_ERROR_NEED_DATA && retry < kFeedRetries; ++retry) {
      if (!Feed(true)) break;
      result = sceMp3Decode(gPlayer.handle, &pcm);
    }
    if (result < 0) break;
    if (result == 0) {
      gPlayer.ended = 1;
      break;
    }
    const int32_t sum = sceMp3GetSumDecodedSample(gPlayer.handle);
    if (sum < gPlayer.lastSum) {
      // The stream wrapped around: time restarts from the start half-beat.
      gPlayer.frames = 0;
      gPlayer.samples = 0;
    }
    gPlayer.lastSum = sum;
    ++gPlayer.frames;
    int32_t volume = OutputVolume();
    if (gPlayer.muting > 0) {
      --gPlayer.muting;
      volume = 0;
    }
    // Blocks until the output takes the frame, which sets the pace of the loop: 1152 samples last
    // about 26 ms at 44100 Hz.
    sceVaudioOutputBlocking(volume, pcm ? pcm : silence);
    gPlayer.samples += kMp3FrameSamples;
    if (!Feed(false)) break;
  }
  sceVaudioOutputBlocking(0, silence);
  // A read in flight still writes into the stream buffer, so it has to end before the stream is
  // closed.
  FinishRead(true);
  gPlayer.ended = 1;
}

int Mp3BgmThread(SceSize, void*) {
  const bool alreadyOpen = gPlayer.fileOpen;
  if (OpenMp3Stream() < 0) {
    ClearBits(kDecoding);
    // RunThread waits for either bit, so setting this one reports the failure without using up its
    // timeout.
    SetBits(kThreadIdle);
    return 0;
  }
  gPlayer.openedByThread = !alreadyOpen;
  gPlayer.ended = 0;
  ClearBits(kThreadIdle);
  // Set only when the stream is open and the counters are reset, because Start uses the decoder
  // handle as soon as it sees this bit.
  SetBits(kDecoding);
  DecodeLoop();
  if (gPlayer.openedByThread) CloseMp3Stream();
  gPlayer.openedByThread = false;
  ClearBits(kDecoding);
  SetBits(kThreadIdle);
  return 0;
}

void ReleaseThreadResources() {
  // A thread can only be deleted when it is not running, so Disable calls Stop first.
  if (gPlayer.thread >= 0) sceKernelDeleteThread(gPlayer.thread);
  gPlayer.thread = -1;
  if (gPlayer.fileLayerStarted) TermFileLocks();
  gPlayer.fileLayerStarted = false;
  if (gPlayer.codecLoaded) sceUtilityUnloadModule(PSP_MODULE_AV_AVCODEC);
  if (gPlayer.vaudioLoaded) sceUtilityUnloadModule(PSP_MODULE_AV_VAUDIO);
  gPlayer.codecLoaded = gPlayer.vaudioLoaded = false;
}

int32_t CreateThread() {
  if (!HasBits(kNoThread)) return static_cast<int32_t>(0x80000042);
  ClearBits(kNoThread);
  gPlayer.vaudioLoaded = sceUtilityLoadModule(PSP_MODULE_AV_VAUDIO) == 0;
  gPlayer.codecLoaded = sceUtilityLoadModule(PSP_MODULE_AV_AVCODEC) == 0;
  // The player's files are read through the memory-stick file layer, which
  // opens nothing without its locks; locks made before are kept.
  if (GetFileLockState().msLock < 0) gPlayer.fileLayerStarted = InitFileLocks() == 0;
  const bool layerReady = GetFileLockState().msLock >= 0;
  gPlayer.thread = sceKernelCreateThread(kName, &Mp3BgmThread, kPriority, kStackSize, 0, nullptr);
  // Everything is tried before the check, and the release undoes just the parts that were
  // obtained.
  if (!gPlayer.vaudioLoaded || !gPlayer.codecLoaded || !layerReady || gPlayer.thread < 0) {
    ReleaseThreadResources();
    SetBits(kNoThread);
    return -1;
  }
  SetBits(kThreadIdle);
  return 0;
}

// Starts the thread held (bit kRun clear); with `wait`, until it decodes.
int32_t RunThread(int32_t wait) {
  // The idle bit left by the previous run would end the wait below at once. With kRun clear, the
  // thread opens the stream and then holds before its first frame.
  ClearBits(kRun | kThreadIdle);
  gPlayer.ended = 0;
  if (sceKernelStartThread(gPlayer.thread, 0, nullptr) < 0) return -1;
  if (!wait) return 0;
  SceUInt timeout = kRunWait;
  SceUInt bits = 0;
  // The thread answers kDecoding when the file opened, kThreadIdle when not.
  if (sceKernelWaitEventFlag(gPlayer.flag, kDecoding | kThreadIdle, PSP_EVENT_WAITOR, &bits, &timeout) < 0) return -1;
  return (bits & kDecoding) ? 0 : -1;
}

// The half-beat of a request, or -1 when it cannot start.
int32_t StartHalfBeat(int32_t mode, float startTime, bool needKnownZero) {
  if (mode != 0) return 0;
  // Takes the first half-beat not before the start time: with entries at 0, 0.25 and 0.5 s, a
  // start at 0.3 s gives half-beat 2.
  const int32_t beat = HalfBeatIndexOf(gPlayer.table, startTime);
  if (beat < 0 || beat >= kHalfBeatCount || !gPlayer.index) return -1;
  // Half-beat 0 can be played without an index, as it needs no offset, but a prepare asks for a
  // known frame even there.
  if ((beat > 0 || needKnownZero) && gPlayer.index[beat].frame < 0) return -1;
  return beat;
}

// Step 2 of start and prepare: 0, 1 when the request is already current,
// or -1.
int32_t SetUpRequest(int32_t mode, float startTime, int32_t wait, bool prepare) {
  // The stream is already open for this very request, so it is kept: this is what lets Start
  // follow Prepare without opening the file again.
  if (gPlayer.mode == mode && gPlayer.startTime == startTime && HasBits(kDecoding)) return 1;
  const int32_t beat = StartHalfBeat(gPlayer.indexMode == 0 ? mode : 1, startTime, prepare);
  // Refused before anything is stopped, so music that is playing goes on.
  if (beat < 0) return -1;
  if (HasBits(kDecoding)) Stop();
  // Stored after Stop, which resets the mode and start time, and before the thread starts, as it
  // reads the half-beat when opening the stream.
  gPlayer.mode = mode;
  gPlayer.startTime = startTime;
  gPlayer.startHalfBeat = beat;
  return RunThread(wait) < 0 ? -1 : 0;
}

int32_t ReadAt(void* context, int64_t offset, uint8_t* out, int32_t size) {
  auto* file = static_cast<tagPspFile*>(context);
  if (PspFileSeek(file, offset, PSP_SEEK_SET) < 0) return 0;
  const int64_t got = PspFileRead(file, out, static_cast<uint32_t>(size));
  // A failed read counts as no bytes, which the index scan takes as the end of the audio.
  return got < 0 ? 0 : static_cast<int32_t>(got);
}

// The audio range of the open file `file`: 0 or -1.
int32_t FindRange(tagPspFile* file, Mp3AudioRange* range) {
  const int64_t size = PspFileGetSize(file);
  uint8_t head[10] = {};
  uint8_t trailer[3] = {};
  if (size < 0) return -1;
  ReadAt(file, 0, head, static_cast<int32_t>(size < 10 ? size : 10));
  if (size >= 128) ReadAt(file, size - 128, trailer, 3);
  const int32_t result = FindMp3AudioRange(head, size, trailer, range);
  // OpenMp3Stream sets its stream position to 0 after this call and relies on the rewind.
  PspFileSeek(file, 0, PSP_SEEK_SET);
  return result;
}

}  // namespace

uint32_t GetFlagBits() {
  SceKernelEventFlagInfo info{};
  info.size = sizeof(info);
  // Without a flag there can be no thread, so callers see no decoding and no running.
  if (gPlayer.flag < 0 || sceKernelReferEventFlagStatus(gPlayer.flag, &info) < 0) return kNoThread;
  return info.currentPattern;
}

int32_t Enable(CSoundManager* owner) {
  gPlayer.owner = owner;
  sceMp3InitResource();
  // Starts with kNoThread set, the bit CreateThread demands before it makes a thread.
  gPlayer.flag = sceKernelCreateEventFlag(kName, PSP_EVENT_WAITMULTIPLE, kNoThread, nullptr);
  if (gPlayer.flag < 0) return -1;
  gPlayer.index.reset(new (std::nothrow) Mp3BeatRecord[kHalfBeatCount]);
  if (!gPlayer.index || CreateThread() < 0) {
    gPlayer.index.reset();
    sceKernelDeleteEventFlag(gPlayer.flag);
    gPlayer.flag = -1;
    return -1;
  }
  for (int32_t i = 0; i < kHalfBeatCount; ++i) gPlayer.index[i] = {-1, -1};
  gPlayer.mode = -1;
  gPlayer.startTime = -1.0f;
  return 0;
}

void Disable() {
  // First, because a live thread still uses the flag, the index and the owner released below.
  Stop();
  ReleaseThreadResources();
  if (gPlayer.flag >= 0) sceKernelDeleteEventFlag(gPlayer.flag);
  gPlayer.flag = -1;
  gPlayer.index.reset();
  gPlayer.owner = nullptr;
}

int32_t Start(int32_t loop, int32_t mode, float startTime) {
  if (!IsMemoryStickReady()) return -1;
  if (SetUpRequest(mode, startTime, 1, false) < 0) return -1;
  // The handle exists by now, since the request waited for the thread to open the stream. -1 loops
  // without end, 0 plays once.
  sceMp3SetLoopNum(gPlayer.handle, loop ? -1 : 0);
  // Opening the stream sets this to 0, so it must be set afterwards, and before kRun lets the
  // first frame out.
  gPlayer.muting = kMutedStartFrames;
  SetBits(kRun);
  gPlayer.playing = true;
  return 0;
}

int32_t Prepare(int32_t wait, int32_t mode, float startTime) {
  if (!IsMemoryStickReady()) return -1;
  return SetUpRequest(mode, startTime, wait, true) < 0 ? -1 : 0;
}

void Pause(int32_t on) {
  if (on == 1) {
    // The thread completes the frame it has in hand and then sleeps at the top of its loop.
    ClearBits(kRun);
  } else {
    SetBits(kRun);
  }
}

int32_t Stop() {
  if (gPlayer.flag < 0 || gPlayer.thread < 0) return 0;
  // In this order a paused thread wakes to find kDecoding gone and leaves; the other way round it
  // could still play a frame.
  ClearBits(kDecoding);
  SetBits(kRun);
  // The thread finishes its own read in flight: the file is its own.
  const int32_t result = sceKernelWaitThreadEnd(gPlayer.thread, nullptr);
  gPlayer.playing = false;
  // Forgets the request, so the same one starts the thread again next time.
  gPlayer.mode = -1;
  gPlayer.startTime = -1.0f;
  return result < 0 ? result : 0;
}

float Time() {
  const int32_t rate = gPlayer.owner ? gPlayer.owner->GetMp3Info().samplingRate : 0;
  if (rate == 0 || gPlayer.startHalfBeat < 0 || gPlayer.ended) return 0.0f;
  const int64_t startFrame = gPlayer.index ? gPlayer.index[gPlayer.startHalfBeat].frame : 0;
  // Adds the part skipped by starting at a half-beat: from start frame 100 with 50 frames played,
  // 150 * 1152 / 44100 gives 3.92 s.
  const int64_t base = startFrame > 0 ? startFrame * kMp3FrameSamples : 0;
  return static_cast<float>(static_cast<double>(gPlayer.samples + base) / rate);
}

bool IsDecoding() { return HasBits(kDecoding); }
bool IsRunning() { return HasBits(kDecoding) && HasBits(kRun) && !gPlayer.ended; }
bool IsPlaying() { return gPlayer.playing; }

int32_t OpenMp3Stream() {
  if (gPlayer.fileOpen) return 0;
  CSoundManager& owner = *gPlayer.owner;
  CSoundManager::Mp3FileInfo& info = owner.GetMp3Info();
  const int32_t opened = PspFileOpen(&gPlayer.file, owner.GetMp3Path(), PSP_O_RDONLY, 0);
  if (opened < 0) return opened;
  gPlayer.fileOpen = true;
  gPlayer.mp3Loaded = sceUtilityLoadModule(PSP_MODULE_AV_MP3) == 0;
  gPlayer.decoderReady = sceMp3InitResource() == 0;
  // The record's offset counts from the start of the audio, not of the file. Giving the decoder
  // this later start makes it treat the half-beat as the beginning of its stream, also when it
  // loops.
  const int64_t offset = gPlayer.indexMode == 0 && gPlayer.startHalfBeat > 0 && gPlayer.index
                             ? gPlayer.index[gPlayer.startHalfBeat].offset
                             : 0;
  SceMp3InitArg arg{};
  if (!gPlayer.mp3Loaded || !gPlayer.decoderReady || FindRange(&gPlayer.file, &gPlayer.range) < 0 ||
      gPlayer.range.start + offset >= gPlayer.range.end) {
    // Every failure after the file is open leaves through CloseMp3Stream, which checks what was
    // acquired and can therefore be called at any stage.
    CloseMp3Stream();
    return -1;
  }
  arg.mp3StreamStart = static_cast<SceUInt64>(gPlayer.range.start + offset);
  arg.mp3StreamEnd = static_cast<SceUInt64>(gPlayer.range.end);
  arg.mp3Buf = owner.GetMp3ReadBuffer();
  arg.mp3BufSize = kReadBufferSize;
  arg.pcmBuf = owner.GetMp3OutputBuffer();
  arg.pcmBufSize = kOutputBufferSize;
  gPlayer.handle = sceMp3ReserveMp3Handle(&arg);
  gPlayer.streamPosition = 0;
  gPlayer.readPending = false;
  // sceMp3Init reads the first frame header from the buffer, so a first block has to be fed, and
  // waited for, before it.
  if (gPlayer.handle < 0 || !Feed(true) || sceMp3Init(gPlayer.handle) < 0) {
    CloseMp3Stream();
    return -1;
  }
  std::snprintf(info.format, sizeof(info.format), "%s", "MPEG1 Layer3");
  info.samplingRate = sceMp3GetSamplingRate(gPlayer.handle);
  info.bitRate = sceMp3GetBitRate(gPlayer.handle);
  // The length of the whole audio range, also when starting in mid-song: 4,800,000 bytes at 128
  // kbps are 38,400,000 / 128000 = 300 s. It holds for a constant bit rate.
  info.seconds = info.bitRate > 0 ? static_cast<float>(static_cast<double>(gPlayer.range.end - gPlayer.range.start) *
                                                       8.0 / (info.bitRate * 1000.0))
                                  : 0.0f;
  if (sceVaudioChReserve(kMp3FrameSamples, info.samplingRate, kVaudioFormatStereo) < 0) {
    CloseMp3Stream();
    return -1;
  }
  gPlayer.channelReserved = true;
  gPlayer.outputMode = 1;
  gPlayer.muting = 0;
  gPlayer.frames = 0;
  gPlayer.samples = 0;
  gPlayer.lastSum = 0;
  return 0;
}

void CloseMp3Stream() {
  if (gPlayer.channelReserved) sceVaudioChRelease();
  gPlayer.channelReserved = false;
  if (gPlayer.handle >= 0) sceMp3ReleaseMp3Handle(gPlayer.handle);
  gPlayer.handle = -1;
  gPlayer.decoderReady = false;
  // The read has to be over before its file is closed.
  if (gPlayer.readPending) PspFileWaitAsync(&gPlayer.file, nullptr);
  gPlayer.readPending = false;
  if (gPlayer.fileOpen) PspFileClose(&gPlayer.file);
  gPlayer.fileOpen = false;
  if (gPlayer.mp3Loaded) sceUtilityUnloadModule(PSP_MODULE_AV_MP3);
  gPlayer.mp3Loaded = false;
}

// Answers -1 while the build needs further calls, the number of measures scanned when done, -8 on
// a failure and -9 when the memory stick is gone. The same answer is kept for GetBeatIndexResult.
int32_t BuildBeatIndex(const int32_t* tempos, const int32_t* signatures, int32_t yield, float startTime) {
  if (!gPlayer.index || !gPlayer.owner) return gPlayer.indexResult = -8;
  if (gPlayer.indexState == 0) {
    tagPspFile file;
    if (PspFileOpen(&file, gPlayer.owner->GetMp3Path(), PSP_O_RDONLY, 0) < 0) {
      // A stick that goes away within half a second explains the failure.
      int32_t result = -8;
      for (int32_t i = 0; i < 500 && result == -8; ++i) {
        if (!IsMemoryStickReady())
          result = -9;
        else
          sceKernelDelayThread(1000);
      }
      return gPlayer.indexResult = result;
    }
    Mp3AudioRange range{};
    const int32_t found = FindRange(&file, &range);
    PspFileClose(&file);
    if (found < 0) return gPlayer.indexResult = -8;
    gPlayer.range = range;
    gPlayer.scan.Begin(gPlayer.index.get(), range.start, range.end, tempos, signatures, startTime);
    gPlayer.indexStartTime = startTime;
    gPlayer.indexState = 1;
  }
  tagPspFile file;
  // The file is opened anew on each call and closed before returning, so none stays open between
  // frames; only the scan's position carries over.
  if (PspFileOpen(&file, gPlayer.owner->GetMp3Path(), PSP_O_RDONLY, 0) < 0) {
    // Gives up the half-done scan, so the next call begins a new one.
    gPlayer.indexState = 0;
    return gPlayer.indexResult = IsMemoryStickReady() ? -8 : -9;
  }
  const int64_t began = sceKernelGetSystemTimeWide();
  int32_t done = 0;
  // The clock is looked at after each batch of 256 frames. Without `yield` the loop runs until the
  // scan is finished.
  while (!(done = gPlayer.scan.Run(&ReadAt, &file, tempos, signatures, true, kScanFrames))) {
    if (yield && sceKernelGetSystemTimeWide() - began >= kYieldMicroseconds) break;
  }
  PspFileClose(&file);
  if (!done) return gPlayer.indexResult = -1;
  gPlayer.range.end = gPlayer.scan.Position();
  // StartHalfBeat looks requests up in this table, so it is made for the same change lists as the
  // index just completed.
  BuildHalfBeatTable(tempos, signatures, gPlayer.table);
  gPlayer.indexState = 0;
  return gPlayer.indexResult = gPlayer.scan.Measures();
}

int32_t GetBeatIndexResult() { return gPlayer.indexResult; }
void SetIndexMode(int32_t mode) { gPlayer.indexMode = mode; }
const Mp3BeatRecord* GetBeatIndex() { return gPlayer.index.get(); }
const float (&GetHalfBeatTable())[kHalfBeatCount] { return gPlayer.table; }

}  // namespace mp3
