// The polygon-mode, scene-ambient, scissor and scissor-type attributes,
// through the recording context.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igPolygonModeAttr.h"
#include "engine/attrs/igSceneAmbientColorAttr.h"
#include "engine/attrs/igScissorAttrs.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Calls = std::vector<std::string>;

// Starts the attribute core and a recording context for each test. The log of calls is static and
// belongs to the class RecordingVisualContext, not to `context_`, so it has to be cleared before a
// call is measured.
class ScissorAmbientPolygonAttrsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context_ = newRecordingContext();
    ASSERT_NE(context_, nullptr);
    context_->addRef();
    RecordingVisualContext::clearAll();
  }
  // Runs even when the assertion in SetUp has failed; `context_` is then still null, which is why
  // the release is the conditional one.
  void TearDown() override { Core::igObject::releaseIfSet(context_); }

  // Returns the calls of this one apply: the log is emptied first and handed back as a copy, so a
  // later clearAll() does not change the result.
  Calls applied(igVisualAttribute* attr) {
    RecordingVisualContext::clearAll();
    attr->apply(context_);
    return RecordingVisualContext::log();
  }

  RecordingVisualContext* context_ = nullptr;
};

// Makes an attribute from the pool and lets `set` give it its values. The caller owns the one
// reference and must release it. A failed allocation skips `set` and returns null, which the test
// checks before use.
template <class T>
T* make(const std::function<void(T*)>& set) {
  T* attr = T::instantiateFromPool(nullptr);
  if (attr) set(attr);
  return attr;
}

struct Case {
  const char* name;
  std::function<igVisualAttribute*()> make;
  Calls calls;
  // The inline record, with the end opcode; the same in every compile mode.
  std::vector<uint8_t> record;
};

TEST_F(ScissorAmbientPolygonAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  // The 32-bit values are stored lowest byte first and start on a multiple of 4, so three padding
  // opcodes come before the opcode. In the ambient record 0.5 is 0x3f000000, written 0, 0, 0,
  // 0x3f. In the scissor record 300 is 0x12c, written 0x2c, 1, 0, 0, and -4 is 0xfffffffc.
  // One-byte payloads need no padding.
  const Case cases[] = {
      {"lines",
       [] { return make<igPolygonModeAttr>([](auto* a) { a->setMode(Gfx::IG_GFX_RENDER_MODE_LINES); }); },
       {"setRenderMode(1)"},
       {kDLOpPolygonMode, 1, kDLOpEnd}},
      {"scene ambient",
       [] { return make<igSceneAmbientColorAttr>([](auto* a) { a->setColor(Math::igVec4f(0.5f, 0.25f, 1, 2)); }); },
       {"setSceneAmbientColor((0.5, 0.25, 1, 2))"},
       {kDLOpPadding,
        kDLOpPadding,
        kDLOpPadding,
        kDLOpSceneAmbientColor,
        0,
        0,
        0,
        0x3f,
        0,
        0,
        0x80,
        0x3e,
        0,
        0,
        0x80,
        0x3f,
        0,
        0,
        0,
        0x40,
        kDLOpEnd}},
      {"scissor disabled still sets its rectangle",
       [] { return make<igScissorAttr>([](auto* a) { a->setScissor(1, 2, 300, -4); }); },
       {"setScissor(1, 2, 300, -4)"},
       {kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpScissor, 1,       0, 0, 0, 2, 0, 0, 0, 0x2c, 1, 0, 0,
        0xfc,         0xff,         0xff,         0xff,         kDLOpEnd}},
      {"scissor independent of the viewport",
       [] { return make<igScissorTypeAttr>([](auto* a) { a->_type = Gfx::IG_GFX_SCISSOR_TYPE_INDEPENDENT; }); },
       {"setScissorType(1)"},
       {kDLOpScissorType, 1, kDLOpEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(applied(attr), c.calls);
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      const CompiledRecord compiled = compileAttribute(attr, mode);
      EXPECT_TRUE(compiled.handled);
      // The values themselves must be in the bytes; a pointer to the attribute would make the
      // replay below prove nothing about the record.
      EXPECT_FALSE(compiled.pointerRecorded);
      EXPECT_EQ(compiled.bytes, c.record);
      // Drops what was logged before, so that the comparison below sees the replayed calls alone.
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(compiled.bytes.data()), static_cast<int>(compiled.bytes.size()),
                          context_);
      EXPECT_EQ(RecordingVisualContext::log(), c.calls);
    }
    attr->release();
  }
}

// Checks the values of new attributes first, because the round trip depends on them: a capture
// that did nothing would leave a fresh attribute at its defaults, which differ from the values
// applied.
TEST_F(ScissorAmbientPolygonAttrsTest, DefaultsAndCaptureRoundTrips) {
  auto* scissor = igScissorAttr::instantiateFromPool(nullptr);
  EXPECT_EQ((std::vector<int>{scissor->_enb, scissor->_x, scissor->_y, scissor->_w, scissor->_h}),
            (std::vector<int>{0, 0, 0, 640, 480}));
  auto* polygon = igPolygonModeAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(polygon->_mode, Gfx::IG_GFX_RENDER_MODE_FILL);
  auto* type = igScissorTypeAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(type->_type, Gfx::IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT);
  auto* ambient = igSceneAmbientColorAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(ambient->_color.w, 0.0f);

  // Apply non-default values, then capture them into fresh attributes.
  polygon->setMode(Gfx::IG_GFX_RENDER_MODE_POINTS);
  ambient->setColor(Math::igVec4f(0.1f, 0.2f, 0.3f, 0.4f));
  scissor->setScissor(5, 6, 7, 8);
  scissor->_enb = true;
  type->_type = Gfx::IG_GFX_SCISSOR_TYPE_INDEPENDENT;
  for (igVisualAttribute* attr : std::vector<igVisualAttribute*>{polygon, ambient, scissor, type}) {
    SCOPED_TRACE(attr->getMeta()->getName());
    // The context carries the values from one attribute to the other, so the apply must come
    // directly before the capture into a fresh instance of the same class.
    attr->apply(context_);
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    ASSERT_NE(fresh, nullptr);
    fresh->capture(context_);
    // `_enb` is not context state: the fresh scissor keeps its own.
    if (attr == scissor) static_cast<igScissorAttr*>(fresh)->_enb = true;
    EXPECT_TRUE(fresh->isAlikeExactly(attr));
    fresh->release();
    attr->release();
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
