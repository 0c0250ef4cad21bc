// Pixel shaders, their binding and their catalogue.
#include "engine/attrs/igPixelShaderAttr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/gfx/igGfxShaderConstant.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;

// Gives each test a recording context and an empty shader catalogue.
class PixelShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context_ = newRecordingContext();
    ASSERT_NE(context_, nullptr);
    context_->addRef();
    info_ = igPixelShaderInfo::instantiateFromPool(nullptr);
    ASSERT_NE(info_, nullptr);
  }
  void TearDown() override {
    // A failed assertion in SetUp still leads to TearDown, so either pointer may be null here.
    Core::igObject::releaseIfSet(info_);
    Core::igObject::releaseIfSet(context_);
  }

  // A new shader of that path; the caller releases it.
  static igPixelShaderAttr* shader(const char* name) {
    igPixelShaderAttr* made = igPixelShaderAttr::instantiateFromPool(nullptr);
    made->_name.set(name);
    return made;
  }

  RecordingVisualContext* context_ = nullptr;
  igPixelShaderInfo* info_ = nullptr;
};

TEST_F(PixelShaderTest, AShaderCarriesItsDefinitionAndDrawsNothing) {
  igPixelShaderAttr* attr = shader("fx/water.psh");
  // A new shader has no handle, which is written as -1.
  EXPECT_EQ(attr->_iHandle, -1);
  EXPECT_STREQ(attr->_entryPoint.getString(), "main");
  EXPECT_NE(attr->_samplerList, nullptr);
  EXPECT_NE(attr->_stateList, nullptr);
  EXPECT_NE(attr->_defineList, nullptr);
  EXPECT_EQ(attr->_binaryDefinition, nullptr);
  igPixelShaderBindAttr* bind = igPixelShaderBindAttr::instantiateFromPool(nullptr);
  bind->_pixelShader = attr;
  // The bind attribute was given the pointer directly and drops a reference when released, so that
  // reference is added here.
  attr->addRef();

  RecordingVisualContext::clearAll();
  // The casts give both entries one type, which the braced list needs for the loop to compile.
  for (igVisualAttribute* a : {static_cast<igVisualAttribute*>(attr), static_cast<igVisualAttribute*>(bind)}) {
    a->apply(context_);
    a->capture(context_);
    a->configure(context_);
    // The default record: a pointer in ATTRIBUTE mode, nothing otherwise.
    EXPECT_TRUE(compileAttribute(a, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
    EXPECT_EQ(compileAttribute(a, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT).bytes, std::vector<uint8_t>{kDLOpEnd});
  }
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  bind->release();
  attr->release();
}

// The handle decides when the context reference goes: with a handle, releaseResources drops it;
// without one, it stays until the object itself is released.
TEST_F(PixelShaderTest, ReleasingResourcesDropsTheContextOnlyOfAShaderWithAHandle) {
  const struct {
    int handle;
    bool contextKept;
  } cases[] = {{3, false}, {-1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    igPixelShaderAttr* attr = shader("a.psh");
    attr->_iHandle = c.handle;
    attr->_visualContext = context_;
    context_->addRef();
    // Read after the shader's reference was added, so references - 1 means that exactly this one
    // has gone.
    const int references = context_->getRefCount();
    attr->releaseResources();
    EXPECT_EQ(attr->_iHandle, -1);
    EXPECT_EQ(attr->_visualContext != nullptr, c.contextKept);
    EXPECT_EQ(context_->getRefCount(), c.contextKept ? references : references - 1);
    // The object's release runs releaseResources, then drops what is left.
    attr->release();
    // Both cases end at the same count. With handle 3 the context must not be dropped a second
    // time, and with -1 this release is where it is dropped.
    EXPECT_EQ(context_->getRefCount(), references - 1);
  }
}

TEST_F(PixelShaderTest, HandlesAndContextsAreIgnoredWhenShadersCompare) {
  igPixelShaderAttr* a = shader("a.psh");
  igPixelShaderAttr* b = shader("a.psh");
  b->_iHandle = 4;
  // The handles are -1 and 4 here, yet the shaders are alike because the paths match; a different
  // path alone then makes them differ.
  EXPECT_TRUE(a->isAlikeShallow(b));
  b->_name.set("b.psh");
  EXPECT_FALSE(a->isAlikeShallow(b));
  a->release();
  b->release();
}

// Keys are file-name parts, and the look-up compares file-name parts too:
// a shader whose path has a directory is found again under its own key and
// is never listed twice.
TEST_F(PixelShaderTest, TheCatalogueKnowsShadersByTheFileNamePartOfTheirPath) {
  // Mixes both kinds of slash, and each must count as a directory separator for the file-name part
  // to be water.psh.
  igPixelShaderAttr* water = shader("fx/shaders\\water.psh");
  igPixelShaderAttr* waterAgain = shader("other/water.psh");
  igPixelShaderAttr* fire = shader("fire.psh");
  EXPECT_EQ(info_->findReference("__PSH_KEY_water.psh", nullptr), nullptr) << "an empty list";
  // Returns the shader that is listed afterwards: the argument itself if its file name is new,
  // otherwise the one already there.
  EXPECT_EQ(info_->addPixelShader(water), water);
  EXPECT_EQ(info_->addPixelShader(fire), fire);
  // The directory differs but the file name is the same, so the earlier shader comes back and the
  // count stays at 2.
  EXPECT_EQ(info_->addPixelShader(waterAgain), water);
  EXPECT_EQ(info_->addPixelShader(nullptr), nullptr);
  EXPECT_EQ(info_->_pixelShaderList->getCount(), 2);

  // A key needs the pixel shader prefix. What follows is cut to its file name, so fx/water.psh
  // finds the shader listed from fx/shaders. Another prefix, no prefix, an unknown name or null
  // gives null.
  const struct {
    const char* key;
    igPixelShaderAttr* found;
  } lookups[] = {
      {"__PSH_KEY_water.psh", water},
      {"__PSH_KEY_fx/water.psh", water},
      {"__PSH_KEY_fire.psh", fire},
      {"__PSH_KEY_smoke.psh", nullptr},
      {"__VSH_KEY_water.psh", nullptr},
      {"water.psh", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.key ? l.key : "null");
    EXPECT_EQ(info_->findReference(l.key, nullptr), l.found);
  }

  Core::igDirectory* directory = Core::igDirectory::instantiateFromPool(nullptr);
  EXPECT_TRUE(info_->exportReference(directory, water));
  EXPECT_TRUE(info_->exportReference(directory, fire));
  // Export goes by the object and not by its name: this shader shares its file name with water but
  // was never added to the list.
  EXPECT_FALSE(info_->exportReference(directory, waterAgain)) << "not listed";
  // Passes an object that is not a pixel shader at all, which must be refused like an unlisted
  // one.
  EXPECT_FALSE(info_->exportReference(directory, directory));
  std::set<std::string> keys;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    auto* entry = static_cast<Core::igExternalInfoEntry*>(directory->get(i));
    // Stops the test before the key is read if the cast above was wrong for this entry.
    ASSERT_TRUE(entry->isOfType(Core::igExternalInfoEntry::getClassMeta()));
    keys.insert(entry->_key.getString());
  }
  // The exported keys hold only the prefix and the file name, so they can be given back to
  // findReference. A set is used because the order of the entries does not matter.
  EXPECT_EQ(keys, (std::set<std::string>{"__PSH_KEY_water.psh", "__PSH_KEY_fire.psh"}));
  directory->release();

  // An empty catalogue exports nothing.
  igPixelShaderInfo* empty = igPixelShaderInfo::instantiateFromPool(nullptr);
  Core::igDirectory* other = Core::igDirectory::instantiateFromPool(nullptr);
  // The shader is valid and listed in another catalogue, but each catalogue exports only its own.
  EXPECT_FALSE(empty->exportReference(other, water));
  other->release();
  empty->release();
  for (igPixelShaderAttr* s : {water, waterAgain, fire}) s->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
