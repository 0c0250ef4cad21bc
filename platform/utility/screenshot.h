// The screenshot utility: writes the frame the display shows as a PNG file
// "ms0:/PICTURE/<game id>/<file-name prefix>NNNN.PNG", NNNN the first
// number from 0001 whose file does not exist yet.
//
// While frames go to a window the utility takes the shot at once, on its
// first update. Headless it answers from a preset (setScreenshotAnswer)
// after the preset number of updates while visible; without a preset it
// takes the shot on the first update.
//
// Results written into the record's result word: 2 a shot was taken (the
// program may offer a menu), 1 cancelled by the player (nothing written),
// an error below 0 when the file cannot be written (no room, a full folder,
// a stick that is out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utility/utility_params.h"

// The 932-byte record. The fields after the picture sizes describe the
// system's own screens; the utility keeps them as given.
struct SceUtilityScreenshotParams {
  SceUtilityParamBase base;
  int startupType;
  int reserved52;
  int imageFormat;
  int imageQuality;
  // The program's frame buffer; the utility writes the frame the display shows.
  uint32_t frameBuffer;
  int frameStride;
  int pixelFormat;
  int x;
  int y;
  int width;
  int height;
  char gameId[12];
  char fileName[192];
  int nameRule;
  int reserved300;
  char title[128];
  int number;
  int reserved436;
  char iconPath[64];
  int iconPathLength;
  int iconFileSize;
  char backgroundPath[64];
  int backgroundPathLength;
  int backgroundFileSize;
  int layout[21];
  char comment[256];
  int commentLength;
  int reserved928;
};
static_assert(sizeof(SceUtilityScreenshotParams) == 932, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, frameBuffer) == 64, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, gameId) == 92, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, fileName) == 104, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, title) == 304, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, iconPath) == 440, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, backgroundPath) == 512, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, layout) == 584, "console layout");
static_assert(offsetof(SceUtilityScreenshotParams, comment) == 668, "console layout");

enum : int {
  PSP_UTILITY_SCREENSHOT_RESULT_CANCEL = 1,
  PSP_UTILITY_SCREENSHOT_RESULT_TAKEN = 2,
};
// The PNG file cannot be written.
constexpr int32_t SCE_UTILITY_SCREENSHOT_ERROR_WRITE = static_cast<int32_t>(0x80110A01);

// 0, or an error: the utility is running, the record is null or not 932
// bytes. The record must stay until the utility has shut down.
int sceUtilityScreenshotInitStart(SceUtilityScreenshotParams* params);
int sceUtilityScreenshotGetStatus();
// At status 2: steps the utility; once its answer is due it takes the shot
// (or not), writes the result and moves to 3.
int sceUtilityScreenshotUpdate(int vblanks);
int sceUtilityScreenshotShutdownStart();

namespace platform::utility {
// Every later run answers after `updates` (at least 1) updates while
// visible: result 2 takes the shot (an error when it cannot be written),
// any other result is written as it stands, nothing taken.
void setScreenshotAnswer(int result, int updates = 1);
// The console path of the last shot written ("" none), for tests and the
// headless log.
std::string lastScreenshotPath();
// Back to no preset and status 0. For tests.
void resetScreenshot();
}  // namespace platform::utility
