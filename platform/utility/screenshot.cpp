/*
 * Carries one screenshot request at a time through the shared lifecycle. The start call keeps the
 * program's record, and each update runs step, which waits, writes a preset result or has takeShot
 * write the picture. All state sits in one Screenshot object. Its mutex is taken before the
 * lifecycle's own wherever both are held, and that order must stay; status and shutdown take the
 * lifecycle's alone.
 */
#include "platform/utility/screenshot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/frame.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/io/devices.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

constexpr const char* kPictureFolder = "PICTURE";
constexpr int kMostShots = 9999;

struct Screenshot {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  // The preset, kept from run to run; updatesLeft is the current run's count, which step lowers.
  int result = PSP_UTILITY_SCREENSHOT_RESULT_TAKEN;
  int updates = 1;
  // Borrowed from the program, not copied: later updates read the names from it and write the
  // result into it.
  SceUtilityScreenshotParams* params = nullptr;
  int updatesLeft = 0;
  std::string lastPath;
};

Screenshot& screenshot() {
  // Never deleted, so a call made while the process is ending still finds its mutex.
  static auto* instance = new Screenshot;
  return *instance;
}

// A name of the program's record: bounded by its field, and only the
// characters a file name on the stick may hold.
template <size_t N>
std::string nameField(const char (&text)[N]) {
  // A full field may have no terminating zero, hence strnlen. "../AB 1" becomes "AB1": without
  // dots and slashes a name cannot lead to another folder.
  std::string name(text, strnlen(text, N));
  name.erase(
      std::remove_if(name.begin(), name.end(),
                     [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'); }),
      name.end());
  return name;
}

// Writes the shown frame: the result word.
int takeShot(Screenshot& s) {
  // Asked first, so that no folder is made on the host while the stick is out.
  if (!io::isMemoryStickInserted()) return SCE_UTILITY_SCREENSHOT_ERROR_WRITE;
  const std::string folder = std::string(kPictureFolder) + "/" + nameField(s.params->gameId);
  const std::string hostFolder = io::getDeviceRoot("ms0:") + "/" + folder;
  std::error_code error;
  // The overloads taking an error code keep exceptions from reaching the calling program. An
  // existing folder is no error.
  std::filesystem::create_directories(hostFolder, error);
  if (error) return SCE_UTILITY_SCREENSHOT_ERROR_WRITE;
  const std::string prefix = nameField(s.params->fileName);
  // The lowest free number wins, so a gap left by a deleted picture is filled again. With all 9999
  // taken the loop ends in the write error.
  for (int number = 1; number <= kMostShots; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.PNG", number);
    const std::string file = "/" + prefix + name;
    if (std::filesystem::exists(hostFolder + file, error)) continue;
    void* address = nullptr;
    int width = 512, format = 3;
    display::Frame frame;
    // With no buffer shown, `frame` keeps its defaults and a picture is still written.
    if (sceDisplayGetFrameBuf(&address, &width, &format, 0) == 0 && address) {
      frame.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
      frame.width = width;
      frame.format = format;
    }
    std::vector<uint8_t> rgb;
    display::frameToRgb(frame, rgb);
    // Written beside its name and renamed, so that no partial picture stays.
    const std::string partial = hostFolder + file + ".new";
    if (!ge::writeRgbPng(partial.c_str(), rgb.data(), display::kScreenWidth, display::kScreenHeight)) {
      std::filesystem::remove(partial, error);
      return SCE_UTILITY_SCREENSHOT_ERROR_WRITE;
    }
    std::filesystem::rename(partial, hostFolder + file, error);
    if (error) return SCE_UTILITY_SCREENSHOT_ERROR_WRITE;
    // Set only after the rename, so it names a finished picture, by its console path and not the
    // host's.
    s.lastPath = "ms0:/" + folder + file;
    return PSP_UTILITY_SCREENSHOT_RESULT_TAKEN;
  }
  return SCE_UTILITY_SCREENSHOT_ERROR_WRITE;
}

// An update: true once the utility has its answer. Mutex held.
bool step(Screenshot& s) {
  const bool preset = !display::hasWindow();
  // With a preset of 3, two updates answer false and the third goes on. With a window the count is
  // not touched and the preset result is ignored.
  if (preset && --s.updatesLeft > 0) return false;
  const int result = preset ? s.result : PSP_UTILITY_SCREENSHOT_RESULT_TAKEN;
  // A failed shot also ends the run: its error becomes the result and step still answers true.
  s.params->base.result = result == PSP_UTILITY_SCREENSHOT_RESULT_TAKEN ? takeShot(s) : result;
  return true;
}

}  // namespace

void setScreenshotAnswer(int result, int updates) {
  Screenshot& s = screenshot();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.result = result;
  s.updates = std::max(updates, 1);
}

std::string lastScreenshotPath() {
  Screenshot& s = screenshot();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lastPath;
}

void resetScreenshot() {
  Screenshot& s = screenshot();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.result = PSP_UTILITY_SCREENSHOT_RESULT_TAKEN;
  s.updates = 1;
  s.params = nullptr;
  s.lastPath.clear();
  s.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::screenshot;

int sceUtilityScreenshotInitStart(SceUtilityScreenshotParams* params) {
  if (!params || params->base.size != sizeof(SceUtilityScreenshotParams)) return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& s = screenshot();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Started before the record is stored, so a start refused while the utility runs leaves the
  // running request's record in place.
  if (const int error = s.lifecycle.start()) return error;
  s.params = params;
  s.updatesLeft = s.updates;
  return 0;
}

int sceUtilityScreenshotGetStatus() { return screenshot().lifecycle.status(); }

int sceUtilityScreenshotUpdate(int) {
  auto& s = screenshot();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The lifecycle runs step only at status 2, so `params` has been set by then. Its mutex is held
  // meanwhile and is not recursive: step must not call the lifecycle.
  return s.lifecycle.update([&] { return platform::utility::step(s); });
}

int sceUtilityScreenshotShutdownStart() { return screenshot().lifecycle.shutdown(); }
