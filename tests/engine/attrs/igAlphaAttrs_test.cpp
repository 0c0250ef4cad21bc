/*
 * Checks that the alpha state and alpha function attributes make the same context calls whether
 * they are applied directly or replayed from their compiled bytes. Further tests cover the class
 * defaults and a round trip in which state is captured from one context and applied to another.
 * The contexts write to one static log, so it is cleared between the setup calls and the calls
 * under test. A counting subclass shows that capture goes through the virtual setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {
// Counts the setter calls a capture makes through the class's own slots.
class CountingAlphaFunctionAttr : public igAlphaFunctionAttr {
  IG_DECLARE_META(CountingAlphaFunctionAttr)

 public:
  // Counts first, then forwards to the base class, so that the captured value is still stored and
  // can be checked.
  void setFunc(Gfx::IG_GFX_ALPHA_FUNCTION func) override {
    ++calls();
    igAlphaFunctionAttr::setFunc(func);
  }
  void setRefValue(float refValue) override {
    ++calls();
    igAlphaFunctionAttr::setRefValue(refValue);
  }
  // One counter serves all instances. It is returned by reference so that a test can reset it
  // before the calls it wants to count.
  static int& calls() {
    static int count = 0;
    return count;
  }
};
IG_DEFINE_META(CountingAlphaFunctionAttr, igAlphaFunctionAttr, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

struct AlphaCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  // Calls expected from apply, and again from replaying the compiled stream.
  Log applied;
  // Complete expected bytes, the same for both compile modes.
  Bytes stream;
};

TEST(igAlphaAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  startAttrsCore();
  // In the alpha function stream the opcode sits at offset 3 and the reference value at offsets 4
  // to 7: 0.5f is 0x3f000000, stored lowest byte first as 00 00 00 3f. The function value 5
  // follows as a single byte, which needs no alignment.
  const AlphaCase cases[] = {
      {"alpha state",
       [] {
         igAlphaStateAttr* attr = igAlphaStateAttr::instantiateFromPool(nullptr);
         attr->setEnabled(true);
         return attr;
       },
       {"setAlphaTestState(true)"},
       {kDLOpAlphaState, 1, kDLOpEnd}},
      {"alpha function",
       [] {
         igAlphaFunctionAttr* attr = igAlphaFunctionAttr::instantiateFromPool(nullptr);
         attr->setFunc(Gfx::IG_GFX_ALPHA_FUNCTION_NOTEQUAL);
         attr->setRefValue(0.5f);
         return attr;
       },
       {"setAlphaFunction(5)", "setAlphaReference(0.5)"},
       // Padding to put the float payload on a 4-byte address.
       {1, 1, 1, kDLOpAlphaFunction, 0x00, 0x00, 0x00, 0x3f, 5, kDLOpEnd}},
  };
  RecordingVisualContext* context = newRecordingContext();
  ASSERT_NE(context, nullptr);
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    ASSERT_NE(attr, nullptr);
    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    // Inline in every compile mode: nothing stays behind a pointer.
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      const CompiledRecord compiled = compileAttribute(attr, mode);
      EXPECT_TRUE(compiled.handled);
      EXPECT_FALSE(compiled.pointerRecorded);
      EXPECT_EQ(compiled.bytes, c.stream);
      // Drops the calls made by apply, or by the previous mode's replay, so the comparison sees
      // this replay alone.
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(compiled.bytes.data()), static_cast<int>(compiled.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    }
    // This is not the length of the bytes compared above: the alpha state answers 8 too, although
    // its record is an opcode and one value byte.
    EXPECT_EQ(attr->getRecordSize(context), 8);
    attr->release();
  }
  context->release();
}

TEST(igAlphaAttrsTest, FreshAttributesHoldTheirClassDefaults) {
  startAttrsCore();
  igAlphaStateAttr* state = igAlphaStateAttr::instantiateFromPool(nullptr);
  igAlphaFunctionAttr* function = igAlphaFunctionAttr::instantiateFromPool(nullptr);
  ASSERT_NE(state, nullptr);
  ASSERT_NE(function, nullptr);
  EXPECT_FALSE(state->_enabled);
  EXPECT_EQ(function->_func, Gfx::IG_GFX_ALPHA_FUNCTION_GEQUAL);
  EXPECT_EQ(function->_refValue, 0.0f);
  // The two classes must not share a cached attribute index.
  EXPECT_NE(state->_cachedAttrIndex, function->_cachedAttrIndex);
  state->release();
  function->release();
}

TEST(igAlphaAttrsTest, CaptureRoundTripsThroughTheSetters) {
  startAttrsCore();
  RecordingVisualContext* first = newRecordingContext();
  RecordingVisualContext* second = newRecordingContext();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  RecordingVisualContext::clearAll();
  // None of these values is a class default (GEQUAL, 0 and false), so a capture that did nothing
  // would be noticed.
  first->setAlphaFunction(Gfx::IG_GFX_ALPHA_FUNCTION_LESS);
  first->setAlphaReference(0.5f);
  first->setAlphaTestState(true);

  igAlphaFunctionAttr* function = igAlphaFunctionAttr::instantiateFromPool(nullptr);
  igAlphaStateAttr* state = igAlphaStateAttr::instantiateFromPool(nullptr);
  function->capture(first);
  state->capture(first);
  EXPECT_EQ(function->_func, 1);
  EXPECT_EQ(function->_refValue, 0.5f);
  EXPECT_TRUE(state->_enabled);

  // Removes the three setter calls made on the first context; what follows comes only from
  // applying to the second.
  RecordingVisualContext::clearAll();
  function->apply(second);
  state->apply(second);
  EXPECT_EQ(RecordingVisualContext::log(),
            (Log{"setAlphaFunction(1)", "setAlphaReference(0.5)", "setAlphaTestState(true)"}));

  // The capture goes through the virtual setters.
  CountingAlphaFunctionAttr* counting = CountingAlphaFunctionAttr::instantiateFromPool(nullptr);
  ASSERT_NE(counting, nullptr);
  // The counter is static, so it is zeroed right before the capture being measured.
  CountingAlphaFunctionAttr::calls() = 0;
  // The second context already holds LESS and 0.5 from the apply above. Capturing them takes one
  // setFunc and one setRefValue call, hence the count of 2.
  counting->capture(second);
  EXPECT_EQ(CountingAlphaFunctionAttr::calls(), 2);
  EXPECT_EQ(counting->_func, 1);
  counting->release();
  function->release();
  state->release();
  first->release();
  second->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
