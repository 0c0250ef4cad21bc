// What the GE reads of each texture level, worked out as its raster reads it
// from the words the context sends (each level's address, buffer width and
// size, the level count, the pixel format and the swizzling): it lies within
// the level's image and steps through it row by row. And a narrow texture
// read from a file shows its rows in place on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/test_paths.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using Core::igSmartPointer;

class TextureLevelsTest : public testing::PSPContextFixture {};

// An image of the format and size in the GE's order, its bytes a pattern;
// null for a format without sizes.
igSmartPointer<igImage> patternImage(IG_GFX_TEXTURE_FORMAT format, unsigned width, unsigned height) {
  igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  image->setWidth(width);
  image->setHeight(height);
  image->setFormat(format);
  if (!image->allocateImageData()) return {};
  for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<unsigned char>(i * 37 + 11);
  image->setOrder(IG_GFX_IMAGE_ORDER_PSP);
  return image;
}

// The bytes of a level the GE reads with the words it holds now, from
// `address` on; none for a level past the level count, at address 0 (no
// memory there) or narrower than its buffer row (which the GE leaves alone).
struct LevelRead {
  uint32_t address = 0;
  uint32_t bytes = 0;
  // Bytes from one row to the next.
  uint32_t rowBytes = 0;
  bool swizzled = false;
};
LevelRead geLevelRead(int level) {
  constexpr uint32_t kTexelBits[8] = {16, 16, 16, 32, 4, 8, 16, 32};
  LevelRead read;
  if (level > static_cast<int>(commandArgument(0xC2) >> 16 & 7)) return read;
  const uint32_t bits = kTexelBits[commandArgument(0xC3) & 7];
  const uint32_t widthWord = commandArgument(0xA8 + level);
  const uint32_t bufferWidth = widthWord & 0x7FF;
  const uint32_t size = commandArgument(0xB8 + level);
  const uint32_t width = 1u << std::min(size & 15, 9u), height = 1u << std::min(size >> 8 & 15, 9u);
  read.address = commandArgument(0xA0 + level) | (widthWord & 0x0F0000u) << 8;
  if (read.address == 0 || bufferWidth < width) return read;
  read.rowBytes = bufferWidth * bits / 8;
  read.swizzled = commandArgument(0xC2) & 1;
  read.bytes = read.swizzled ? (read.rowBytes + 15) / 16 * 16 * ((height + 7) / 8 * 8)
                             : (height - 1) * read.rowBytes + (width * bits + 7) / 8;
  return read;
}

uint32_t addressOf(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

TEST_F(TextureLevelsTest, EveryLevelTheGEReadsLiesWithinItsImageRowByRow) {
  ASSERT_EQ(configureResult, 0);
  const IG_GFX_TEXTURE_FORMAT formats[] = {
      IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,  IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16,
      IG_GFX_TEXTURE_FORMAT_RGB_565_16,    IG_GFX_TEXTURE_FORMAT_X_8,          IG_GFX_TEXTURE_FORMAT_X_4,
      IG_GFX_TEXTURE_FORMAT_L_8,           IG_GFX_TEXTURE_FORMAT_A_8,          IG_GFX_TEXTURE_FORMAT_LA_44_8,
      IG_GFX_TEXTURE_FORMAT_RGB_888_24,    IG_GFX_TEXTURE_FORMAT_LA_88_16,     IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP,
      IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, IG_GFX_TEXTURE_FORMAT_X_16,         IG_GFX_TEXTURE_FORMAT_X_32,
  };
  const struct {
    unsigned width, height;
  } sizes[] = {{1, 1}, {2, 2}, {4, 16}, {8, 8}, {16, 4}, {32, 8}, {64, 2}, {3, 5}, {12, 8}, {64, 16}};
  for (const IG_GFX_TEXTURE_FORMAT format : formats) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(::testing::Message() << "format " << format << ", " << size.width << " x " << size.height);
      igSmartPointer<igImage> image = patternImage(format, size.width, size.height);
      if (!image) continue;  // 16- and 32-bit indices: no image holds them
      const int handle =
          context->createTexture(static_cast<int>(size.width), static_cast<int>(size.height), format,
                                 IG_GFX_TEXTURE_SOURCE_IMAGE, IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 0);
      ASSERT_GE(handle, 0);
      const bool loaded = context->setTextureImage(handle, image.get(), 0);
      const TextureRecord* record = context->textureRecord(handle);
      // Only tiled images, which are already in the GE's layout, may be refused.
      EXPECT_TRUE(loaded || record->swizzled);
      context->bindTexture(handle, 0);
      context->buildTexture();
      int levelsRead = 0;
      for (int level = 0; level <= record->mipCount; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const LevelRead read = geLevelRead(level);
        if (read.bytes == 0) continue;
        ++levelsRead;
        const igImage* held = level == 0 ? record->image : record->mipImages[level - 1];
        ASSERT_NE(held, nullptr);
        const uint32_t start = addressOf(held->_pImage);
        EXPECT_GE(read.address, start);
        EXPECT_LE(uint64_t{read.address} + read.bytes, uint64_t{start} + static_cast<uint32_t>(held->_imageSize));
        if (!read.swizzled) { EXPECT_EQ(read.rowBytes, static_cast<uint32_t>(held->_bytesPerRow)); }
      }
      EXPECT_EQ(levelsRead > 0, loaded);
      context->bindTexture(-1, 0);
      context->destroyTexture(handle);
    }
  }
}

