/*
 * Display-list streams are built with the real writer, replayed into a visual context, and judged
 * by what reaches that context. A ReplayStream owns the buffer that its writer fills: records go
 * in first, end() closes the stream and gives its size, and igReplayDisplayList then walks the
 * bytes. Two tests read the calls back as text from the log of RecordingVisualContext, which is
 * shared by its instances and so is cleared before a replay. The last test reads two fields of the
 * PSP context instead.
 */
#include "engine/attrs/igDisplayListReplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// An attribute of the tests only whose apply switches lighting on.
class ReplayTestAttr : public igVisualAttribute {
  IG_DECLARE_META(ReplayTestAttr)

 public:
  void apply(Gfx::igVisualContext* context) override { context->setLightingState(true); }
  void capture(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(ReplayTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using Log = std::vector<std::string>;
using Gfx::RecordingVisualContext;

// A compiled stream, written through the writer as a compile writes it.
struct ReplayStream {
  // The writer keeps the addresses of data and capacity and allocates through them, so a
  // ReplayStream must stay where it was built; a copy's writer would still fill the first one.
  char* data = nullptr;
  int capacity = 0;
  igDisplayListWriter writer;

  // reset() comes first because it nulls the buffer and capacity pointers and sets the mode to
  // none.
  ReplayStream() {
    writer.reset();
    writer._mode = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
    writer._buffer = &data;
    writer._capacity = &capacity;
  }
  ~ReplayStream() { Core::igFree(data); }
  // An inline record: padding to `alignment`, the opcode, the staged payload.
  void record(uint8_t op, int alignment, const std::function<void(igDisplayListWriter&)>& stage) {
    // Padding goes before the opcode so that the payload, not the opcode, is aligned. In an empty
    // stream with alignment 4, three padding bytes put the opcode at offset 3 and the payload at
    // 4.
    writer.align(alignment);
    writer.putByte(op);
    stage(writer);
    // writePayload picks the staging slots to write by this layout and clears it afterwards, so it
    // is set anew for each record. A failed assertion here leaves record() but not the calling
    // test.
    writer._layout = op;
    ASSERT_TRUE(writer.writePayload());
  }
  // The returned size includes the end opcode, without which a walk counts as faulted.
  int end() {
    writer.putByte(kDLOpEnd);
    return static_cast<int>(writer._writePosition - data);
  }
};

// Sixteen different elements make a shifted or transposed copy visible in the logged text.
Math::igMatrix44f countingMatrix() {
  Math::igMatrix44f matrix;
  for (int i = 0; i < 16; ++i) matrix.m[i] = static_cast<float>(i);
  return matrix;
}
const std::string kCountingMatrixText = "(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)";

// Colour k takes four floats in a row: k = 1 fills slots 4 to 7.
void setColor(igDisplayListWriter& w, int k, float r, float g, float b, float a) {
  w._stagedColors[4 * k] = r, w._stagedColors[4 * k + 1] = g, w._stagedColors[4 * k + 2] = b,
                      w._stagedColors[4 * k + 3] = a;
}

// An empty calls list means that the record must be walked over without reaching a setter.
struct ReplayCase {
  const char* name;
  uint8_t op;
  int alignment;
  std::function<void(igDisplayListWriter&)> stage;
  Log calls;
};

TEST(igDisplayListReplayTest, EachRecordCallsItsSettersInOrder) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  igRegisterAttrsClasses();
  auto* context =
      static_cast<RecordingVisualContext*>(Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  context->addRef();
  const ReplayCase cases[] = {
      {"alpha state", kDLOpAlphaState, 1, [](auto& w) { w._stagedUByte = 1; }, {"setAlphaTestState(true)"}},
      {"alpha function",
       kDLOpAlphaFunction,
       4,
       [](auto& w) {
         // The payload holds the float before the byte, yet the function is set before the
         // reference.
         w._stagedFloats[0] = 0.5f;
         w._stagedUByte = 6;
       },
       {"setAlphaFunction(6)", "setAlphaReference(0.5)"}},
      {"blend function",
       kDLOpBlendFunction,
       1,
       [](auto& w) {
         w._stagedUByte = 2;
         w._stagedBytes[0] = 3;
       },
       {"setBlendFunction(2, 3)"}},
      {"colour",
       kDLOpColor,
       4,
       [](auto& w) { w._stagedInts[0] = static_cast<int32_t>(0x80ff0010u); },
       {"setColorPacked(2164195344)"}},
      {"cull face",
       kDLOpCullFace,
       1,
       [](auto& w) {
         w._stagedUByte = 1;
         w._stagedBytes[0] = 2;
       },
       {"setCullFaceState(true)", "setCullFaceMode(2)"}},
      {"depth write off", kDLOpDepthWriteState, 1, [](auto& w) { w._stagedUByte = 0; }, {"setDepthWriteState(false)"}},
      {"fog",
       kDLOpFog,
       4,
       [](auto& w) {
         // The floats are near, far and density in that order, while the replay sets mode,
         // density, colour, near and far.
         w._stagedFloats[0] = 1, w._stagedFloats[1] = 2, w._stagedFloats[2] = 0.25f;
         setColor(w, 0, 1, 0, 0.5f, 1);
         w._stagedUByte = 2;
       },
       {"setFogMode(2)", "setFogDensity(0.25)", "setFogColor((1, 0, 0.5, 1))", "setFogNear(1)", "setFogFar(2)"}},
      {"light state",
       kDLOpLightState,
       4,
       [](auto& w) {
         w._stagedInts[0] = 3;
         w._stagedUByte = 1;
       },
       {"setLightState(3, true)"}},
      {"material",
       kDLOpMaterial,
       4,
       [](auto& w) {
         // Red equals k, so two swapped material colours would show in the log.
         for (int k = 0; k < 4; ++k) setColor(w, k, static_cast<float>(k), 0, 0, 1);
         w._stagedFloats[0] = 8;
       },
       {"setMaterial((0, 0, 0, 1), (1, 0, 0, 1), (2, 0, 0, 1), (3, 0, 0, 1), 8)"}},
      {"model-view matrix",
       kDLOpModelViewMatrix,
       4,
       [](auto& w) { w._stagedMatrices[0] = countingMatrix(); },
       {"setMatrix(1, " + kCountingMatrixText + ")"}},
      {"projection matrix",
       kDLOpProjectionMatrix,
       4,
       [](auto& w) { w._stagedMatrices[0] = countingMatrix(); },
       {"setMatrix(0, " + kCountingMatrixText + ")"}},
      {"scissor",
       kDLOpScissor,
       4,
       [](auto& w) { w._stagedInts[0] = 1, w._stagedInts[1] = 2, w._stagedInts[2] = 30, w._stagedInts[3] = 40; },
       {"setScissor(1, 2, 30, 40)"}},
      {"stencil function",
       kDLOpStencilFunction,
       4,
       [](auto& w) {
         // The ints 7 and 0xf0 arrive as the reference and as the mask, 240. The third int, 0x0f,
         // appears in none of the expected calls.
         w._stagedInts[0] = 7, w._stagedInts[1] = 0xf0, w._stagedInts[2] = 0x0f;
         w._stagedUByte = 4;
         w._stagedBytes[0] = 1, w._stagedBytes[1] = 2, w._stagedBytes[2] = 3;
       },
       {"setStencilOperations(1, 2, 3)", "setStencilReference(7)", "setStencilFunction(4)", "setStencilMask(240)"}},
      {"texture bind",
       kDLOpTextureBind,
       4,
       [](auto& w) {
         // The handle and the second int are the arguments of bindTexture; the byte 2 leaves no
         // trace in the log. In the next case a handle of -1 suppresses the call.
         w._stagedInts[0] = 5, w._stagedInts[1] = 1;
         w._stagedUByte = 2;
       },
       {"bindTexture(5, 1)"}},
      {"texture bind without a handle", kDLOpTextureBind, 4, [](auto& w) { w._stagedInts[0] = -1; }, {}},
      {"texture coordinate source",
       kDLOpTextureCoordSource,
       1,
       [](auto& w) {
         w._stagedUByte = 1;
         w._stagedBytes[0] = 5, w._stagedBytes[1] = 2;
       },
       {"setTextureCoordSource(1, 5, 2)"}},
      {"texture function",
       kDLOpTextureFunction,
       1,
       [](auto& w) {
         w._stagedUByte = 1;
         w._stagedBytes[0] = 4;
       },
       {"setTextureFunction(1, 4)"}},
      {"texture matrix of unit 1",
       kDLOpTextureMatrix,
       4,
       [](auto& w) {
         // Unit 1 arrives as matrix index 3, after 0 for projection and 1 for model-view in the
         // cases above. The short 2 is not passed on.
         w._stagedMatrices[0] = countingMatrix();
         w._stagedShorts[0] = 2;
         w._stagedUByte = 1;
       },
       {"setMatrix(3, " + kCountingMatrixText + ")"}},
      {"texture matrix state",
       kDLOpTextureMatrixState,
       1,
       [](auto& w) {
         // Here the signed byte is the first argument and the unsigned byte the switch, the
         // reverse of the texture function record, where the unsigned byte comes first.
         w._stagedUByte = 1;
         w._stagedBytes[0] = 2;
       },
       {"setTextureMatrixState(2, true)"}},
      {"texture state",
       kDLOpTextureState,
       1,
       [](auto& w) {
         w._stagedUByte = 0;
         w._stagedBytes[0] = 1;
       },
       {"setTextureState(1, false)"}},
      {"viewport",
       kDLOpViewport,
       4,
       [](auto& w) {
         w._stagedInts[0] = 1, w._stagedInts[1] = 2, w._stagedInts[2] = 3, w._stagedInts[3] = 4;
         w._stagedFloats[0] = 0, w._stagedFloats[1] = 1;
       },
       {"setViewport(1, 2, 3, 4, 0, 1)"}},
      {"macro texture region", kDLOpMacroTextureRegion, 4, [](auto& w) { w._stagedInts[0] = 9; }, {}},
      {"matrix optimisation", kDLOpMatrixOptState, 1, [](auto& w) { w._stagedUByte = 1; }, {}},
      {"multi-pass", kDLOpMultiPassState, 4, [](auto& w) { w._stagedInts[0] = 2; }, {}},
      {"texgen matrix", kDLOpTexGenMatrix, 4, [](auto& w) { w._stagedMatrices[0] = countingMatrix(); }, {}},
      {"texture address mode", kDLOpTextureAddressMode, 1, [](auto& w) { w._stagedUByte = 1; }, {}},
      {"dither matrix", kDLOpDitherMatrix, 8, [](auto& w) { w._stagedInts[0] = -1, w._stagedUByte = 1; }, {}},
      {"mip-map on a context that is not a PSP one", kDLOpMipMap, 4, [](auto& w) { w._stagedFloats[0] = 1; }, {}},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayStream stream;
    stream.record(c.op, c.alignment, c.stage);
    // If a payload were skipped with the wrong length, the walk would miss this record. It also
    // gives the cases with no calls of their own one entry to expect.
    stream.writer.putByte(kDLOpAlphaState);  // the record after it still replays
    stream.writer.putByte(0);
    const int size = stream.end();
    RecordingVisualContext::clearAll();
    igReplayDisplayList(stream.data, size, context);
    Log expected = c.calls;
    expected.push_back("setAlphaTestState(false)");
    EXPECT_EQ(RecordingVisualContext::log(), expected);
  }
  context->release();
}

TEST(igDisplayListReplayTest, PointerRecordsApplyTheirAttributeAndStatisticsCount) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  igRegisterAttrsClasses();
  auto* context =
      static_cast<RecordingVisualContext*>(Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  context->addRef();
  ReplayTestAttr* attr = ReplayTestAttr::instantiateFromPool(nullptr);
  ASSERT_NE(attr, nullptr);

  ReplayStream stream;
  // On an empty stream this record takes 8 bytes: three of padding, the opcode and a four-byte
  // address. The damaged replays below rely on that length.
  ASSERT_TRUE(stream.writer.writePointerRecord(attr));
  // The counter is for lights switched on, so of these two records just the first counts. Likewise
  // the texture bind with handle -1 must not count, which leaves a rise of exactly 1 for each of
  // the four statistics.
  stream.record(kDLOpLightState, 4, [](auto& w) { w._stagedInts[0] = 1, w._stagedUByte = 1; });
  stream.record(kDLOpLightState, 4, [](auto& w) { w._stagedInts[0] = 2, w._stagedUByte = 0; });
  stream.record(kDLOpMaterial, 4, [](auto&) {});
  stream.record(kDLOpModelViewMatrix, 4, [](auto&) {});
  stream.record(kDLOpTextureBind, 4, [](auto& w) { w._stagedInts[0] = 4; });
  stream.record(kDLOpTextureBind, 4, [](auto& w) { w._stagedInts[0] = -1; });
  const int size = stream.end();

  const int ids[] = {igAttr::kStatLightsSwitchedOn, igAttr::kStatMaterialApplications,
                     igAttr::kStatModelViewMatrixApplications, igAttr::kStatTextureBinds};
  // The counters are static and may already hold counts, so the test compares differences.
  int64_t before[4];
  for (int i = 0; i < 4; ++i) before[i] = *igAttr::statisticCounter(ids[i]);
  RecordingVisualContext::clearAll();
  igReplayDisplayList(stream.data, size, context);
  ASSERT_FALSE(RecordingVisualContext::log().empty());
  EXPECT_EQ(RecordingVisualContext::log().front(), "setLightingState(true)") << "the attribute applied itself";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*igAttr::statisticCounter(ids[i]) - before[i], 1) << "statistic " << ids[i];

  // A stream cut short, or one with an unknown opcode, replays what precedes
  // the fault and nothing after it.
  RecordingVisualContext::clearAll();
  // Eight bytes end right after the pointer record, before any end opcode; the attribute must
  // still be applied.
  igReplayDisplayList(stream.data, 8, context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{"setLightingState(true)"});
  // Offset 8 is the first padding byte of the light record, whose opcode lies at 11. Since 200 is
  // neither padding nor a known opcode, the walk stops there.
  stream.data[8] = static_cast<char>(200);
  RecordingVisualContext::clearAll();
  igReplayDisplayList(stream.data, size, context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{"setLightingState(true)"});
  // With a null context the call just has to return; no effect is checked.
  igReplayDisplayList(stream.data, size, nullptr);

  // The stream holds the attribute's address, so the attribute is released after the last replay.
  attr->release();
  context->release();
}

TEST(igDisplayListReplayTest, MipMapRecordsReachTheConsoleContext) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  auto* context =
      static_cast<Gfx::igPSPVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  // The instance is asked for through the base class's meta object, so this confirms the cast
  // above before the PSP fields are read.
  ASSERT_TRUE(context->isOfType(Gfx::igPSPVisualContext::getClassMeta()));
  context->addRef();
  Gfx::initializeCommandShadow();
  ReplayStream stream;
  // Slope comes first, then offset. Both values are exact in binary, which allows the plain
  // equality checks below.
  stream.record(kDLOpMipMap, 4, [](auto& w) { w._stagedFloats[0] = 0.75f, w._stagedFloats[1] = -1.5f; });
  const int size = stream.end();
  igReplayDisplayList(stream.data, size, context);
  EXPECT_EQ(context->_mipmapSlope, 0.75f);
  EXPECT_EQ(context->_mipmapOffset, -1.5f);
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
