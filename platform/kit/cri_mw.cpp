/*
 * Plays movie files for the game, one at a time per player, with the work done inside the game's
 * own polling calls. mwPlyStartFname opens the file and ties it to a stream and, if wanted, a
 * sound; mwPlyGetStat and mwPlyGetCurFrm then run service(), which reads the headers, decodes
 * pictures up to the display's blank clock and keeps the sound ahead of it. A picture handed out
 * stays untouched until mwPlyRelCurFrm gives it back. mwPlyInit must come before mwPlyCreate, and
 * handles are looked up in a shared set before use.
 */
#include "platform/kit/cri_mw.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/display/display.h"
#include "platform/io/io.h"
#include "platform/kit/cri_mw_sound.h"
#include "platform/kit/cri_mw_stream.h"

using platform::kit::MovieSound;
using platform::kit::MovieStream;

namespace {

// Two are enough for one picture held by the game and one being decoded.
constexpr int kMaxMovieFrameBuffers = 2;
// The sound is decoded this far ahead of the pictures' clock.
constexpr int64_t kMovieSoundLeadBlanks = 30;

bool gMovieKitInitialised = false;
std::set<MwPlyObject*> gMoviePlayers;

}  // namespace

struct MwPlyObject {
  MwPlyCreatePrm prm{};
  // These point into the caller's work area, so the player does not free them and the area must
  // outlive it.
  uint32_t* pictures[kMaxMovieFrameBuffers] = {};
  int pictureCount = 0;
  int32_t stat = MWPLY_STAT_STOP;
  SceUID file = -1;
  std::unique_ptr<MovieStream> stream;
  std::shared_ptr<MovieSound> sound;
  // elapsed() subtracts this as unsigned, so the count stays right when the blank counter wraps.
  unsigned int startBlank = 0;
  // The newest picture decoded and its buffer; the one handed out (held
  // until released); the newest released.
  int decoded = -1;
  int decodedSlot = -1;
  int held = -1;
  int heldSlot = -1;
  int released = -1;
  // No picture follows the one decoded last.
  bool ended = false;
  // From the file's headers: the picture's size, the frame rate.
  int width = 0;
  int height = 0;
  uint32_t rateNumerator = 1;
  uint32_t rateDenominator = 1;

  // Ends the reading and the sound; the state is the caller's.
  void close() {
    // The stream goes first: its reader uses the descriptor and its sink holds a bare pointer to
    // the sound, both of which are released below.
    stream.reset();
    if (file >= 0) sceIoClose(file);
    file = -1;
    if (sound) platform::kit::clearPlayingMovieSound(sound.get());
    sound.reset();
    heldSlot = -1;
    held = -1;
  }

  void fail() {
    close();
    stat = MWPLY_STAT_ERROR;
  }

  // Blanks since the one at the start.
  int64_t elapsed() const { return static_cast<unsigned int>(sceDisplayGetVcount() - startBlank); }

  // The number of the newest picture due (-1: none yet); picture n is due
  // n / rate seconds after the first blank since the start.
  int64_t due() const {
    const int64_t blanks = elapsed();
    if (blanks < 1) return -1;
    // Blanks come at 60000/1001 a second. At a picture rate of 30000/1001, blank 1 gives picture 0
    // and blank 3 gives 2 * 1001 * 30000 / (60000 * 1001) = 1, so each picture lasts two blanks.
    const uint64_t clock = static_cast<uint64_t>(blanks - 1) * 1001u * rateNumerator;
    return static_cast<int64_t>(clock / (60000ull * rateDenominator));
  }

  // Reads and decodes up to the clock.
  void service() {
    // Headers are read at the first poll after the start. The clock already runs by then, so the
    // loop below catches up in the same call.
    if (stat == MWPLY_STAT_PREP) {
      if (!stream->readHeaders()) return fail();
      width = stream->pictureWidth();
      height = stream->pictureHeight();
      rateNumerator = stream->rateNumerator();
      rateDenominator = stream->rateDenominator();
      stat = MWPLY_STAT_PLAYING;
    }
    if (stat != MWPLY_STAT_PLAYING) return;
    const int64_t now = due();
    // When polls come late, several pictures are decoded in one call, each over the one before in
    // the same free buffer. Just the newest remains to be shown.
    while (!ended && decoded < now) {
      // Decode into a buffer not handed out; with one buffer, wait for it.
      int slot = 0;
      // With slot 0 held, decoding moves to slot 1; with slot 1 or none held, it uses slot 0.
      if (heldSlot == 0) {
        if (pictureCount < 2) break;
        slot = 1;
      }
      const int got = stream->decodePicture(pictures[slot]);
      if (got < 0) return fail();
      if (got == 0) {
        ended = true;
        break;
      }
      ++decoded;
      decodedSlot = slot;
    }
    if (sound && stream->soundRate() > 0) {
      // At the start, 30 blanks of lead at 48000 Hz ask for sound up to 30 * 1001 * 48000 / 60000
      // = 24024, about half a second.
      const int64_t blanks = elapsed() + kMovieSoundLeadBlanks;
      if (!stream->readSoundUntil(blanks * 1001 * stream->soundRate() / 60000)) return fail();
    }
    // Finished once the last picture has been shown for its time.
    if (ended && now > decoded && heldSlot < 0) {
      stat = MWPLY_STAT_PLAYEND;
      stream.reset();
      if (file >= 0) sceIoClose(file);
      file = -1;
    }
  }
};

