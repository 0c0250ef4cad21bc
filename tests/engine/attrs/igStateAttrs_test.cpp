// The small state attributes of the library (shade model, stencil, viewport,
// view-matrix hint, patch tessellation, pipeline modes, multi-pass and the
// data-only attributes): what they apply, record and capture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igMacroTextureRegionAttrs.h"
#include "engine/attrs/igMipMapAttrs.h"
#include "engine/attrs/igOtherStateAttrs.h"
#include "engine/attrs/igPatchAttrs.h"
#include "engine/attrs/igPipelineModeAttrs.h"
#include "engine/attrs/igShadeModelAttr.h"
#include "engine/attrs/igStencilAttrs.h"
#include "engine/attrs/igViewMatrixHintAttr.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {

// Logs the patches drawn through it.
class PatchLoggingContext : public Gfx::RecordingVisualContext {
  IG_DECLARE_META(PatchLoggingContext)

 public:
  // Writes to a log of its own and not to that of the base class, so the patch test can check
  // draws and vertex array bindings separately.
  void drawPatch(Gfx::IG_GFX_DRAW_PATCH type, int u, int v, unsigned int flags) override {
    draws().push_back("drawPatch(" + std::to_string(type) + ", " + std::to_string(u) + ", " + std::to_string(v) + ", " +
                      std::to_string(flags) + ")");
  }
  // Static, so it is shared by all instances and keeps its entries until a test clears it.
  static std::vector<std::string>& draws() {
    static std::vector<std::string> log;
    return log;
  }
};
IG_DEFINE_META(PatchLoggingContext, Gfx::RecordingVisualContext)

namespace {

using Gfx::RecordingVisualContext;
using StateLog = std::vector<std::string>;
using StateBytes = std::vector<uint8_t>;

constexpr auto kAttribute = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
constexpr auto kVisualContext = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;

// How a class records itself into a display list.
enum class Record {
  Inline,         // `record` in every mode
  AttributeOnly,  // `record` in ATTRIBUTE mode; fails in the others
  Default,        // a pointer record in ATTRIBUTE mode, nothing in the others
  Never,          // fails in every mode
};

struct StateCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  StateLog defaults;                         // what a new instance applies
  StateLog applied;                          // what the non-default one applies
  Record recording;
  StateBytes record;       // its record, end included (Inline, AttributeOnly)
  bool capturable = true;  // capture after apply gives the applied values back
};

