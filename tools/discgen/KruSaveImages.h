// The pictures of the save data and the screenshots: the save utility's
// icons and background picture in the data archive, and the screenshot
// utility's icon and background as files on the disc. Plain coloured
// shapes: a framed panel, a cross on the new-data icons.
#pragma once

#include <cstdint>
#include <string>

namespace koru2::discgen {

struct SaveImage {
  int id;  // data-archive content id; -1 for a disc file
  const char* name;
  int width, height;
  uint32_t colour;  // 0xRRGGBB of the panel
  bool newData;     // a cross over the panel
};

inline constexpr int kSaveIconWidth = 144;
inline constexpr int kSaveIconHeight = 80;
inline constexpr int kSavePictureWidth = 480;
inline constexpr int kSavePictureHeight = 272;

// System saves: new-data icon, icon and picture; edit saves the same.
inline constexpr SaveImage kSaveImages[] = {
    {59, "save_new_icon.png", kSaveIconWidth, kSaveIconHeight, 0x3070c0, true},
    {60, "save_icon.png", kSaveIconWidth, kSaveIconHeight, 0x3070c0, false},
    {61, "save_picture.png", kSavePictureWidth, kSavePictureHeight, 0x183860, false},
    {2331, "edit_new_icon.png", kSaveIconWidth, kSaveIconHeight, 0xc06030, true},
    {2332, "edit_icon.png", kSaveIconWidth, kSaveIconHeight, 0xc06030, false},
    {2333, "edit_picture.png", kSavePictureWidth, kSavePictureHeight, 0x603018, false},
};

// The screenshot utility's pictures, by their path under the disc's root.
inline constexpr SaveImage kScreenshotImages[] = {
    {-1, "PSP_GAME/USRDIR/media/sprite/screenshot/icon.png", kSaveIconWidth, kSaveIconHeight, 0x30a060, false},
    {-1, "PSP_GAME/USRDIR/media/sprite/screenshot/back.png", kSavePictureWidth, kSavePictureHeight, 0x185030, false},
};

// The PNG of `image`; false with a message when it cannot be written.
// Needs the engine core and the graphics library started.
bool writeSaveImageBytes(const SaveImage& image, std::string& bytes, std::string& message);

}  // namespace koru2::discgen
