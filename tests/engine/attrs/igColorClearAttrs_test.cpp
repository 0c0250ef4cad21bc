// The colour, colour-mask, colour-scaler, clear and clipping attributes,
// through the recording context.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igClippingStateAttr.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igColorScalerStateAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Calls = std::vector<std::string>;

// Gives each test a recording context. The order in SetUp matters: the core starts before the
// libraries register, and both come before the context is created from its meta object. The call
// log is static, so it is cleared here to drop what an earlier test left.
class ColorClearAttrsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    Gfx::igRegisterGfxLibraries();
    igRegisterAttrsClasses();
    context_ = static_cast<RecordingVisualContext*>(
        Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
    ASSERT_NE(context_, nullptr);
    context_->addRef();
    RecordingVisualContext::clearAll();
  }
  // TearDown runs even when an assertion in SetUp fails, and the context may then be null, hence
  // the release that checks for it.
  void TearDown() override { Core::igObject::releaseIfSet(context_); }

  // The calls the attribute's apply makes.
  Calls applied(igVisualAttribute* attr) {
    // Clearing first keeps earlier calls out of the result. The log is returned by value, so a
    // later clearAll does not change what the caller holds.
    RecordingVisualContext::clearAll();
    attr->apply(context_);
    return RecordingVisualContext::log();
  }

  RecordingVisualContext* context_ = nullptr;
};

// `set` may be null, and a null instance is passed back without running it. Fields that `set`
// writes directly do not refresh the values derived from them; the caller releases the result.
template <class T>
T* make(const std::function<void(T*)>& set = nullptr) {
  T* attr = T::instantiateFromPool(nullptr);
  if (attr && set) set(attr);
  return attr;
}

// `calls` is expected from the direct apply and also from replay, in the modes where the class
// leaves a record.
struct ApplyCase {
  const char* name;
  std::function<igVisualAttribute*()> make;
  Calls calls;
  // Whether the class writes an inline record (else the default record).
  bool inlineRecord;
};

TEST_F(ColorClearAttrsTest, ApplyCallsTheSettersAndReplayOfEachCompileModeMatches) {
  // Packed colours are logged in decimal. Opaque red is 0xFF0000FF, printed as 4278190335: alpha
  // is the top byte and red the lowest. The opaque blue used for the clear values is 0xFFFF0000,
  // printed as 4294901760.
  const ApplyCase cases[] = {
      {"new colour: packed white", [] { return make<igColorAttr>(); }, {"setColorPacked(4294967295)"}, true},
      {"opaque red: alpha and red bytes set",
       [] { return make<igColorAttr>([](auto* a) { a->setColor(1, 0, 0, 1); }); },
       {"setColorPacked(4278190335)"},
       true},
      {"colour mask",
       [] { return make<igColorMaskAttr>([](auto* a) { a->setMask(true, false, true, false); }); },
       {"setColorMask(true, false, true, false)"},
       false},
      {"colour scaler: data only", [] { return make<igColorScalerStateAttr>(); }, {}, false},
      {"clear values only, mode 0",
       [] {
         // The fields are written directly, so repack must follow to bring the forms that apply
         // sends up to date. With mode 0 the three values are set but no clear is made.
         return make<igClearAttr>([](auto* a) {
           a->_depth = 0.25;
           a->_stencil = 3;
           a->_color = Math::igVec4f(0, 0, 1, 1);
           a->repack();
         });
       },
       {"setClearDepth(0.25)", "setClearColorPacked(4294901760)", "setClearStencil(3)"},
       false},
      {"clear of colour and depth",
       [] {
         // Only the mode changes, so the values sent are the defaults: depth 1, opaque black,
         // stencil 0. The two flags combine to 3, and the clear call comes after the setters whose
         // values it uses.
         return make<igClearAttr>([](auto* a) { a->_clearMode = igClearAttr::kClearColor | igClearAttr::kClearDepth; });
       },
       {"setClearDepth(1)", "setClearColorPacked(4278190080)", "setClearStencil(0)", "clear(3)"},
       false},
      {"clipping off",
       [] { return make<igClippingStateAttr>([](auto* a) { a->setEnabled(false); }); },
       {"setClippingState(false)"},
       true},
      {"clipping on", [] { return make<igClippingStateAttr>(); }, {"setClippingState(true)"}, true},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(applied(attr), c.calls);
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      // The writer is given the addresses of these two and allocates the buffer itself, so `data`
      // is only meaningful after recording. The test owns the buffer and frees it with igFree.
      char* data = nullptr;
      int capacity = 0;
      igDisplayListWriter writer;
      writer.reset();
      writer._mode = mode;
      writer._buffer = &data;
      writer._capacity = &capacity;
      ASSERT_TRUE(attr->recordToDisplayList(&writer));
      // Inline records leave nothing behind; a pointer record only in
      // ATTRIBUTE mode.
      EXPECT_EQ(writer._pointerRecorded, !c.inlineRecord && mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
      // Recording an attribute does not close the stream, so the end record is added by hand
      // before the size is taken.
      writer.putByte(kDLOpEnd);
      const int size = static_cast<int>(writer._writePosition - data);
      RecordingVisualContext::clearAll();
      igReplayDisplayList(data, size, context_);
      // A class without an inline record replays only through its pointer record. The colour mask
      // therefore repeats its call in ATTRIBUTE mode and is silent in the other.
      const bool replays = c.inlineRecord || mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
      EXPECT_EQ(RecordingVisualContext::log(), replays ? c.calls : Calls{});
      Core::igFree(data);
    }
    attr->release();
  }
}

