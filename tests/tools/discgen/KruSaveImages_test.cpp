// The save data's and the screenshots' pictures read back as the game's
// image decoder reads them.
#include "tools/discgen/KruSaveImages.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/image/igImage.h"
#include "game/app/files/CKruFile.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace {

using koru2::discgen::SaveImage;

class DiscSaveImages : public Gap::Gfx::testing::PSPContextFixture {};

// The expected rows run parallel to the save images followed by the screenshot images, and are
// matched by position. Adding or reordering a picture in either list means changing the same place
// here. The screenshots have no file id and carry -1.
TEST_F(DiscSaveImages, IconsAndPicturesOfTheirSizesWithinThePredecessorBuffers) {
  struct Expected {
    int id, width, height;
    size_t most;  // bytes the predecessor's edit save copies of it
    bool cross;
  };
  // The system save's files 59 to 61, the edit save's 2331 to 2333.
  const Expected expected[] = {
      {59, 144, 80, 5476, true},   {60, 144, 80, 5444, false},    {61, 480, 272, 155230, false},
      {2331, 144, 80, 5476, true}, {2332, 144, 80, 5444, false},  {2333, 480, 272, 155230, false},
      {-1, 144, 80, 5444, false},  {-1, 480, 272, 155230, false},
  };
  std::vector<SaveImage> images(std::begin(koru2::discgen::kSaveImages), std::end(koru2::discgen::kSaveImages));
  images.insert(images.end(), std::begin(koru2::discgen::kScreenshotImages),
                std::end(koru2::discgen::kScreenshotImages));
  // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(images.size(), std::size(expected));
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i].name);
    const Expected& e = expected[i];
    EXPECT_EQ(images[i].id, e.id);
    std::string png, message;
    ASSERT_TRUE(koru2::discgen::writeSaveImageBytes(images[i], png, message)) << message;
    EXPECT_LE(png.size(), e.most);
    Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
    File::CKruFile::DecodeImage(image, png.data(), png.size(), "Texture.png");
    ASSERT_NE(image.get(), nullptr);
    // The sizes are asserted, not just expected, because the pixel offsets below are worked out
    // from them and could leave the image if it were smaller.
    ASSERT_EQ(image->_px, static_cast<uint32_t>(e.width));
    ASSERT_EQ(image->_py, static_cast<uint32_t>(e.height));
    const int channels = image->_pfmt == Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 ? 4 : 3;
    // Rows follow each other without padding: in a picture 144 wide with three channels, pixel (8,
    // 8) starts at byte 3 * (8 * 144 + 8) = 3480.
    auto pixel = [&](int x, int y) { return image->_pImage + channels * (y * e.width + x); };
    const uint8_t* centre = pixel(e.width / 2, e.height / 2);
    const uint8_t* panel = pixel(8, 8);
    // Works both ways: the centre must be pure white where a cross is expected, and must not be
    // where none is.
    EXPECT_EQ(centre[0] == 255 && centre[1] == 255 && centre[2] == 255, e.cross) << "a cross on new data";
    EXPECT_NE(panel[0], pixel(0, 0)[0]) << "a frame round the panel";
  }
}

}  // namespace
