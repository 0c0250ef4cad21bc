#include "game/app/CMoviePlayer.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/GamePool.h"
#include "platform/display/display.h"
#include "platform/dmac/dmac.h"
#include "platform/ge/edram.h"
#include "platform/io/umd.h"
#include "platform/power/suspend.h"
#include "platform/utility/module.h"

namespace {

constexpr const char* kMovieTable[] = {"disc0:/PSP_GAME/USRDIR/media/movie/Opening.pmf"};
static_assert(std::size(kMovieTable) == kMovieCount, "one path per movie");

// The codec modules, loaded in this order and unloaded in the reverse one.
constexpr int kCodecModules[] = {PSP_MODULE_AV_AVCODEC, PSP_MODULE_AV_ATRAC3PLUS, PSP_MODULE_AV_MPEGBASE};

// Frame buffers: 512 pixels apart, 272 lines, 32-bit pixels; the back
// buffer one buffer and the front buffer two into video memory.
constexpr int kBufferWidth = kMwPlyFramePitch;
constexpr uint32_t kBackBufferOffset = kMwPlyFrameBytes;
constexpr uint32_t kFrontBufferOffset = 2 * kMwPlyFrameBytes;

// The kit's settings for the player: the stream's data rate, two picture
// buffers, and the setting word the kit keeps.
constexpr int32_t kDataRate = 0x30E000;
constexpr int32_t kPictureBuffers = 2;
constexpr int32_t kKitSetting = 1;

struct MoviePlayerState {
  int32_t open;
  // Display vertical-blank count taken at the start of each update.
  uint32_t lastVcount;
  // Where the next picture is copied to, and the buffer on display.
  uint8_t* backBuffer;
  uint8_t* frontBuffer;
  // 1 when a picture was copied into the back buffer and not yet shown.
  int32_t frameReady;
  // The player's work memory, from the game pool.
  void* work;
  MwPlyCreatePrm create;
  int32_t playing;
  MwPlyHandle player;
  // Filled by the kit with the current picture; from the game pool.
  MwPlyFrame* frame;
  int32_t stopRequested;
};

MoviePlayerState gMovie;

void UnloadCodecModules() {
  for (int i = static_cast<int>(std::size(kCodecModules)) - 1; i >= 0; --i) sceUtilityUnloadModule(kCodecModules[i]);
}

void SetUpMovieDisplay() {
  if (sceDisplaySetMode(0, 480, 272) != 0) std::fprintf(stderr, "koru2: the movie's display mode cannot be set\n");
  sceDisplaySetFrameBuf(nullptr, kBufferWidth, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_NEXTFRAME);
  auto* edram = static_cast<uint8_t*>(sceGeEdramGetAddr());
  gMovie.backBuffer = edram + kBackBufferOffset;
  gMovie.frontBuffer = edram + kFrontBufferOffset;
}

// The kit's player in a work area from the game pool, or null (nothing
// held) when either cannot be had.
MwPlyHandle CreateMoviePlayerHandle() {
  gMovie.create = MwPlyCreatePrm{};
  gMovie.create.hasSound = 1;
  gMovie.create.dataRate = kDataRate;
  gMovie.create.width = 480;
  gMovie.create.height = 272;
  gMovie.create.frameBuffers = kPictureBuffers;
  gMovie.create.setting = kKitSetting;
  const int32_t size = mwPlyCalcWorkSize(&gMovie.create);
  void* work = size > 0 ? AllocateFromGamePool(static_cast<uint32_t>(size)) : nullptr;
  if (!work) return nullptr;
  gMovie.create.work = work;
  gMovie.create.workSize = size;
  MwPlyHandle player = mwPlyCreate(&gMovie.create);
  if (!player) {
    FreeToGamePool(work);
    return nullptr;
  }
  gMovie.work = work;
  return player;
}

void DestroyMoviePlayerHandle(MwPlyHandle player) {
  mwPlyDestroy(player);
  FreeToGamePool(gMovie.work);
  gMovie.work = nullptr;
}

void ShowBackBuffer(int sync) {
  sceDisplaySetFrameBuf(gMovie.backBuffer, kBufferWidth, PSP_DISPLAY_PIXEL_FORMAT_8888, sync);
  uint8_t* shown = gMovie.backBuffer;
  gMovie.backBuffer = gMovie.frontBuffer;
  gMovie.frontBuffer = shown;
  gMovie.frameReady = 0;
}

// Shows a ready picture and waits until `blanks` vertical blanks have
// passed since the update's mark: one blank flips on the blank itself, more
// flip at once after the wait. Answers the blanks since the mark.
uint32_t FlipMovieFrame(int blanks) {
  if (blanks <= 0) return 0;
  const uint32_t wanted = static_cast<uint32_t>(blanks);
  if (blanks == 1 && gMovie.frameReady) ShowBackBuffer(PSP_DISPLAY_SETBUF_NEXTFRAME);
  while (sceDisplayGetVcount() - gMovie.lastVcount < wanted) sceDisplayWaitVblankStart();
  if (blanks > 1 && gMovie.frameReady) ShowBackBuffer(PSP_DISPLAY_SETBUF_IMMEDIATE);
  return sceDisplayGetVcount() - gMovie.lastVcount;
}

}  // namespace

