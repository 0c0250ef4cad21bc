/*
 * Runs culling, depth, destination alpha and decal attributes against a context and compares the
 * calls or state that result. A table supplies a non-default instance per class with the calls and
 * bytes expected of it; one test applies, compiles and replays each row, another applies it and
 * captures the state into a new instance. Two more tests take what the table does not express: a
 * flag byte other than 0 or 1, and the decal's extension, which is shared between instances and is
 * found by a capture. Because of that sharing, a decal that has captured must be released before
 * its test ends.
 */
#include "engine/attrs/igCullDepthAttrs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igContextExtensions.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using CullDepthLog = std::vector<std::string>;
using CullDepthBytes = std::vector<uint8_t>;

// The caller owns the reference the new instance comes with, hence the release() that ends each
// use.
template <class T>
T* newAttr() {
  return T::instantiateFromPool(nullptr);
}

// A row with an empty record must also have an empty applied log: in VISUALCONTEXT mode such a
// class compiles to the end opcode alone, so its replay makes no calls, yet the result is compared
// with applied.
struct CullDepthCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  CullDepthLog defaults;                     // what a new instance applies
  CullDepthLog applied;                      // what the non-default one applies
  CullDepthBytes record;                     // its inline record, end included; empty: the default record
};

std::vector<CullDepthCase> cullDepthCases() {
  return {
      {"cull face",
       [] {
         auto* a = newAttr<igCullFaceAttr>();
         a->setEnabled(true);
         // Front mode is 1 where the default is 0, so both operand bytes of the expected record,
         // state and mode, are 1.
         a->setMode(Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
         return a;
       },
       {"setCullFaceState(false)", "setCullFaceMode(0)"},
       {"setCullFaceState(true)", "setCullFaceMode(1)"},
       {kDLOpCullFace, 1, 1, kDLOpEnd}},
      {"depth function",
       [] {
         auto* a = newAttr<igDepthFunctionAttr>();
         a->setFunc(Gfx::IG_GFX_DEPTH_TEST_FUNCTION_GREATER);
         return a;
       },
       {"setDepthFunction(3)"},
       {"setDepthFunction(4)"},
       {kDLOpDepthFunction, 4, kDLOpEnd}},
      {"depth state",
       [] {
         auto* a = newAttr<igDepthStateAttr>();
         // Depth testing starts out enabled, so false is the value that tells this instance from a
         // new one.
         a->setEnabled(false);
         return a;
       },
       {"setDepthTestState(true)"},
       {"setDepthTestState(false)"},
       {kDLOpDepthState, 0, kDLOpEnd}},
      {"depth write state",
       [] {
         auto* a = newAttr<igDepthWriteStateAttr>();
         a->setEnabled(false);
         return a;
       },
       {"setDepthWriteState(true)"},
       {"setDepthWriteState(false)"},
       {kDLOpDepthWriteState, 0, kDLOpEnd}},
      // Data only: nothing reaches the context.
      {"destination alpha",
       [] {
         auto* a = newAttr<igDestinationAlphaAttr>();
         a->_enabled = true;
         a->_alpha = 7;
         return a;
       },
       {},
       {},
       {}},
      {"destination alpha function",
       [] {
         auto* a = newAttr<igDestinationAlphaFunctionAttr>();
         a->setRefValue(0.25f);
         return a;
       },
       {},
       {},
       {}},
      {"destination alpha state",
       [] {
         auto* a = newAttr<igDestinationAlphaStateAttr>();
         a->setEnabled(false);
         return a;
       },
       {},
       {},
       {}},
      {"decal without a captured extension",
       [] {
         auto* a = newAttr<igDecalAttr>();
         // No decal has captured at this point, so there is no shared extension to receive the 2
         // and apply logs nothing.
         a->_decalOffset = 2;
         return a;
       },
       {},
       {},
       {}},
  };
}

TEST(igCullDepthAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const CullDepthCase& c : cullDepthCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // The loop knows the attribute just by its base class, so its meta object is what yields a
    // default instance of the same concrete class.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    // The reported size is 8 for every row, although the inline records take 2 or 3 bytes before
    // the end opcode, so it is not the exact length.
    EXPECT_EQ(attr->getRecordSize(context), 8);

    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      if (!c.record.empty()) {
        EXPECT_EQ(stream.bytes, c.record);
        EXPECT_FALSE(stream.pointerRecorded) << "an inline record leaves the list";
      } else if (mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) {
        // The stream now holds the attribute's address, so attr has to stay alive until the replay
        // below is done.
        EXPECT_TRUE(stream.pointerRecorded);
      } else {
        EXPECT_EQ(stream.bytes, CullDepthBytes{kDLOpEnd});
      }
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    }
    attr->release();
  }
  context->release();
}