TEST_F(ColorClearAttrsTest, RecordsCarryTheirOpcodeAndValue) {
  igColorAttr* color = make<igColorAttr>([](auto* a) { a->setColor(0, 1, 0, 0); });
  igClippingStateAttr* clipping = make<igClippingStateAttr>();
  char* data = nullptr;
  int capacity = 0;
  igDisplayListWriter writer;
  writer.reset();
  writer._mode = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
  writer._buffer = &data;
  writer._capacity = &capacity;
  // The order matters to the expected bytes: the clipping record takes offsets 0 and 1, so one
  // padding byte puts the colour's opcode at 3 and its word at 4. Recorded first, the colour would
  // need different padding.
  ASSERT_TRUE(clipping->recordToDisplayList(&writer));
  ASSERT_TRUE(color->recordToDisplayList(&writer));
  // The colour's word starts at a multiple of 4, after a padding byte.
  const std::vector<uint8_t> expected = {kDLOpClippingState, 1, kDLOpPadding, kDLOpColor, 0x00, 0xFF, 0x00, 0x00};
  // Asserted before the vector below copies that many bytes from `data`. Green with alpha 0 packs
  // to 0x0000FF00, stored low byte first as 00 FF 00 00.
  ASSERT_EQ(writer._writePosition - data, static_cast<int>(expected.size()));
  EXPECT_EQ(std::vector<uint8_t>(data, data + expected.size()), expected);
  Core::igFree(data);
  color->release();
  clipping->release();
}

TEST_F(ColorClearAttrsTest, CaptureTakesTheContextStateAndKeepsTheFloatColours) {
  // These values differ from the defaults, so a capture that did nothing would show: stencil 7
  // against 0, depth 0.5 against 1, clipping off against on.
  context_->setColorPacked(0x80402010u);
  context_->setColorMask(false, true, false, true);
  context_->setClearStencil(7);
  context_->setClearDepth(0.5f);
  context_->setClearColorPacked(0x11223344u);
  context_->setClippingState(false);

  igColorAttr* color = make<igColorAttr>([](auto* a) { a->setColor(0, 0, 1, 1); });
  color->capture(context_);
  // After a capture the packed word and the float colour disagree. A later resolve would repack
  // from the floats and lose the captured word.
  EXPECT_EQ(color->_colorPacked, 0x80402010u);
  EXPECT_EQ(color->_color.z, 1.0f) << "the float colour is not captured";

  igColorMaskAttr* mask = make<igColorMaskAttr>();
  mask->capture(context_);
  EXPECT_EQ((std::vector<bool>{mask->_red, mask->_green, mask->_blue, mask->_alpha}),
            (std::vector<bool>{false, true, false, true}));

  igClearAttr* clear = make<igClearAttr>();
  clear->capture(context_);
  EXPECT_EQ(clear->_stencil, 7u);
  // Capture fills both the double and the float depth. 0.5 is exact in either type, so plain
  // equality holds.
  EXPECT_EQ(clear->_depth, 0.5);
  EXPECT_EQ(clear->_depthF, 0.5f);
  EXPECT_EQ(clear->_colorPacked, 0x11223344u);
  // Still the default opaque black, although the packed clear colour was captured.
  EXPECT_EQ(clear->_color.w, 1.0f);
  EXPECT_EQ(clear->_color.x, 0.0f);

  igClippingStateAttr* clipping = make<igClippingStateAttr>();
  clipping->capture(context_);
  EXPECT_FALSE(clipping->_enabled);

  igColorScalerStateAttr* scaler = make<igColorScalerStateAttr>();
  EXPECT_EQ(scaler->_state, 1);
  RecordingVisualContext::clearAll();
  scaler->capture(context_);
  EXPECT_TRUE(RecordingVisualContext::log().empty());

  // Applying it hands on the captured word.
  EXPECT_EQ(applied(color), Calls{"setColorPacked(2151686160)"});
  for (Core::igObject* object : std::initializer_list<Core::igObject*>{color, mask, clear, clipping, scaler})
    object->release();
}

TEST_F(ColorClearAttrsTest, AFileReadRepacksFromTheFloatFields) {
  // A read sets the reflected fields and resolves; the run-time forms follow.
  igClearAttr* clear = make<igClearAttr>();
  clear->_depth = 0.5;
  clear->_color = Math::igVec4f(1, 0, 0, 1);
  clear->_clearMode = 3;
  clear->userResolve();
  EXPECT_EQ(applied(clear),
            (Calls{"setClearDepth(0.5)", "setClearColorPacked(4278190335)", "setClearStencil(0)", "clear(3)"}));
  igColorAttr* color = make<igColorAttr>();
  color->_color = Math::igVec4f(0, 0, 0, 0);
  color->userResolve();
  // A new colour is packed white, so 0 shows that the resolve repacked, alpha included.
  EXPECT_EQ(color->_colorPacked, 0u);
  // Setting `_color` through its field repacks.
  Core::igMetaField* field = igColorAttr::getClassMeta()->getMetaFieldByName("_color");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->_invarianceFunction, nullptr);
  color->_color = Math::igVec4f(1, 1, 1, 1);
  // The member write above leaves the packed word at 0; this call is what takes it to 0xFFFFFFFF.
  field->_invarianceFunction(color);
  EXPECT_EQ(color->_colorPacked, 0xFFFFFFFFu);
  clear->release();
  color->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
