/*
 * Checks vertex shader attributes, which carry data but make no calls on the context, and the
 * catalogue that lists them. The catalogue finds a shader by a prefixed key from which the
 * directory is ignored, so shaders of the same file name in different directories share one entry.
 * Adding a shader hands back the listed one with a reference that the caller must release.
 */
#include "engine/attrs/igVertexShaderAttrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;

// The caller owns the shader and releases it.
igVertexShaderAttr* newShader(const char* name) {
  auto* shader = igVertexShaderAttr::instantiateFromPool(nullptr);
  shader->_name.set(name);
  return shader;
}

TEST(igVertexShaderAttrsTest, ShadersCarryTheirValuesAndApplyNothing) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* shader = newShader("skin.vsh");
  EXPECT_STREQ(shader->_entryPoint.getString(), "main");
  EXPECT_EQ(shader->_vertexShaderHandle, -1);
  ASSERT_NE(shader->_trackedElements, nullptr);
  ASSERT_NE(shader->_stateList, nullptr);
  ASSERT_NE(shader->_inputList, nullptr);
  ASSERT_NE(shader->_defineList, nullptr);
  auto* bind = igVertexShaderBindAttr::instantiateFromPool(nullptr);
  bind->_vertexShader = shader;
  // The pointer was assigned directly, so this adds the reference that the bind attribute gives up
  // when it is released.
  shader->addRef();
  RecordingVisualContext::clearAll();
  for (igVisualAttribute* attr : std::vector<igVisualAttribute*>{shader, bind}) {
    attr->apply(context);
    attr->configure(context);
    attr->capture(context);
    EXPECT_TRUE(compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
  }
  EXPECT_TRUE(RecordingVisualContext::log().empty());

  // Releasing resources forgets the handle and its context.
  shader->_vertexShaderHandle = 4;
  shader->_visualContext = context;
  // The shader's context pointer is also assigned by hand; this reference is the one
  // releaseResources drops, and the test's own stays for the end.
  context->addRef();
  shader->releaseResources();
  EXPECT_EQ(shader->_vertexShaderHandle, -1);
  EXPECT_EQ(shader->_visualContext, nullptr);

  // A copy keeps its own handle; handles are not compared.
  shader->_vertexShaderHandle = 6;
  auto* copy = static_cast<igVertexShaderAttr*>(shader->createCopy(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_vertexShaderHandle, -1);
  EXPECT_TRUE(copy->isAlikeShallow(shader));
  // No context made handle 6, so it is reset before the shader is released.
  shader->_vertexShaderHandle = -1;
  copy->release();
  bind->release();
  shader->release();
  context->release();
}

TEST(igVertexShaderAttrsTest, TheCatalogueKnowsShadersByTheirFileNamePart) {
  startAttrsCore();
  auto* info = igVertexShaderInfo::instantiateFromPool(nullptr);
  auto* shader = newShader("fx/skin.vsh");
  EXPECT_EQ(info->findReference("__VSH_KEY_skin.vsh", nullptr), nullptr) << "an empty catalogue";

  igVertexShaderAttr* result = nullptr;
  EXPECT_EQ(info->addVertexShader(result, shader), 0);
  EXPECT_EQ(result, shader);
  result->release();

  struct Row {
    const char* key;
    bool found;
  };
  // A directory in the key makes no difference, but the prefix does: the right file name under
  // another prefix finds nothing, and neither does a null key.
  for (const Row& row : {Row{"__VSH_KEY_skin.vsh", true}, Row{"__VSH_KEY_fx/skin.vsh", true},
                         Row{"__VSH_KEY_other.vsh", false}, Row{"__PSH_KEY_skin.vsh", false}, Row{nullptr, false}}) {
    SCOPED_TRACE(row.key ? row.key : "null");
    EXPECT_EQ(info->findReference(row.key, nullptr), row.found ? shader : nullptr);
  }

  // The same file name from another directory was listed twice before the
  // look-up compared file-name parts; now the listed shader comes back.
  auto* again = newShader("other/dir/skin.vsh");
  // Adding a shader whose name is already listed still returns 0; only the result tells the caller
  // that another object was chosen.
  EXPECT_EQ(info->addVertexShader(result, again), 0);
  EXPECT_EQ(result, shader);
  EXPECT_EQ(info->_vertexShaderList->getCount(), 1);
  result->release();

  // Exporting: only a listed shader is recorded, under its key.
  auto* directory = Core::igDirectory::instantiateFromPool(nullptr);
  // This shader shares its file name with the listed one and is still refused, so a matching name
  // is not enough to export. The catalogue itself, not being a shader, is refused too.
  EXPECT_FALSE(info->exportReference(directory, again));
  EXPECT_FALSE(info->exportReference(directory, info));
  EXPECT_TRUE(info->exportReference(directory, shader));
  directory->release();
  again->release();
  shader->release();
  info->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
