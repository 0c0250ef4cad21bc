/*
 * Writes the frames shown at chosen vertical blanks as PNG files, passing over every other blank.
 */
#include <algorithm>
#include <cstdio>

#include "platform/display/presenter.h"
#include "platform/ge/raster/frame_image.h"

namespace platform::display {
namespace {

class Capture : public Presenter {
 public:
  Capture(std::string directory, std::vector<unsigned int> vcounts)
      : _directory(std::move(directory)), _vcounts(std::move(vcounts)) {
    // show() looks counts up by binary search, which needs ascending order.
    std::sort(_vcounts.begin(), _vcounts.end());
  }

  // The new-frame flag is ignored: a listed blank gets its file even when the picture has not
  // changed.
  void show(const Frame& frame, unsigned int vcount, bool) override {
    if (!std::binary_search(_vcounts.begin(), _vcounts.end(), vcount)) return;
    frameToRgb(frame, _rgb);
    // The longest name, with a ten-digit count, takes 22 bytes with its terminator.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", vcount);
    // writeRgbPng reports a failure itself; the display goes on.
    ge::writeRgbPng((_directory + name).c_str(), _rgb.data(), kScreenWidth, kScreenHeight);
  }

 private:
  std::string _directory;
  std::vector<unsigned int> _vcounts;
  std::vector<uint8_t> _rgb;
};

}  // namespace

std::unique_ptr<Presenter> captureFrames(std::string directory, std::vector<unsigned int> vcounts) {
  return std::make_unique<Capture>(std::move(directory), std::move(vcounts));
}

}  // namespace platform::display