int CMoviePlayer::Open() {
  if (gMovie.open) return 0;
  for (const int module : kCodecModules) sceUtilityLoadModule(module);
  sceUmdActivate(1, "disc0:");
  sceUmdWaitDriveStat(PSP_UMD_READY);
  SetUpMovieDisplay();
  const MwPlyInitPrm init{0, 1, {}};
  mwPlyInit(&init);
  mwPlyAfterInit();
  if (!gMovie.frame) gMovie.frame = static_cast<MwPlyFrame*>(AllocateFromGamePool(sizeof(MwPlyFrame)));
  if (!gMovie.frame) {
    std::fprintf(stderr, "koru2: no memory for the movie's frame record\n");
    mwPlyFinish();
    UnloadCodecModules();
    return 0;
  }
  std::memset(gMovie.frame, 0, sizeof(MwPlyFrame));
  gMovie.open = 1;
  return 1;
}

int CMoviePlayer::Close() {
  if (!gMovie.open || gMovie.playing) return 0;
  FreeToGamePool(gMovie.frame);
  gMovie.frame = nullptr;
  mwPlyFinish();
  UnloadCodecModules();
  gMovie.open = 0;
  return 1;
}

int CMoviePlayer::Start(int32_t index) {
  if (!gMovie.open || gMovie.playing || index < 0 || index >= kMovieCount) return 0;
  gMovie.player = CreateMoviePlayerHandle();
  if (!gMovie.player) {
    std::fprintf(stderr, "koru2: the movie player cannot be made; the movie is skipped\n");
    return 0;
  }
  mwPlyStartFname(gMovie.player, kMovieTable[index]);
  gMovie.playing = 1;
  gMovie.stopRequested = 0;
  return 1;
}

int CMoviePlayer::Stop() {
  if (!gMovie.open || !gMovie.playing) return 0;
  if (!gMovie.stopRequested) {
    mwPlyStop(gMovie.player);
    gMovie.stopRequested = 1;
  }
  return 1;
}

int CMoviePlayer::IsPlaying() { return gMovie.open; }

int CMoviePlayer::IsMoviePlaying() { return gMovie.playing; }

void CMoviePlayer::Update() {
  if (!gMovie.playing) return;
  gMovie.lastVcount = sceDisplayGetVcount();
  // The user is taken as active so that the console neither dims nor
  // sleeps during the movie.
  sceKernelPowerTick(0);
  const int32_t stat = mwPlyGetStat(gMovie.player);
  if (stat == MWPLY_STAT_STOP || stat == MWPLY_STAT_PLAYEND) {
    DestroyMoviePlayerHandle(gMovie.player);
    gMovie.player = nullptr;
    gMovie.playing = 0;
    gMovie.stopRequested = 0;
    return;
  }
  if (stat == MWPLY_STAT_ERROR && !gMovie.stopRequested) {
    mwPlyStop(gMovie.player);
    gMovie.stopRequested = 1;
  }
  mwPlyGetCurFrm(gMovie.player, gMovie.frame);
}

void CMoviePlayer::Draw() {
  if (!gMovie.playing) return;
  if (gMovie.frame->picture) {
    sceDmacMemcpy(gMovie.backBuffer, gMovie.frame->picture, kMwPlyFrameBytes);
    gMovie.frameReady = 1;
    mwPlyRelCurFrm(gMovie.player);
  }
  FlipMovieFrame(1);
}
