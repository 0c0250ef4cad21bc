/*
 * Runs the fog, fog state and dither attributes through apply, display-list recording, replay and
 * capture, and checks each step against expected text or bytes. The rows of fogDitherCases drive
 * the first and third tests: a row builds an attribute with changed values, and the recording
 * context turns the calls it receives into log lines. That log is shared by all recording
 * contexts, so it has to be cleared before each step that is checked. The last test uses the PSP
 * context instead, because it is the one that keeps a dither matrix.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDitherStateAttr.h"
#include "engine/attrs/igFogAttrs.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// A little-endian value's bytes.
template <class T>
Bytes bytesOf(T value) {
  // The copy takes the bytes in host order, so the expected payloads rely on a little-endian host:
  // 0x00020001 as a uint32_t becomes 01 00 02 00.
  Bytes out(sizeof value);
  std::memcpy(out.data(), &value, sizeof value);
  return out;
}

// Joins the parts in the order given. A braced opcode such as {kDLOpFog} becomes a one-byte part
// and can stand beside the results of bytesOf.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// One attribute class per row. The caller of make owns the returned reference and must release it.
// The applied and replayed logs are separate because a dither record replays into no calls at all.
struct FogDitherCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies
  Log replayed;                              // what its record replays into
  Bytes payload;                             // its record after the padding, end included
};

std::vector<FogDitherCase> fogDitherCases() {
  return {
      {"fog",
       [] {
         // The record has its own order: near, far, density and the four colour floats follow the
         // opcode, then one byte, then the end mark. Apply instead sets mode, density and colour
         // before near and far, so a change to one order does not carry over to the other.
         auto* a = igFogAttr::instantiateFromPool(nullptr);
         a->_mode = Gfx::IG_GFX_FOG_MODE_LINEAR;
         a->_nearVal = 2;
         a->_farVal = 50;
         a->_density = 0.5f;
         a->_color = Math::igVec4f(0.25f, 0.5f, 0.75f, 1);
         return a;
       },
       {"setFogMode(2)", "setFogDensity(0)", "setFogColor((0, 0, 0, 1))", "setFogNear(0)", "setFogFar(1000)"},
       {"setFogMode(0)", "setFogDensity(0.5)", "setFogColor((0.25, 0.5, 0.75, 1))", "setFogNear(2)", "setFogFar(50)"},
       {"setFogMode(0)", "setFogDensity(0.5)", "setFogColor((0.25, 0.5, 0.75, 1))", "setFogNear(2)", "setFogFar(50)"},
       concat({{kDLOpFog},
               bytesOf(2.0f),
               bytesOf(50.0f),
               bytesOf(0.5f),
               bytesOf(0.25f),
               bytesOf(0.5f),
               bytesOf(0.75f),
               bytesOf(1.0f),
               {0, kDLOpEnd}})},
      {"fog state",
       [] {
         // The whole record is the opcode, one byte for the flag and the end mark, so it needs no
         // aligned payload.
         auto* a = igFogStateAttr::instantiateFromPool(nullptr);
         a->setEnabled(true);
         return a;
       },
       {"setFogState(false)"},
       {"setFogState(true)"},
       {"setFogState(true)"},
       {kDLOpFogState, 1, kDLOpEnd}},
      // Replay steps over the dither record: nothing changes.
      {"dither",
       [] {
         // The 64-bit matrix is recorded as two 32-bit halves, low half first: 0x0004000300020001
         // gives 0x00020001, then 0x00040003, followed by the enabled byte. The generic context
         // logs only the state, so in this table the matrix shows up in the payload alone.
         auto* a = igDitherStateAttr::instantiateFromPool(nullptr);
         a->setEnabled(true);
         a->setMatrix(0x0004000300020001ull);
         return a;
       },
       {"setDitherState(false)"},
       {"setDitherState(true)"},
       {},
       concat({{kDLOpDitherMatrix}, bytesOf(uint32_t{0x00020001}), bytesOf(uint32_t{0x00040003}), {1, kDLOpEnd}})},
  };
}

TEST(igFogDitherAttrsTest, ApplyRecordAndReplay) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const FogDitherCase& c : fogDitherCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // Creating the object from the attribute's own meta object gives an untouched instance of the
    // same class, so the defaults can be checked without naming the class.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    // The size is 8 for all three classes and is not the length of the inline record: the fog
    // payload takes 31 bytes, 1 + 7 * 4 + 1 + 1.
    EXPECT_EQ(attr->getRecordSize(context), 8);

    // Both modes must produce the same payload and the same replay, so one expected value serves
    // for both.
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      EXPECT_FALSE(stream.pointerRecorded) << "an inline record leaves the list";
      // Padding (bytes 1) stands only before the opcode.
      size_t first = 0;
      while (first < stream.bytes.size() && stream.bytes[first] == kDLOpPadding) ++first;
      // The amount of padding depends on where the opcode falls, so the comparison starts at the
      // opcode. From there on the bytes must match exactly, end mark included.
      EXPECT_EQ(Bytes(stream.bytes.begin() + first, stream.bytes.end()), c.payload);
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.replayed);
    }
    attr->release();
  }
  context->release();
}

// The payload starts one byte after the opcode, so the opcode has to sit just before a boundary.
// For an alignment of 8, its address leaves a remainder of 7.
TEST(igFogDitherAttrsTest, AlignedPayloadsStartOnTheirBoundary) {
  startAttrsCore();
  const struct {
    igVisualAttribute* attr;
    uintptr_t alignment;
  } rows[] = {{igFogAttr::instantiateFromPool(nullptr), 4}, {igDitherStateAttr::instantiateFromPool(nullptr), 8}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.attr->getClassName());
    // One byte already written, so that padding is needed.
    char* data = nullptr;
    // The writer reaches the buffer and its capacity through pointers to these locals. They start
    // empty, and the test frees the buffer that recording leaves in data.
    int capacity = 0;
    igDisplayListWriter writer;
    writer.reset();
    writer._mode = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
    writer._buffer = &data;
    writer._capacity = &capacity;
    writer.putByte(kDLOpFogState);
    ASSERT_TRUE(row.attr->recordToDisplayList(&writer));
    // The address is taken from data only now, because the buffer does not exist until the writer
    // has allocated it. The added 1 skips the fog state byte written first.
    const char* opcode = data + 1;
    while (*opcode == kDLOpPadding) ++opcode;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(opcode + 1) % row.alignment, 0u);
    Core::igFree(data);
    row.attr->release();
  }
}

TEST(igFogDitherAttrsTest, CaptureReadsTheContextBack) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const FogDitherCase& c : fogDitherCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    RecordingVisualContext::clearAll();
    // Capture reads from the context, so the context must be given the values first.
    attr->apply(context);
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    captured->capture(context);
    // Only the console context keeps a dither matrix: elsewhere it stays 0.
    if (auto* dither = dynamic_cast<igDitherStateAttr*>(captured)) {
      EXPECT_TRUE(dither->_enabled);
      EXPECT_EQ(dither->_matrix, 0u);
    } else {
      EXPECT_TRUE(captured->isAlikeShallow(attr));
    }
    captured->release();
    attr->release();
  }
  // The capture order of the fog parameters.
  RecordingVisualContext::clearAll();
  igFogAttr* fog = igFogAttr::instantiateFromPool(nullptr);
  // Far is read before near here, whereas apply sets near before far.
  fog->capture(context);
  EXPECT_EQ(RecordingVisualContext::log(),
            (Log{"getFogMode()", "getFogDensity()", "getFogColor()", "getFogFar()", "getFogNear()"}));
  fog->release();
  context->release();
}

TEST(igFogDitherAttrsTest, DitherSetsAndCapturesTheConsoleMatrix) {
  startAttrsCore();
  // The object is requested through the base class, and the type check below confirms that this
  // yields the PSP context.
  auto* context =
      static_cast<Gfx::igPSPVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->isOfType(Gfx::igPSPVisualContext::getClassMeta()));
  context->addRef();
  Gfx::initializeCommandShadow();
  // Keeps the low 16 bits of a shadowed command, the width of one matrix row. Commands 0xE2 and
  // 0xE5 hold the first and last rows, here 1 and 4.
  const auto row = [](unsigned command) { return Gfx::GeCommandShadow[command] & 0xFFFFu; };

  igDitherStateAttr* dither = igDitherStateAttr::instantiateFromPool(nullptr);
  dither->setEnabled(true);
  dither->setMatrix(0x0004000300020001ull);
  dither->apply(context);
  EXPECT_EQ(row(0xE2), 1u);
  EXPECT_EQ(row(0xE5), 4u);
  EXPECT_TRUE(context->_ditherState);

  igDitherStateAttr* captured = igDitherStateAttr::instantiateFromPool(nullptr);
  captured->capture(context);
  EXPECT_TRUE(captured->isAlikeShallow(dither));

  // A compiled dither record changes neither matrix nor state.
  context->setDitherMatrix(0);
  // Matrix and state are both cleared first, so a replay that set either of them would be noticed
  // below.
  context->setDitherState(false);
  CompiledRecord stream = compileAttribute(dither, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                      context);
  EXPECT_EQ(context->_ditherMatrix, 0u);
  EXPECT_FALSE(context->_ditherState);

  captured->release();
  dither->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
