// The middleware kit's audio: sound-effect players (ADXT), the stream player
// (AIXP) and the bridge that lets the stream player read contents of a bound
// archive (criFsAdx). Our own stand-in: sounds are Ogg Vorbis (an effect is
// one complete file in memory, a stream one file per content id), decoded
// with libvorbisfile and played by the host mixer (platform/audio).
//
// All calls come from the game's main thread. The players advance only when
// ADXT_ExecServer runs (starts, error reports) and as the mixer renders
// (sounding, reaching the end). Volumes are attenuations in tenths of a
// decibel: 0 full level, -960 silence.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The file-system record of ADXPSP_SetupFileSystem (six words).
struct ADXPSP_SPRMFS {
  const char* rootDirectory;  // "disc0:/PSP_GAME/USRDIR/media/"
  int32_t reserved1;
  const char* device;  // "disc0:"
  int32_t reserved2;
  int32_t reserved3;
  int32_t reserved4;
};
static_assert(sizeof(ADXPSP_SPRMFS) == 24, "six words");

// The record of criFsAdx_Initialize: its first word is the root ("media/").
struct CRIFSADX_CONFIG {
  const char* root;
};

// Players: handles to kit objects; null means failure.
struct AdxtPlayer;
struct AixpPlayer;
using ADXT = AdxtPlayer*;
using AIXP = AixpPlayer*;

// Effect player states (adxt_GetStat): 1 to 4 busy, 3 and 4 sounding, 5 at
// the end of the data.
enum : int32_t {
  ADXT_STAT_STOP = 0,
  ADXT_STAT_DECINFO = 1,  // started, not yet served
  ADXT_STAT_PREP = 2,
  ADXT_STAT_PLAYING = 3,
  ADXT_STAT_DECEND = 4,
  ADXT_STAT_PLAYEND = 5,
  ADXT_STAT_ERROR = 6,  // the data could not be played (reported through the error callback)
};

// Stream player states (AIXP_GetStat).
enum : int32_t {
  AIXP_STAT_STOP = 0,
  AIXP_STAT_PREP = 1,
  AIXP_STAT_PLAYING = 2,
  AIXP_STAT_PLAYEND = 3,
  AIXP_STAT_ERROR = 4,
};

// Sizes of the caller-owned work areas, and the most each player may have.
constexpr int32_t ADXT_WORK_SIZE = 33216;
constexpr int32_t AIXP_WORK_SIZE = 400684;
constexpr int32_t ADXT_MAX_CHANNELS = 2;
constexpr int32_t AIXP_MAX_TRACKS = 1;

// The error callback: the kit's message (at most 511 characters) and the
// object given with the callback.
using ADXT_ERRFN = void (*)(void* object, const char* message);

// Set-up, once, in this order.
void ADXPSP_SetupFileSystem(const ADXPSP_SPRMFS* record);
void ADXPSP_SetupThread(const void* record);
void criFsAdx_Initialize(const CRIFSADX_CONFIG* record);
void ADXT_Init();
void AIXP_Init();
void ADXT_SetCbErr(ADXT_ERRFN callback, void* object);

// One step of the audio server: headless, the sound due up to the current
// vertical blank is rendered; then prepared players begin to sound and
// errors found since the last step are reported.
void ADXT_ExecServer();

// The stream volume: a name that addresses the contents of an archive
// bound by `binder` (the file system's binder handle). 0, or -1 for a
// missing or over-long name or a volume that is already there (Add) or
// missing (Remove, SetDefault).
int32_t criFsAdx_AddVolume(const char* name, void* binder);
int32_t criFsAdx_RemoveVolume(const char* name);
int32_t criFsAdx_SetDefaultVolume(const char* name);

// Effect players. Create: at most `maxChannels` (1 or 2) in `work` of at
// least ADXT_WORK_SIZE bytes; null before ADXT_Init or for bad arguments.
ADXT ADXT_Create(int32_t maxChannels, void* work, int32_t workSize);
// Plays the complete Vorbis file of `size` bytes at `data`, which must stay
// unchanged until the player is stopped or started again. State 1 now, 3
// from the next server step, 5 once all of it has sounded; 6 when it is not
// playable (reported at the next server step). The pause setting is kept: a paused player
// prepares but stays silent.
void adxt_StartMem2(ADXT player, const void* data, int32_t size);
int32_t adxt_GetStat(ADXT player);
void ADXT_Stop(ADXT player);
// 1 pauses, 0 resumes; the setting holds across starts and stops.
void ADXT_Pause(ADXT player, int32_t on);
int32_t adxt_GetStatPause(ADXT player);
void adxt_SetOutVol(ADXT player, int32_t volume);

// The stream player. Create: `maxTracks` 1, `maxChannels` 1 or 2, `work` of
// at least AIXP_WORK_SIZE bytes; null before AIXP_Init or for bad arguments.
AIXP AIXP_Create(int32_t maxTracks, int32_t maxChannels, void* work, int32_t workSize);
void AIXP_Destroy(AIXP player);
// Where the next start begins, in seconds from the beginning (negative: 0).
void AIXP_SetStartTime(AIXP player, float seconds);
// Starts content `id` (16 bits) of `volume` (null: the default volume),
// addressed as "<volume>:ID=<id>". State 1 now, 2 from the next server step,
// 3 at the end; 4 when the volume, the content or its sound is missing or
// bad (reported at the next server step). `offset` must be 0.
void criFsAdx_AixpStartId(AIXP player, const char* volume, int32_t id, int32_t offset);
int32_t AIXP_GetStat(AIXP player);
void AIXP_Stop(AIXP player);
void AIXP_Pause(AIXP player, int32_t on);
int32_t AIXP_GetStatPause(AIXP player);
void AIXP_SetOutVol(AIXP player, int32_t volume);
void AIXP_SetTrVol(AIXP player, int32_t track, int32_t volume);
// The playback time, count / unit seconds from the beginning of the content
// (the start time included); unit is the sample rate. 0 / 44100 while
// stopped. On the manual clock (a headless run) unit is 1,000,000 and count
// the microseconds of that clock the content has sounded unpaused.
void AIXP_GetTime(AIXP player, int32_t* count, int32_t* unit);

namespace platform::kit {

// What the archive side serves for stream volumes: the bytes of content
// `id` of the archive that `binder` (as given to criFsAdx_AddVolume) has
// bound, into `bytes`; false when it has no such content or cannot read it.
using ContentReader = std::function<bool(void* binder, uint16_t id, std::vector<uint8_t>& bytes)>;
// Installs the reader used by every later stream start (none: every start
// fails with state 4). Until a reader is installed, streams read from the
// file system's binders (readBoundContent).
void setContentReader(ContentReader reader);

}  // namespace platform::kit
