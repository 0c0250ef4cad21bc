// The middleware kit's movie player. A movie is an Ogg file with one Theora
// picture stream and at most one Vorbis sound stream; pictures come out as
// 32-bit pixels (red in the low byte, alpha 255 in the high one), 512 pixels
// from one line to the next, 272 lines, the picture at the top left and black
// around it.
//
// All calls come from one thread. The player decodes on that thread, inside
// mwPlyGetStat and mwPlyGetCurFrm, so that runs repeat exactly; only the
// sound is taken from another (the mixer's), by pullMovieSound.
//
// The movie clock is the display's vertical-blank count (sceDisplayGetVcount):
// in real time it moves 59.94 times a second, lock-stepped it moves with the
// blanks the program waits for. Picture n (from 0) is due n / frame rate
// seconds after the first blank that follows mwPlyStartFname; the player
// shows the latest due picture and skips those it fell behind on.
//
// The file is read through the console's file calls and is not trusted: a
// file that ends early (before the picture stream's last page), a damaged
// page, a packet over 1 MiB, a picture over 512 x 272 or a stream the
// decoders refuse turns the player to MWPLY_STAT_ERROR; nothing in it is
// used beyond the bytes read.
#pragma once

#include <cstdint>

#include "platform/psptypes.h"

// Player states (mwPlyGetStat).
enum MwPlyStat : int32_t {
  MWPLY_STAT_STOP = 0,     // not started, or stopped by mwPlyStop
  MWPLY_STAT_PREP = 1,     // started; the file's headers are not read yet
  MWPLY_STAT_PLAYING = 2,  // pictures are coming
  MWPLY_STAT_PLAYEND = 3,  // the last picture's time has passed
  MWPLY_STAT_ERROR = 4,    // the file could not be opened, read or decoded
};

// Picture lines, pixels from one line to the next, and bytes of one picture.
constexpr int kMwPlyFrameLines = 272;
constexpr int kMwPlyFramePitch = 512;
constexpr uint32_t kMwPlyFrameBytes = kMwPlyFramePitch * kMwPlyFrameLines * 4;
static_assert(kMwPlyFrameBytes == 0x88000, "one 32-bit frame buffer");

// mwPlyInit's record: eight words; the caller passes the second as 1 and the
// others 0. The kit keeps no setting from it.
struct MwPlyInitPrm {
  int32_t reserved0;
  int32_t mode;
  int32_t reserved[6];
};
static_assert(sizeof(MwPlyInitPrm) == 32, "eight words");

// mwPlyCalcWorkSize's and mwPlyCreate's record: nine words.
struct MwPlyCreatePrm {
  int32_t hasSound;  // 1: the movie's sound is decoded (0: it is skipped)
  int32_t dataRate;  // the stream's rate in bytes a second (the caller passes 0x30E000)
  int32_t width;     // largest picture: at most 512 x 272
  int32_t height;
  int32_t frameBuffers;  // decoded pictures kept in the work area: 2 (1 to 2)
  int32_t setting;       // 1; kept, not used
  void* work;            // the caller's work area, holding the pictures
  int32_t workSize;
  int32_t pixelFormat;  // 0: 32-bit pixels, the only kind
};
static_assert(sizeof(MwPlyCreatePrm) == 36, "nine words");

// mwPlyGetCurFrm's record: ten words.
struct MwPlyFrame {
  void* picture;        // the current picture, or null when none is ready
  int32_t frameNumber;  // its number in the movie, from 0
  int32_t width;        // the picture's size inside the 512 x 272 frame
  int32_t height;
  int32_t pitch;      // 512 pixels
  int32_t timeCount;  // its time is timeCount / timeUnit seconds
  int32_t timeUnit;
  int32_t reserved[3];
};
static_assert(sizeof(MwPlyFrame) == 40, "ten words");

// A player; null is no player.
using MwPlyHandle = struct MwPlyObject*;

// Movie use begins with mwPlyInit then mwPlyAfterInit, and ends with
// mwPlyFinish (after the players are destroyed). Players are created only
// in between.
void mwPlyInit(const MwPlyInitPrm* prm);
void mwPlyAfterInit();
void mwPlyFinish();

// The work size a player of this record needs: its pictures (0x88000 bytes
// each) and 64 bytes of alignment. 0 for a record the kit cannot play into.
int32_t mwPlyCalcWorkSize(const MwPlyCreatePrm* prm);
// A player using the record's work area; null before mwPlyInit, for a bad
// record or a work area smaller than mwPlyCalcWorkSize.
MwPlyHandle mwPlyCreate(const MwPlyCreatePrm* prm);
// Ends the player (mid-play too); the handle is gone afterwards.
void mwPlyDestroy(MwPlyHandle player);

// Starts playing the file at `path` (a console path) from its beginning,
// ending what played before: MWPLY_STAT_PREP, or MWPLY_STAT_ERROR when the
// file cannot be opened.
void mwPlyStartFname(MwPlyHandle player, const char* path);
// Stops at once: MWPLY_STAT_STOP, no pictures or sound after it.
void mwPlyStop(MwPlyHandle player);
// The player's state (a MwPlyStat); MWPLY_STAT_ERROR for an unknown handle.
int32_t mwPlyGetStat(MwPlyHandle player);

// Fills `frame` with the latest due picture not yet released, or with a null
// picture when none is ready. A picture handed out stays in place and is
// handed out again until mwPlyRelCurFrm releases it.
void mwPlyGetCurFrm(MwPlyHandle player, MwPlyFrame* frame);
// Gives the picture handed out back to the player.
void mwPlyRelCurFrm(MwPlyHandle player);

namespace platform::kit {

// The movie's sound for the mixer, at 44,100 Hz stereo: fills `frames`
// frames (two 16-bit samples each) from the sound decoded so far of the
// player that plays, answering how many came from the movie; the rest is
// silence. Safe from any thread; decoding stays on the player's thread,
// which keeps about half a second ahead of the pictures. Sound not pulled
// within a few seconds is dropped, oldest first.
int pullMovieSound(int16_t* stereo, int frames);

}  // namespace platform::kit