// Spells a 32-bit value as the records store it, lowest byte first: 300, which is 0x12c, becomes
// 0x2c, 1, 0, 0.
StateBytes le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
// Stores the bit pattern, not a converted number: 0.25f is 0x3e800000 and becomes 0, 0, 0x80,
// 0x3e. The memcpy reads the bits without breaking the aliasing rules.
StateBytes f32(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return le32(v);
}
// Joins the parts in order and adds no padding; a case that needs alignment lists its padding
// opcodes itself.
StateBytes cat(std::initializer_list<StateBytes> parts) {
  StateBytes out;
  for (const StateBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The caller owns the returned reference and must release it.
template <class T>
T* newAttr() {
  return T::instantiateFromPool(nullptr);
}

// Builds the table that the apply and capture tests share. It holds factories, so no attribute
// exists until a test calls `make`, which must be after the core is started. A new attribute
// belongs here with values that differ from its defaults; with equal values neither test could
// tell a working apply or capture from one that does nothing.
std::vector<StateCase> stateCases() {
  const std::string identity = "setViewMatrixHint((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1))";
  return {
      {"shade model",
       [] {
         auto* a = newAttr<igShadeModelAttr>();
         a->setMode(Gfx::IG_GFX_SHADING_MODE_FACET);
         return a;
       },
       {"setShadingMode(1)"},
       {"setShadingMode(0)"},
       Record::Inline,
       {kDLOpShadeModel, 0, kDLOpEnd}},
      {"stencil function",
       [] {
         // The record holds the reference and both masks as 32-bit values, then the function and
         // the three operations as single bytes, which gives 5, 1, 2, 7 at the end.
         auto* a = newAttr<igStencilFunctionAttr>();
         a->setReference(5);
         a->setFunction(Gfx::IG_GFX_STENCIL_FUNCTION_NOTEQUAL);
         a->setOperations(Gfx::IG_GFX_STENCIL_OPERATION_ZERO, Gfx::IG_GFX_STENCIL_OPERATION_REPLACE,
                          Gfx::IG_GFX_STENCIL_OPERATION_INVERT);
         // The two masks differ so that they cannot be mistaken for each other: the read mask 0x0F
         // reaches the context as setStencilMask(15), while the write mask appears only in the
         // record.
         a->setReadMask(0x0F);
         a->setWriteMask(0xF0);
         return a;
       },
       {"setStencilOperations(0, 0, 0)", "setStencilReference(0)", "setStencilFunction(7)",
        "setStencilMask(4294967295)"},
       {"setStencilOperations(1, 2, 7)", "setStencilReference(5)", "setStencilFunction(5)", "setStencilMask(15)"},
       Record::Inline,
       // Padded so the payload starts on a multiple of 4.
       cat({{kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpStencilFunction},
            le32(5),
            le32(0x0F),
            le32(0xF0),
            {5, 1, 2, 7, kDLOpEnd}}),
       // Masks and operations are not captured.
       false},
      {"stencil state",
       [] {
         auto* a = newAttr<igStencilStateAttr>();
         a->setEnabled(true);
         return a;
       },
       {"setStencilState(false)"},
       {"setStencilState(true)"},
       Record::Inline,
       {kDLOpStencilState, 1, kDLOpEnd}},
      {"viewport",
       [] {
         // The four integers and two floats are all different, so a swapped pair would show in the
         // calls and in the record.
         auto* a = newAttr<igViewportAttr>();
         a->setViewport(10, 20, 300, 200, 0.25f, 0.75f);
         return a;
       },
       {"setViewport(0, 0, 639, 447, 0, 1)"},
       {"setViewport(10, 20, 300, 200, 0.25, 0.75)"},
       Record::Inline,
       cat({{kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpViewport},
            le32(10),
            le32(20),
            le32(300),
            le32(200),
            f32(0.25f),
            f32(0.75f),
            {kDLOpEnd}})},
      {"view-matrix hint",
       [] {
         auto* a = newAttr<igViewMatrixHintAttr>();
         Math::igMatrix44f m;
         Math::igMatrix44f::makeIdentity(m);
         m.m[12] = 3.0f;
         a->setMatrix(m);
         return a;
       },
       // Not logged by the recording context: checked through the hint below.
       {},
       {},
       Record::Default,
       {}},
      {"patch tessellation",
       [] {
         auto* a = newAttr<igPatchTesselationAttr>();
         a->_divU = 4;
         a->_divV = 8;
         return a;
       },
       {},
       {},
       Record::Default,
       {}},
      {"pipeline mode",
       [] {
         auto* a = newAttr<igPipelineModeAttr>();
         // One mode sets two things in the context: this value must give vertex mode 2 and pixel
         // mode 5.
         a->_pipelineMode = Gfx::IG_GFX_PIPELINE_MODE_ASP;
         return a;
       },
       {"setVertexPipelineMode(0)", "setPixelPipelineMode(0)"},
       {"setVertexPipelineMode(2)", "setPixelPipelineMode(5)"},
       Record::Default,
       {}},
      {"pixel pipeline mode",
       [] {
         auto* a = newAttr<igPixelPipelineModeAttr>();
         a->_pipelineMode = Gfx::IG_GFX_PIXEL_PIPELINE_MODE_NULL_SHADER;
         return a;
       },
       {"setPixelPipelineMode(0)"},
       {"setPixelPipelineMode(4)"},
       Record::Default,
       {}},
      {"multi-pass",
       [] {
         auto* a = newAttr<igMultiPassStateAttr>();
         // Four different bytes show both order and position: stored lowest byte first they are 4,
         // 3, 2, 1, directly after the opcode.
         a->setNumPasses(0x01020304);
         return a;
       },
       {},
       {},
       Record::AttributeOnly,
       // No alignment.
       {kDLOpMultiPassState, 4, 3, 2, 1, kDLOpEnd},
       false},
      {"multi-sample",
       [] {
         auto* a = newAttr<igMultiSampleStateAttr>();
         a->_enabled = false;
         return a;
       },
       {},
       {},
       Record::Default,
       {},
       false},
      {"normalize normals",
       [] {
         auto* a = newAttr<igNormalizeNormalsStateAttr>();
         a->_enabled = true;
         return a;
       },
       {},
       {},
       Record::Default,
       {},
       // Applies nothing, so its capture reads the context's switch (below).
       false},
      {"line width",
       [] {
         auto* a = newAttr<igLineWidthAttr>();
         // Capture gives back 1 whatever was applied, so 3 does not survive and the case is marked
         // as not capturable.
         a->_width = 3.0f;
         return a;
       },
       {},
       {},
       Record::Default,
       {},
       false},
      {"macro texture region",
       [] {
         auto* a = newAttr<igMacroTextureRegionAttr>();
         // Four different values fix the order in the record, which pairs by axis and not by
         // corner: 1, 3, 2, 4.
         a->_minU = 1;
         a->_minV = 2;
         a->_maxU = 3;
         a->_maxV = 4;
         return a;
       },
       {},
       {},
       Record::AttributeOnly,
       // Minimum U, maximum U, minimum V, maximum V.
       cat({{kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpMacroTextureRegion},
            le32(1),
            le32(3),
            le32(2),
            le32(4),
            {kDLOpEnd}}),
       false},
      {"macro texture region 1.5",
       [] {
         auto* a = newAttr<igMacroTextureRegionAttr1_5>();
         a->_maxU = 0.5f;
         return a;
       },
       {},
       {},
       Record::Never,
       {},
       false},
      {"mip-map parameters",
       [] {
         auto* a = newAttr<igMipMapParametersAttr>();
         a->_unitID = 1;
         a->_maxAnisotropy = 4;
         a->_maxMipMapLevel = 3;
         a->_lodBias = 0.5f;
         return a;
       },
       {},
       {},
       Record::Default,
       {},
       false},
  };
}

// Checks each case in three steps: what a new instance applies, what the changed one applies, and
// what each compile mode records and replays. Replaying a record, whether inline or by pointer,
// must make the same calls as applying the attribute directly.
TEST(igStateAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const StateCase& c : stateCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // Made through the meta object because the loop knows the attribute only by its base class; it
    // has the class's defaults.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    EXPECT_EQ(attr->getRecordSize(context), 8);
    EXPECT_EQ(attr->getUnitCount(nullptr), 1);

    for (auto mode : {kAttribute, kVisualContext, IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      // Derives the expected outcome from the case and the mode. Multi-pass, for example, is
      // AttributeOnly: inline in ATTRIBUTE mode and a failure in the other two. A Default case is
      // neither inlined nor failing in any mode, and gets a pointer record in ATTRIBUTE mode only.
      const bool inlined =
          c.recording == Record::Inline || (c.recording == Record::AttributeOnly && mode == kAttribute);
      const bool fails = c.recording == Record::Never || (c.recording == Record::AttributeOnly && mode != kAttribute);
      EXPECT_EQ(stream.handled, !fails);
      if (fails) {
        EXPECT_EQ(stream.bytes, StateBytes{kDLOpEnd}) << "a failing record writes nothing";
        // Nothing was recorded, so there is nothing to replay for this mode.
        continue;
      }
      if (inlined) {
        EXPECT_EQ(stream.bytes, c.record);
        EXPECT_FALSE(stream.pointerRecorded) << "an inline record leaves the list";
      } else if (mode == kAttribute) {
        EXPECT_TRUE(stream.pointerRecorded);
      } else {
        // Not a failure: `handled` is true here, although the stream is as empty as that of a
        // failing record.
        EXPECT_EQ(stream.bytes, StateBytes{kDLOpEnd});
        EXPECT_FALSE(stream.pointerRecorded);
      }
      // The pointer record applies the attribute itself.
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      // A Default case outside ATTRIBUTE mode left no record, so its replay must make no calls.
      EXPECT_EQ(RecordingVisualContext::log(), inlined || mode == kAttribute ? c.applied : StateLog{});
    }
    // Released only after the last replay, because a pointer record refers to this very object.
    attr->release();
  }
  context->release();
}

// Applies the changed attribute and captures into a new instance of its class. The comparison must
// equal `capturable` in both directions, so a case marked false fails the test if its capture
// starts to give all values back.
TEST(igStateAttrsTest, CaptureReadsTheContextBack) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const StateCase& c : stateCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    RecordingVisualContext::clearAll();
    // The context is shared by all cases and keeps what earlier ones set, so each case has to
    // apply its own values right before the capture.
    attr->apply(context);
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    captured->capture(context);
    EXPECT_EQ(captured->isAlikeShallow(attr), c.capturable);
    captured->release();
    attr->release();
  }
  context->release();
}

