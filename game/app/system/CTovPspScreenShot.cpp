/*
 * Takes screenshots through the platform's utility, with Run as a step machine that goes from
 * Begin through start, polling and evaluation to End. Virtual operations supply the texts and
 * pictures while the record is filled, and AfterShot decides whether another shot follows.
 * _running is shared by all objects and spans the time from a successful start until the result is
 * taken.
 */
#include "game/app/system/CTovPspScreenShot.h"

#include <cstring>

#include "game/app/GamePool.h"
#include "game/app/system/CopyField.h"
#include "platform/ge/edram.h"

namespace {

// Utility thread priorities of the common header.
constexpr int kGraphicsPriority = 17;
constexpr int kAccessPriority = 19;
constexpr int kFontPriority = 18;
constexpr int kSoundPriority = 16;

// The constant words from offset 584 on, in order.
constexpr int kLayoutWords[] = {1,  250, 100, static_cast<int>(0xff5555e0), 5, 1, 1, 20, 20, 20, 20, 15, 15, 20,
                                20, -1,  1,   static_cast<int>(0x8080803f), 2, 3, 2};
// FillParams copies by this array's size, so the two must match: 21 words take 84 bytes, the last
// one at 584 + 80 = 664.
static_assert(sizeof kLayoutWords == sizeof SceUtilityScreenshotParams::layout, "offsets 584 to 664");

// The comment (a fixed double-byte text, kept as bytes).
constexpr const char kComment[] = "Koru2";

}  // namespace

bool CTovPspScreenShot::_running = false;

// A null from the pool makes the new expression yield null without constructing anything.
void* CTovPspScreenShot::operator new(size_t size) noexcept {
  return AllocateFromGamePool(static_cast<uint32_t>(size));
}

void CTovPspScreenShot::operator delete(void* block) noexcept { FreeToGamePool(block); }

CTovPspScreenShot::CTovPspScreenShot(int32_t mode, bool enabled) : _mode(mode), _enabled(enabled ? 1 : 0) {}

CTovPspScreenShot::~CTovPspScreenShot() = default;

void CTovPspScreenShot::Begin() {}

int32_t CTovPspScreenShot::AfterShot() { return kEndShots; }

void CTovPspScreenShot::End() {}

void CTovPspScreenShot::GetTitle(char* title) { CopyField(title, kTitleBytes, "ScreenShot"); }

const char* CTovPspScreenShot::GetGameId() { return "KRUA00000"; }

const char* CTovPspScreenShot::GetFileName() { return "FILENAME"; }

int32_t CTovPspScreenShot::GetNumber() { return 1; }

void CTovPspScreenShot::GetIcon(char* path, int32_t* length, int32_t* size) {
  path[0] = '\0';
  *length = 0;
  *size = 0;
}

// GetIcon is called virtually, so a class that overrides only the icon gets the same picture as
// its background.
void CTovPspScreenShot::GetBackground(char* path, int32_t* length, int32_t* size) { GetIcon(path, length, size); }

void CTovPspScreenShot::FillParams() {
  SceUtilityScreenshotParams& p = _params;
  std::memset(&p, 0, sizeof p);
  p.base.size = sizeof p;
  p.base.graphicsThread = kGraphicsPriority;
  p.base.accessThread = kAccessPriority;
  p.base.fontThread = kFontPriority;
  p.base.soundThread = kSoundPriority;
  p.startupType = 2;
  p.imageFormat = _mode == 1 ? 2 : 1;
  p.imageQuality = 100;
  // Nine characters and the terminator; the default id fills this exactly.
  CopyField(p.gameId, 10, GetGameId());
  CopyField(p.fileName, sizeof p.fileName, GetFileName());
  char title[kTitleBytes] = {};
  GetTitle(title);
  // An override may have filled the whole buffer, so the end is forced before the text is copied
  // on.
  title[kTitleBytes - 1] = '\0';
  CopyField(p.title, sizeof p.title, title);
  p.number = GetNumber();
  int32_t length = 0, size = 0;
  char path[kPathBytes] = {};
  GetIcon(path, &length, &size);
  path[kPathBytes - 1] = '\0';
  CopyField(p.iconPath, sizeof p.iconPath, path);
  p.iconPathLength = length;
  p.iconFileSize = size;
  // Without this reset, a GetBackground that writes nothing would pass on the icon's path and
  // sizes.
  std::memset(path, 0, sizeof path);
  length = size = 0;
  GetBackground(path, &length, &size);
  path[kPathBytes - 1] = '\0';
  CopyField(p.backgroundPath, sizeof p.backgroundPath, path);
  p.backgroundPathLength = length;
  p.backgroundFileSize = size;
  p.frameStride = 512;
  p.pixelFormat = 3;
  p.width = 480;
  p.height = 272;
  p.nameRule = 1;
  std::memcpy(p.layout, kLayoutWords, sizeof kLayoutWords);
  p.frameBuffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sceGeEdramGetAddr()));
  CopyField(p.comment, sizeof p.comment, kComment);
  // Measured on the copy in the field, so the length still agrees if the comment was cut.
  p.commentLength = static_cast<int>(std::strlen(p.comment));
}

void CTovPspScreenShot::TakeResult() {
  switch (_params.base.result) {
    case 0:
    case 1:
    case 2:
      _resultClass = _params.base.result;
      break;
    default:
      // Any other value, negative errors included, becomes class 3, which Run also hands to
      // AfterShot.
      _resultClass = 3;
      break;
  }
  _running = false;
}

int32_t CTovPspScreenShot::Poll() {
  if (!_running) return 1;
  switch (sceUtilityScreenshotGetStatus()) {
    case PSP_UTILITY_DIALOG_NONE:
      TakeResult();
      return 1;
    case PSP_UTILITY_DIALOG_QUIT:
      sceUtilityScreenshotShutdownStart();
      return 0;
    default:
      return 0;
  }
}

int32_t CTovPspScreenShot::Run() {
  // A disabled object ends here without calling Begin or End.
  if (!_enabled) return 1;
  switch (_step) {
    case kBegin:
      Begin();
      _step = kStart;
      [[fallthrough]];
    case kStart:
      FillParams();
      if (sceUtilityScreenshotInitStart(&_params) != 0) {
        // Passing through the end step lets End run after Begin even when the utility was refused;
        // the next call then answers 1.
        _step = kEnd;
        return 0;
      }
      // Set before falling into Poll, which answers 1 immediately while this is false.
      _running = true;
      _step = kPoll;
      [[fallthrough]];
    case kPoll:
      if (!Poll()) return 0;
      _step = kEvaluate;
      [[fallthrough]];
    case kEvaluate:
      // Classes 0 and 1 end the sequence; 2 and 3 ask AfterShot from the next call on.
      _step = _resultClass >= 2 ? kAfterShot : kEnd;
      return 0;
    case kAfterShot:
      switch (AfterShot()) {
        case kShootAgain:
          // Resumes behind Begin, so Begin and End each run once per sequence however many shots
          // are taken.
          _step = kStart;
          break;
        case kUndecided:
          break;
        default:
          _step = kEnd;
          break;
      }
      return 0;
    default:
      End();
      _step = kBegin;
      return 1;
  }
}

void ScreenShotUtilityStep(int32_t count) {
  if (sceUtilityScreenshotGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityScreenshotUpdate(count);
}