TEST(igCullDepthAttrsTest, CaptureReadsTheContextBack) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const CullDepthCase& c : cullDepthCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // The decal captures through the console context's extension (below).
    if (attr->getMeta() == igDecalAttr::getClassMeta()) {
      attr->release();
      continue;
    }
    RecordingVisualContext::clearAll();
    attr->apply(context);
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    captured->capture(context);
    // The data-only classes capture nothing and keep their defaults.
    const bool dataOnly = c.applied.empty();
    // Where the class drives the context, apply has just written the row's values there and
    // capture reads the same ones back. A data-only instance keeps its defaults, which differ from
    // the row's values.
    EXPECT_EQ(captured->isAlikeShallow(attr), !dataOnly);
    captured->release();
    attr->release();
  }
  // Culling on in front mode.
  RecordingVisualContext::clearAll();
  // Set on the context directly, so capture is checked here without relying on apply.
  context->setCullFaceState(true);
  context->setCullFaceMode(Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
  igCullFaceAttr* cull = newAttr<igCullFaceAttr>();
  cull->capture(context);
  EXPECT_TRUE(cull->_enabled);
  EXPECT_EQ(cull->_mode, Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
  cull->release();
  context->release();
}

TEST(igCullDepthAttrsTest, DepthWriteRecordsAnyNonZeroByteAsOne) {
  startAttrsCore();
  igDepthWriteStateAttr* attr = newAttr<igDepthWriteStateAttr>();
  // As a file may leave it: the flag's byte holds 5.
  *reinterpret_cast<uint8_t*>(&attr->_enabled) = 5;
  // The 5 is reduced to a truth value on its way into the stream, so the operand is 1 for any flag
  // that counts as on.
  EXPECT_EQ(compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT).bytes,
            (CullDepthBytes{kDLOpDepthWriteState, 1, kDLOpEnd}));
  attr->release();
}

TEST(igCullDepthAttrsTest, DecalActsOnlyAfterACaptureFoundTheExtension) {
  startAttrsCore();
  // A plain igVisualContext takes the place of the recording one because the test needs a context
  // that offers igDecalExt.
  auto* context =
      static_cast<Gfx::igVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  auto* decalExt = static_cast<Gfx::igDecalExt*>(context->getExtension("igDecalExt"));
  ASSERT_NE(decalExt, nullptr);
  // The offsets 0, 2 and 3 are distinct, so each check below shows which step wrote the value:
  // this reset, the apply or the later set.
  decalExt->setDecalOffset(0);

  igDecalAttr* decal = newAttr<igDecalAttr>();
  decal->_decalOffset = 2;
  decal->apply(context);
  EXPECT_EQ(decalExt->_decalOffset, 0u) << "no capture yet: nothing changes";
  EXPECT_EQ(igDecalAttr::sharedExtension(), nullptr);

  decalExt->setDecalOffset(3);
  igDecalAttr* captured = newAttr<igDecalAttr>();
  captured->capture(context);
  EXPECT_EQ(captured->_decalOffset, 3u);
  EXPECT_EQ(igDecalAttr::sharedExtension(), decalExt);
  // This instance has not captured anything itself; it reaches the extension through the pointer
  // that the other instance's capture stored for the class.
  decal->apply(context);
  EXPECT_EQ(decalExt->_decalOffset, 2u);

  // The shared extension goes with the last decal attribute.
  decal->release();
  // One decal is still alive, so the shared pointer must survive this release; it is cleared by
  // the next one.
  EXPECT_EQ(igDecalAttr::sharedExtension(), decalExt);
  captured->release();
  EXPECT_EQ(igDecalAttr::sharedExtension(), nullptr);
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
