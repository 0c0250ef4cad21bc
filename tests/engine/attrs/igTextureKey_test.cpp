// The key text by which a scene file names a texture of another file, and
// how a key is matched back against a texture.
#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igTextureAttr.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::igImage;

// The texture's key, as a string (the block goes back to its pool).
std::string keyOf(igTextureAttr* texture) {
  Core::igMemoryPool* temporary = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary);
  char* key = texture->createKey(nullptr, temporary);
  if (!key) return "<null>";
  std::string text = key;
  temporary->free(key);
  return text;
}

// A texture whose level-0 image is named `name` (no image for null; an
// unnamed image for "").
igTextureAttr* namedTexture(const char* name) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  if (name) {
    igImage* image = igImage::instantiateFromPool(nullptr);
    if (*name) image->setName(name);
    texture->setImage(image, 0);
    image->release();
  }
  return texture;
}

TEST(igTextureKeyTest, TheKeyIsTheImagesFileNameAndTheEightNumbers) {
  startAttrsCore();
  const std::string longName(3000, 'x');
  const std::string longPath = "deep/" + longName;
  struct Case {
    const char* image;
    std::string key;
  } cases[] = {
      {"chara/face.tga", "face.tga 0 0 0 1 1 0 0 0"},
      {"a\\b/c.png", "c.png 0 0 0 1 1 0 0 0"},
      {"dir\\tree.png", "tree.png 0 0 0 1 1 0 0 0"},
      {"/root.png", "root.png 0 0 0 1 1 0 0 0"},
      {"plain.png", "plain.png 0 0 0 1 1 0 0 0"},
      {"with blank.png", "with blank.png 0 0 0 1 1 0 0 0"},
      {"", "NO_IMAGE 0 0 0 1 1 0 0 0"},
      {nullptr, "NO_IMAGE 0 0 0 1 1 0 0 0"},
      // Any length.
      {longPath.c_str(), longName + " 0 0 0 1 1 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.substr(0, 40));
    igTextureAttr* texture = namedTexture(c.image);
    EXPECT_EQ(keyOf(texture), c.key);
    EXPECT_TRUE(texture->matchesKey(c.key.c_str()));
    texture->release();
  }

  // Every number in its place; the border colour prints signed.
  igTextureAttr* texture = namedTexture("t.png");
  texture->_bColor = 0xFF000080u;
  texture->_magFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
  texture->_minFilter = Gfx::IG_GFX_TEXTURE_FILTER_ANISOTROPIC;
  texture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  texture->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_REGION_REPEAT;
  texture->_mipmapMode = Gfx::IG_GFX_TEXTURE_MODE_SUB_IMAGE;
  texture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER_REF;
  texture->_paging = true;
  EXPECT_EQ(keyOf(texture), "t.png -16777088 1 6 0 3 4 4 1");
  // Without a pool the Default pool holds the key.
  char* key = texture->createKey(nullptr, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(Core::igGetPoolOfPointer(key), Core::igGetMemoryPool(Core::kIGMemoryPoolHandleDefault));
  Core::igFree(key);
  texture->release();
}

TEST(igTextureKeyTest, AKeyMatchesOnlyItsNameAndAllEightNumbers) {
  startAttrsCore();
  igTextureAttr* texture = namedTexture("maps/with blank.png");
  texture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  texture->_bColor = 0xFFFFFFFFu;
  const std::string key = keyOf(texture);
  ASSERT_EQ(key, "with blank.png -1 0 0 0 1 0 0 0");
  EXPECT_TRUE(texture->matchesKey(key.c_str()));
  const char* misses[] = {
      "with blank.png -1 0 0 0 1 0 0 1",          // paging differs
      "with blank.png 4294967295 0 0 0 1 0 0 0",  // out of int range
      "blank.png -1 0 0 0 1 0 0 0",               // name differs
      "maps/with blank.png -1 0 0 0 1 0 0 0",
      "with blank.png  -1 0 0 0 1 0 0 0",  // one blank too many
      "with blank.png -1 0 0 0 1 0 0",     // seven numbers
      "-1 0 0 0 1 0 0 0",                  // no name
      "with blank.png -1 0 0 0 1 0 0 0 ",  // trailing blank
      "with blank.png -1 0 0 0 1 0 0 x",
      "with blank.png -1 0 0 0 1 0 0 -",
      "",
      " ",
  };
  for (const char* miss : misses) EXPECT_FALSE(texture->matchesKey(miss)) << "\"" << miss << "\"";
  EXPECT_FALSE(texture->matchesKey(nullptr));
  // A sign is part of a number.
  EXPECT_TRUE(texture->matchesKey("with blank.png -1 +0 0 0 1 0 0 0"));
  texture->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