// Sets all the stencil state in the context to values other than the attribute's, so that a field
// which is not captured can be told from one that is. Reference and function are read back as 9
// and LESS; the masks and the operations stay as the attribute had them.
TEST(igStateAttrsTest, CaptureKeepsWhatTheContextDoesNotGive) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  RecordingVisualContext::clearAll();
  context->setStencilReference(9);
  context->setStencilFunction(Gfx::IG_GFX_STENCIL_FUNCTION_LESS);
  context->setStencilMask(0x3);
  context->setStencilOperations(Gfx::IG_GFX_STENCIL_OPERATION_INCR, Gfx::IG_GFX_STENCIL_OPERATION_INCR,
                                Gfx::IG_GFX_STENCIL_OPERATION_INCR);
  auto* stencil = newAttr<igStencilFunctionAttr>();
  // Set before the capture to a value that is not the default, which shows that the capture leaves
  // the write mask alone and does not reset it.
  stencil->setWriteMask(0x70);
  stencil->capture(context);
  EXPECT_EQ(stencil->_refVal, 9u);
  EXPECT_EQ(stencil->_func, Gfx::IG_GFX_STENCIL_FUNCTION_LESS);
  EXPECT_EQ(stencil->_readMask, 0xFFFFFFFFu);
  EXPECT_EQ(stencil->_writeMask, 0x70u);
  EXPECT_EQ(stencil->_stenFailOp, Gfx::IG_GFX_STENCIL_OPERATION_KEEP);
  stencil->release();

  // A line width always captures 1; the normalisation switch is the context's.
  context->setNormalizeNormalsState(true);
  auto* width = newAttr<igLineWidthAttr>();
  width->_width = 4.0f;
  width->capture(context);
  EXPECT_EQ(width->_width, 1.0f);
  width->release();
  auto* normalize = newAttr<igNormalizeNormalsStateAttr>();
  normalize->capture(context);
  EXPECT_TRUE(normalize->_enabled);
  normalize->release();
  context->release();
}

