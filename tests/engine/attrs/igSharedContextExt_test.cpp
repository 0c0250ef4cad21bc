// The context extensions attribute classes share after a capture call the
// console context that made them, which they do not count. Released by its
// user first, that context stays while a class holds its extension, so that
// applying an attribute still reaches a live context (the ASan build checks),
// and goes with the extension: nothing keeps it in a cycle.
#include <gtest/gtest.h>

#include <functional>

#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

struct SharingClass {
  const char* name;
  std::function<igVisualAttribute*()> make;
  std::function<Core::igObject*()> shared;  // the class's extension
};

const SharingClass kSharingClasses[] = {
    {"blend function", [] { return igBlendFunctionAttr::instantiateFromPool(nullptr); },
     [] { return igBlendFunctionAttr::sharedExtension(); }},
    {"decal", [] { return igDecalAttr::instantiateFromPool(nullptr); }, [] { return igDecalAttr::sharedExtension(); }},
    {"texture function", [] { return igTextureFunctionAttr::instantiateFromPool(nullptr); },
     [] { return igTextureFunctionAttr::sharedExtension(); }},
    {"texture function alpha",
     [] {
       return static_cast<igVisualAttribute*>(
           Core::igMetaObject::createInstance(igTextureFunctionAlphaAttr::getClassMeta()));
     },
     [] { return igTextureFunctionAlphaAttr::sharedExtension(); }},
};

int liveConsoleContexts() { return Gfx::igPSPVisualContext::getClassMeta()->getInstanceCount(true); }

TEST(igSharedContextExtTest, AContextReleasedFirstStaysUntilItsSharedExtensionGoes) {
  startAttrsCore();
  Gfx::initializeCommandShadow();
  Gfx::RecordingVisualContext* other = newRecordingContext();
  for (const SharingClass& c : kSharingClasses) {
    SCOPED_TRACE(c.name);
    const int before = liveConsoleContexts();
    auto* console =
        static_cast<Gfx::igVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
    ASSERT_TRUE(console->isOfType(Gfx::igPSPVisualContext::getClassMeta()));
    igVisualAttribute* attr = c.make();
    attr->capture(console);
    ASSERT_NE(c.shared(), nullptr);

    console->release();
    EXPECT_EQ(liveConsoleContexts(), before + 1) << "held with the extension";
    attr->apply(other);  // the extension calls the console context
    attr->apply(other);
    attr->release();
    EXPECT_EQ(c.shared(), nullptr);
    EXPECT_EQ(liveConsoleContexts(), before) << "gone with the extension";
  }
  other->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
