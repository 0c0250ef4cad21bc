// The render-destination copy: to a texture, to an image, or nothing.
#include "engine/attrs/igCopyRenderDestinationAttr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Calls = std::vector<std::string>;
using Copy = igCopyRenderDestinationAttr;

// Formats with %p so the text can be spliced into an expected log line; the comparison holds only
// while the recording context prints addresses the same way. snprintf cuts anything past 15
// characters.
std::string pointer(const void* p) {
  char text[16];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

TEST(CopyRenderDestination, CopiesToItsTargetAndSkipsACopyWithoutOne) {
  startAttrsCore();
  Gfx::RecordingVisualContext* context = newRecordingContext();
  context->addRef();
  // Destination 2 is the fallback: a copy without a destination attribute asks the context, which
  // logs getRenderDestination() and yields 2, while a copy holding source uses handle 7 and skips
  // the query.
  context->setRenderDestination(2);
  auto* texture = igTextureAttr::instantiateFromPool(nullptr);
  texture->_texId = 6;
  Gfx::igImage* image = Gfx::igImage::instantiateFromPool(nullptr);
  auto* source = igRenderDestinationAttr::instantiateFromPool(nullptr);
  source->_iRDHandle = 7;
  const std::string imageText = pointer(image);

  // The two depth cases carry both targets, so their empty logs come from the copy type and not
  // from a missing target.
  const struct {
    const char* name;
    Copy::CopyType type;
    bool withTargets;
    bool fromAttribute;
    Calls calls;
  } cases[] = {
      {"not set", Copy::NOT_SET, true, false, {}},
      {"depth to a texture", Copy::FROM_RENDERDESTINATION_DEPTH_TO_TEXTURE, true, false, {}},
      {"depth to memory", Copy::FROM_RENDERDESTINATION_DEPTH_TO_MEMORY, true, false, {}},
      {"to a texture, from the current destination",
       Copy::FROM_RENDERDESTINATION_TO_TEXTURE,
       true,
       false,
       {"getRenderDestination()", "copyRenderDestinationToTexture(2, 6, 1, 2, 30, 40, 5, 6)"}},
      {"to memory, from an attribute's destination",
       Copy::FROM_RENDERDESTINATION_TO_MEMORY,
       true,
       true,
       {"copyRenderDestinationToImage(7, " + imageText + ", 1, 2, 30, 40)"}},
      // Without a target there is nothing to copy into.
      {"to a null texture", Copy::FROM_RENDERDESTINATION_TO_TEXTURE, false, false, {}},
      {"to a null image", Copy::FROM_RENDERDESTINATION_TO_MEMORY, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* copy = Copy::instantiateFromPool(nullptr);
    copy->_copyType = c.type;
    copy->_sourceX = 1;
    copy->_sourceY = 2;
    copy->_sizeW = 30;
    copy->_sizeH = 40;
    copy->_destinationX = 5;
    copy->_destinationY = 6;
    if (c.withTargets) {
      copy->_pTextureAttr = texture;
      copy->_pImage = image;
      // These references are for the copy to give up when it is released; the test's own last
      // until the releases after the loop, so the next case can use the same objects.
      texture->addRef();
      image->addRef();
    }
    if (c.fromAttribute) {
      copy->_pRDAttr = source;
      source->addRef();
    }
    RecordingVisualContext::log().clear();
    copy->apply(context);
    // Capture shares the log with apply, so a case that expects one copy also proves that capture
    // does not add a second.
    copy->capture(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.calls);
    copy->release();
  }
  texture->release();
  image->release();
  source->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
