// The geometry mask attribute hands its mask to the context and reads it back.
#include "engine/attrs/igGeometryMaskAttr.h"

#include <gtest/gtest.h>

#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;

// Follows one mask from the attribute to the context, back into a second attribute, then through
// both compile modes. A new attribute starts with all 32 bits set.
TEST(igGeometryMaskAttrTest, AppliesAndCapturesTheMask) {
  startAttrsCore();
  RecordingVisualContext::clearAll();
  RecordingVisualContext* context = newRecordingContext();
  igGeometryMaskAttr* mask = igGeometryMaskAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(mask->_mask, 0xFFFFFFFFu);
  mask->_mask = 0x12;
  mask->apply(context);
  // The log prints the mask in decimal: 0x12 is 16 + 2 = 18.
  EXPECT_EQ(RecordingVisualContext::log(), std::vector<std::string>{"setGeometryMask(18)"});
  igGeometryMaskAttr* captured = igGeometryMaskAttr::instantiateFromPool(nullptr);
  captured->capture(context);
  EXPECT_EQ(captured->_mask, 0x12u);
  // Context mode reports the attribute as handled yet writes only the end opcode, while attribute
  // mode records a pointer to it.
  const CompiledRecord record = compileAttribute(mask, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  EXPECT_TRUE(record.handled);
  EXPECT_EQ(record.bytes, std::vector<uint8_t>{kDLOpEnd}) << "left out of context-mode lists";
  EXPECT_TRUE(compileAttribute(mask, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
  captured->release();
  mask->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