// Apply makes no call for the write mask, so two attributes that differ only there make the same
// calls. Their records must still differ, because the record is the only place that carries the
// mask.
TEST(igStateAttrsTest, ChangingTheWriteMaskChangesTheRecordButNotTheContext) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* a = newAttr<igStencilFunctionAttr>();
  auto* b = newAttr<igStencilFunctionAttr>();
  b->setWriteMask(0x1234);
  EXPECT_NE(compileAttribute(a, kVisualContext).bytes, compileAttribute(b, kVisualContext).bytes);
  RecordingVisualContext::clearAll();
  a->apply(context);
  // A copy is needed, since the log is cleared and filled again before the comparison.
  const StateLog first = RecordingVisualContext::log();
  RecordingVisualContext::clearAll();
  b->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), first);
  a->release();
  b->release();
  context->release();
}

// The recording context does not log these two settings, so they are checked through the state
// that the context keeps.
TEST(igStateAttrsTest, HintAndTessellationReachTheGenericContext) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* hint = newAttr<igViewMatrixHintAttr>();
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  // Compares bit for bit, which is stricter than comparing floats: a -0.0 in the default matrix
  // would fail.
  EXPECT_EQ(std::memcmp(&hint->_m, &identity, sizeof identity), 0) << "the default hint is the identity";
  hint->_m.m[13] = -2.0f;
  hint->apply(context);
  Math::igMatrix44f kept;
  context->getViewMatrixHint(kept);
  EXPECT_EQ(kept.m[13], -2.0f);

  auto* division = newAttr<igPatchTesselationAttr>();
  EXPECT_EQ(division->_divU, 2);
  EXPECT_EQ(division->_divV, 2);
  context->setPatchDivision(4, 8);
  division->capture(context);
  EXPECT_EQ(division->_divU, 4);
  EXPECT_EQ(division->_divV, 8);
  // Only U is changed after the capture, so the apply must give 6 for U and the captured 8 for V.
  division->_divU = 6;
  division->apply(context);
  EXPECT_EQ(context->_patchDivU, 6);
  EXPECT_EQ(context->_patchDivV, 8);
  hint->release();
  division->release();
  context->release();
}