// A console vertex array of six vertices: a quad from (x0, y0) to (x1, y1)
// in clip space showing the whole texture, its first row at the top.
igSmartPointer<igPSPVertexArray1_1> texturedQuad(float x0, float y0, float x1, float y1) {
  igSmartPointer<igPSPVertexArray1_1> array;
  array.adopt(static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta())));
  igVertexFormat format;
  format._value = igVertexFormat::kPositions;
  format.setTextureSetCount(1);
  EXPECT_GT(array->configureFormat(&format, 6, igVertexArray::kUsageUncached), 0);
  const float corners[6][4] = {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x1, y1, 1, 0},
                               {x0, y0, 0, 1}, {x1, y1, 1, 0}, {x0, y1, 0, 0}};
  for (unsigned v = 0; v < 6; ++v) {
    array->setPosition(v, Math::igVec3f(corners[v][0], corners[v][1], 0.0f));
    array->setTextureCoord(0, v, Math::igVec2f(corners[v][2], corners[v][3]));
  }
  return array;
}

// The image of a file the engine wrote: a 4 x 16 RGBA_4444 image, narrower
// than the GE's 8-texel row. Drawn as a texture it must show the same rows as
// its copy in RGBA_8888, whose 4 texels fill a GE row.
TEST_F(TextureLevelsTest, ANarrowTextureReadFromAFileShowsItsRowsInPlace) {
  ASSERT_EQ(configureResult, 0);
  std::ifstream in(koru2SourcePath("tests/engine/gfx/psp/fixtures/narrow-rgba4444-texture.igb"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  int result = 0;
  Core::igIGBFile* directory =
      Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "narrow-rgba4444-texture.igb", &result);
  ASSERT_NE(directory, nullptr);
  ASSERT_GT(result, 0);
  igImage* narrow = nullptr;
  for (int i = 0; i < directory->getEntryCount() && !narrow; ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    if (object && object->isOfType(igImage::getClassMeta())) narrow = static_cast<igImage*>(object);
  }
  ASSERT_NE(narrow, nullptr);
  ASSERT_EQ(narrow->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16);
  ASSERT_EQ(narrow->_px, 4u);
  ASSERT_EQ(narrow->_py, 16u);
  igSmartPointer<igImage> wide;
  wide.adopt(igImage::instantiateFromPool(nullptr));
  ASSERT_TRUE(wide->copy(narrow, true));
  ASSERT_TRUE(wide->convert(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32));

  // As a texture attribute makes them: of the image's size and format.
  int textures[2];
  igImage* images[2] = {narrow, wide.get()};
  for (int i = 0; i < 2; ++i) {
    textures[i] =
        context->createTexture(4, 16, images[i]->_pfmt, IG_GFX_TEXTURE_SOURCE_IMAGE, IG_GFX_TEXTURE_MODE_NONE, 1);
    ASSERT_TRUE(context->setTextureImage(textures[i], images[i], 0));
  }
  // The narrow one on the left half of the screen, its copy on the right.
  igSmartPointer<igPSPVertexArray1_1> quads[2] = {texturedQuad(-0.9f, -0.8f, -0.1f, 0.8f),
                                                  texturedQuad(0.1f, -0.8f, 0.9f, 0.8f)};
  const std::vector<uint8_t> rgb = testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF000000u);
    context->clear(3);
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    context->setMatrix(igPSPVisualContext::kMatrixStackProjection, identity);
    context->setMatrix(igPSPVisualContext::kMatrixStackModelView, identity);
    context->setTextureFunction(0, IG_GFX_TEXTURE_FUNCTION_REPLACE_PSP);
    context->setTextureState(0, true);
    for (int i = 0; i < 2; ++i) {
      context->bindTexture(textures[i], 0);
      context->setVertexArray(quads[i].get());
      context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0);
    }
    context->setVertexArray(nullptr);
  });
  ASSERT_EQ(rgb.size(), 480u * 272u * 3u);
  // The centre of texel (x, y) of the quad whose left edge is at `left`.
  auto pixel = [&rgb](float left, int x, int y) {
    const float clipX = left + 0.8f * (static_cast<float>(x) + 0.5f) / 4.0f;
    const float clipY = 0.8f - 1.6f * (static_cast<float>(y) + 0.5f) / 16.0f;
    const int column = static_cast<int>((clipX + 1.0f) * 240.0f);
    const int row = static_cast<int>((1.0f - clipY) * 136.0f);
    const size_t at = (static_cast<size_t>(row) * 480 + static_cast<size_t>(column)) * 3;
    return uint32_t{rgb[at]} | uint32_t{rgb[at + 1]} << 8 | uint32_t{rgb[at + 2]} << 16;
  };
  int distinct = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(pixel(-0.9f, x, y), pixel(0.1f, x, y)) << "texel " << x << ", " << y;
      distinct += pixel(0.1f, x, y) != pixel(0.1f, 0, 0);
    }
  }
  // The picture is not one colour: misplaced rows would show.
  EXPECT_GT(distinct, 0);
  for (int texture : textures) context->destroyTexture(texture);
  Core::igbgen::releaseReadDirectory(directory);
}

}  // namespace
}  // namespace Gap::Gfx