namespace {

MwPlyObject* knownMoviePlayer(MwPlyHandle player) { return gMoviePlayers.count(player) ? player : nullptr; }

int moviePictureCount(const MwPlyCreatePrm& prm) { return std::clamp(prm.frameBuffers, 1, kMaxMovieFrameBuffers); }

}  // namespace

void mwPlyInit(const MwPlyInitPrm* /*prm*/) { gMovieKitInitialised = true; }

void mwPlyAfterInit() {}

// This stops new players from being created; existing ones stay until mwPlyDestroy.
void mwPlyFinish() { gMovieKitInitialised = false; }

int32_t mwPlyCalcWorkSize(const MwPlyCreatePrm* prm) {
  if (!prm || prm->pixelFormat != 0 || prm->width < 1 || prm->width > kMwPlyFramePitch || prm->height < 1 ||
      prm->height > kMwPlyFrameLines)
    return 0;
  // The extra 64 bytes leave room for mwPlyCreate to align the first buffer.
  return static_cast<int32_t>(moviePictureCount(*prm) * kMwPlyFrameBytes + 64);
}

MwPlyHandle mwPlyCreate(const MwPlyCreatePrm* prm) {
  const int32_t size = mwPlyCalcWorkSize(prm);
  // A null `prm` gave size 0 above, so it is caught before `prm->work` is read.
  if (!gMovieKitInitialised || size == 0 || !prm->work || prm->workSize < size) return nullptr;
  auto* player = new MwPlyObject;
  player->prm = *prm;
  player->pictureCount = moviePictureCount(*prm);
  // Rounds up to a multiple of 64: an area at 0x1001 starts its buffers at 0x1040, one at 0x1000
  // stays there.
  const uintptr_t base = (reinterpret_cast<uintptr_t>(prm->work) + 63) & ~uintptr_t{63};
  for (int i = 0; i < player->pictureCount; ++i)
    player->pictures[i] = reinterpret_cast<uint32_t*>(base + i * kMwPlyFrameBytes);
  gMoviePlayers.insert(player);
  return player;
}

void mwPlyDestroy(MwPlyHandle handle) {
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player) return;
  player->close();
  gMoviePlayers.erase(player);
  delete player;
}

void mwPlyStartFname(MwPlyHandle handle, const char* path) {
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player) return;
  // Starting again ends a movie still playing. The picture numbers must be reset with it, or the
  // old movie's last picture could pass for a new one.
  player->close();
  player->decoded = player->decodedSlot = -1;
  player->released = -1;
  player->ended = false;
  player->startBlank = sceDisplayGetVcount();
  player->file = path ? sceIoOpen(path, PSP_O_RDONLY, 0) : -1;
  if (player->file < 0) return player->fail();
  const SceUID file = player->file;
  MovieStream::SoundSink sink;
  if (player->prm.hasSound) {
    player->sound = std::make_shared<MovieSound>();
    // The sink takes a bare pointer, so the player's own reference must keep the sound alive as
    // long as the stream.
    sink = [sound = player->sound.get()](float** planes, int channels, int frames, int rate) {
      sound->push(planes, channels, frames, rate);
    };
    platform::kit::setPlayingMovieSound(player->sound);
  }
  player->stream = std::make_unique<MovieStream>(
      [file](uint8_t* data, int size) { return sceIoRead(file, data, static_cast<SceSize>(size)); }, sink);
  player->stat = MWPLY_STAT_PREP;
}

void mwPlyStop(MwPlyHandle handle) {
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player) return;
  player->close();
  player->stat = MWPLY_STAT_STOP;
}

int32_t mwPlyGetStat(MwPlyHandle handle) {
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player) return MWPLY_STAT_ERROR;
  player->service();
  return player->stat;
}

void mwPlyGetCurFrm(MwPlyHandle handle, MwPlyFrame* frame) {
  if (!frame) return;
  *frame = MwPlyFrame{};
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player) return;
  player->service();
  // A new picture is handed out only when none is held and it is newer than the last released.
  // Until the release, repeated calls return the same picture, even if a newer one has been
  // decoded.
  if (player->heldSlot < 0 && player->decodedSlot >= 0 && player->decoded > player->released &&
      (player->stat == MWPLY_STAT_PLAYING || player->stat == MWPLY_STAT_PLAYEND)) {
    player->held = player->decoded;
    player->heldSlot = player->decodedSlot;
  }
  if (player->heldSlot < 0) return;
  frame->picture = player->pictures[player->heldSlot];
  frame->frameNumber = player->held;
  frame->pitch = kMwPlyFramePitch;
  frame->width = player->width;
  frame->height = player->height;
  // timeCount / timeUnit is the picture's time in seconds: picture 30 at 30000/1001 gives 30030 /
  // 30000 = 1.001.
  frame->timeCount = static_cast<int32_t>(player->held * static_cast<int64_t>(player->rateDenominator));
  frame->timeUnit = static_cast<int32_t>(player->rateNumerator);
}

void mwPlyRelCurFrm(MwPlyHandle handle) {
  MwPlyObject* player = knownMoviePlayer(handle);
  if (!player || player->heldSlot < 0) return;
  // Remembering the number keeps the same picture from being handed out twice.
  player->released = player->held;
  player->heldSlot = -1;
  player->held = -1;
}
