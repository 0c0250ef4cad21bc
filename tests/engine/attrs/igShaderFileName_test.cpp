// The file-name part by which the shader catalogues know a shader.
#include "engine/attrs/igShaderFileName.h"

#include <gtest/gtest.h>

namespace Gap::Attrs::testing {
namespace {

// Either separator counts, whichever comes last. A path without one is returned whole, and one
// that ends in a separator gives an empty part. Null gives an empty string, not null.
TEST(ShaderFileName, ThePartAfterTheLastSlashOrBackslash) {
  const struct {
    const char* path;
    const char* part;
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"water.psh", "water.psh"},
      {"fx/water.psh", "water.psh"},
      {"fx\\shaders/water.psh", "water.psh"},
      {"fx/shaders\\water.psh", "water.psh"},
      {"/water.psh", "water.psh"},
      {"\\water.psh", "water.psh"},
      {"fx/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "null");
    EXPECT_STREQ(igShaderFileNamePart(c.path), c.part);
  }
}

// Directories are ignored, and null equals the empty name. The whole part must match, extension
// included: "water.ps" is a prefix of "water.psh" but not the same name.
TEST(ShaderFileName, PathsCompareByTheirFileNameParts) {
  EXPECT_TRUE(igSameShaderFileName("fx/water.psh", "water.psh"));
  EXPECT_TRUE(igSameShaderFileName("a\\water.psh", "b/water.psh"));
  EXPECT_TRUE(igSameShaderFileName(nullptr, ""));
  EXPECT_FALSE(igSameShaderFileName("fx/water.psh", "fx/fire.psh"));
  EXPECT_FALSE(igSameShaderFileName("water.psh", "water.ps"));
}

}  // namespace
}  // namespace Gap::Attrs::testing