// The patch may be drawn only if both counts are positive and their product is at most the 16
// vertices of the array. 4 x 4 and 2 x 8 fit exactly; 5 x 4 needs 20 and is refused.
TEST(igStateAttrsTest, PatchDrawsOnlyWhatItsArrayHolds) {
  startAttrsCore();
  auto* context =
      static_cast<PatchLoggingContext*>(Core::igMetaObject::createInstance(PatchLoggingContext::getClassMeta()));
  auto* vertices =
      static_cast<Gfx::igVertexArray*>(Core::igMetaObject::createInstance(Gfx::igVertexArray::getClassMeta()));
  vertices->_numVerts = 16;
  auto* patch = newAttr<igPatchAttr>();
  patch->_vertexArray = vertices;
  // The reference that belongs to the attribute, added by hand because `_vertexArray` is set
  // directly.
  vertices->addRef();
  patch->_primType = Gfx::IG_GFX_DRAW_PATCH_BSPLINE;
  patch->_splineFlags = 0x21;
  struct Counts {
    int u, v;
    bool drawn;
  };
  // Counts as a file may give them: the graphics engine would read u x v
  // control vertices past the array.
  for (const Counts& c : {Counts{4, 4, true}, Counts{2, 8, true}, Counts{5, 4, false}, Counts{255, 255, false},
                          Counts{-4, -4, false}, Counts{0, 4, false}, Counts{0x10000, 0x10000, false}}) {
    SCOPED_TRACE(std::to_string(c.u) + " x " + std::to_string(c.v));
    patch->_cvertsU = c.u;
    patch->_cvertsV = c.v;
    RecordingVisualContext::clearAll();
    PatchLoggingContext::draws().clear();
    patch->apply(context);
    ASSERT_FALSE(RecordingVisualContext::log().empty());
    // Finding the text at position 0 is a prefix test, because the rest of the entry depends on
    // the array. The binding is expected for refused counts as well; only the draw is left out.
    EXPECT_EQ(RecordingVisualContext::log().front().rfind("setVertexArray(", 0), 0u) << "the array is bound first";
    // The flags 0x21 are logged in decimal, as 33, and the patch type as 1.
    EXPECT_EQ(
        PatchLoggingContext::draws(),
        c.drawn ? StateLog{"drawPatch(1, " + std::to_string(c.u) + ", " + std::to_string(c.v) + ", 33)"} : StateLog{});
  }
  patch->_vertexArray = nullptr;
  // Gives back the attribute's reference, since clearing the field directly does not. The test's
  // own reference keeps the array alive until the end.
  vertices->release();
  // 1 x 1 would fit the array used before, so the missing array is the only reason left for not
  // drawing.
  patch->_cvertsU = 1;
  patch->_cvertsV = 1;
  PatchLoggingContext::draws().clear();
  patch->apply(context);
  EXPECT_TRUE(PatchLoggingContext::draws().empty()) << "no array, no draw";

  EXPECT_TRUE(compileAttribute(patch, kAttribute).pointerRecorded);
  EXPECT_EQ(compileAttribute(patch, kVisualContext).bytes, StateBytes{kDLOpEnd});
  patch->release();
  vertices->release();
  context->release();
}

// A file read fills `_unitID` directly, without the setter. The two units are made to disagree, 3
// and 7, and userResolve() must copy the first over the second.
TEST(igStateAttrsTest, MipMapParametersTakeTheirUnitAfterAFileRead) {
  startAttrsCore();
  auto* a = newAttr<igMipMapParametersAttr>();
  a->_unitID = 3;
  a->_cachedUnitID = 7;
  a->userResolve();
  EXPECT_EQ(a->_cachedUnitID, 3);
  a->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
