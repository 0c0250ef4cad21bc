/*
 * Runs the blend attributes through apply, recording, replay and capture, and compares the calls
 * or state that reach a rendering context. A table of cases drives the first test; the matrix
 * tests build attributes over blocks of marked matrices and read back what the context was last
 * sent. Streams come from compileAttribute and go to igReplayDisplayList, so replay is held to the
 * same expected values as a direct apply. The call log is static, not kept per context, so it is
 * cleared just before the calls being measured. The equation test uses the PSP context instead and
 * depends on an extension that the instances of the blend function class share.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Math::igMatrix44f;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// What one class is expected to do. Two empty fields also steer the test: with an empty `record`
// only the pointer flag is checked and not the bytes, and an empty `applied` marks a class whose
// capture reads nothing back.
struct BlendCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies
  Bytes record;                              // its inline record, end included; empty: the default record
};

// The made values differ from the defaults, so an apply that ignored its fields would show: a new
// blend function logs (4, 5), this one (1, 0), and its inline record carries the same 1 and 0 as
// bytes. Each `make` call gives a new instance that the test must release.
std::vector<BlendCase> blendCases() {
  return {
      // Attribute-mode lists leave the function out.
      {"blend function",
       [] {
         auto* a = igBlendFunctionAttr::instantiateFromPool(nullptr);
         a->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
         a->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_ZERO);
         return a;
       },
       {"setBlendFunction(4, 5)"},
       {"setBlendFunction(1, 0)"},
       {kDLOpBlendFunction, 1, 0, kDLOpEnd}},
      {"blend state",
       [] {
         auto* a = igBlendStateAttr::instantiateFromPool(nullptr);
         a->setEnabled(true);
         return a;
       },
       {"setBlendingState(false)"},
       {"setBlendingState(true)"},
       {kDLOpBlendState, 1, kDLOpEnd}},
      // Data only: nothing reaches the context.
      {"blending correction",
       [] {
         auto* a = igBlendingCorrectionStateAttr::instantiateFromPool(nullptr);
         a->_state = true;
         return a;
       },
       {},
       {},
       {}},
      {"blending control",
       [] {
         auto* a = igBlendingControlStateAttr::instantiateFromPool(nullptr);
         a->_state = true;
         return a;
       },
       {},
       {},
       {}},
  };
}

TEST(igBlendAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const BlendCase& c : blendCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // A second instance of the same class, made from the attribute's own meta object, shows the
    // defaults without the table needing a second factory.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    // A size of 8 is expected for each case, so it is not the exact stream length: the blend
    // state's stream is 3 bytes with its end record.
    EXPECT_EQ(attr->getRecordSize(context), 8);
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      // The blend function is still reported as handled in ATTRIBUTE mode, but its stream is the
      // end record alone. Replay must then log nothing, although `applied` is not empty.
      const bool leftOut =
          attr->getMeta() == igBlendFunctionAttr::getClassMeta() && mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
      if (leftOut) {
        EXPECT_EQ(stream.bytes, Bytes{kDLOpEnd});
        EXPECT_FALSE(stream.pointerRecorded);
      } else if (!c.record.empty()) {
        EXPECT_EQ(stream.bytes, c.record);
        EXPECT_FALSE(stream.pointerRecorded);
      } else {
        // The data-only classes: a pointer record in ATTRIBUTE mode and no pointer in the other.
        // The bytes are not compared, as a pointer record holds an address that changes from run
        // to run.
        EXPECT_EQ(stream.pointerRecorded, mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
      }
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), leftOut ? Log{} : c.applied);
    }
    // Capture comes last because it reads the state that the apply and the replays left in the
    // context. A data-only class keeps its default `_state`, so it must differ from the attribute
    // whose `_state` was set to true.
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    captured->capture(context);
    EXPECT_EQ(captured->isAlikeShallow(attr), !c.applied.empty()) << "the data-only classes capture nothing";
    captured->release();
    attr->release();
  }
  context->release();
}

// Matrices 1, 2, 3 ... with element 0 marking the matrix.
igMatrix44f* newMatrices(int count) {
  auto* block = static_cast<igMatrix44f*>(Core::igMallocAligned(count * sizeof(igMatrix44f), 16));
  for (int i = 0; i < count; ++i) {
    Math::igMatrix44f::makeIdentity(block[i]);
    block[i].m[0] = static_cast<float>(i + 1);
  }
  return block;
}

// What the context last received from setBlendMatrices: the count and each
// matrix's mark.
std::vector<float> sentMarks(Gfx::igVisualContext* context) {
  // Reads through the pointer the context holds, so call it while the block behind that pointer is
  // still allocated. A count of 0 gives an empty result without touching the pointer.
  std::vector<float> marks;
  const auto* sent = static_cast<const igMatrix44f*>(context->_blendMatrices);
  for (int i = 0; i < context->_blendMatricesCount; ++i) marks.push_back(sent[i].m[0]);
  return marks;
}

// Works for both matrix classes because they share these two field names. The capacity is not set
// here, and the file-read test relies on it still being 0. The block passes to the attribute.
template <class Attr>
Attr* newMatrixSet(int count) {
  Attr* attr = Attr::instantiateFromPool(nullptr);
  attr->_matrixCache = newMatrices(count);
  attr->_currentMatrixCount = static_cast<uint32_t>(count);
  return attr;
}

TEST(igBlendAttrsTest, MatrixSetsApplyAndReplayTheSameMatrices) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  std::vector<igVisualAttribute*> attrs = {newMatrixSet<igBlendMatricesAttr>(3),
                                           newMatrixSet<igBlendMatrixPaletteAttr>(3)};
  for (igVisualAttribute* attr : attrs) {
    SCOPED_TRACE(attr->getClassName());
    // A matrix of sixteen floats takes 64 bytes, so three of them with the fixed 20 give 212.
    EXPECT_EQ(attr->getRecordSize(context), 20 + 3 * 64);
    attr->apply(context);
    EXPECT_EQ(sentMarks(context), (std::vector<float>{1, 2, 3}));
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
      SCOPED_TRACE(mode);
      // Wipes what the apply or the previous replay left, so the marks checked below can only come
      // from this replay.
      context->setBlendMatrices(0, nullptr);
      // Recorded in a 16-byte aligned stream, as a compile does.
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_FALSE(stream.pointerRecorded);
      ASSERT_GE(stream.bytes.size(), 5u);
      // Three bytes come before the opcode, so what follows it starts at offset 4.
      EXPECT_EQ(stream.bytes[3], kDLOpBlendMatrices);
      // A vector's storage need not be 16-byte aligned, and the replay hands the context a pointer
      // into the stream itself. Without this copy the alignment check below would depend on luck.
      // The copy is freed only after the marks and the address have been checked.
      char* aligned = static_cast<char*>(Core::igMallocAligned(static_cast<unsigned>(stream.bytes.size()), 16));
      std::memcpy(aligned, stream.bytes.data(), stream.bytes.size());
      igReplayDisplayList(aligned, static_cast<int>(stream.bytes.size()), context);
      EXPECT_EQ(sentMarks(context), (std::vector<float>{1, 2, 3}));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(context->_blendMatrices) % 16, 0u) << "read in place";
      Core::igFree(aligned);
    }
    attr->release();
  }
  context->release();
}

TEST(igBlendAttrsTest, MatrixSetsReadFromFilesAreBoundedByTheirBlocks) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* set = newMatrixSet<igBlendMatricesAttr>(2);
  auto* palette = newMatrixSet<igBlendMatrixPaletteAttr>(2);
  // As a file may leave them: a count of 5 over a block of two matrices.
  set->_currentMatrixCount = 5;
  palette->_currentMatrixCount = 5;
  // The resolve turns the capacity of 0 into 5, yet apply sends two matrices and the record size
  // is 20 + 128 = 148. The bound therefore comes from the block itself, not from the count or the
  // capacity.
  set->userResolve();
  palette->userResolve();
  EXPECT_EQ(set->_matrixCacheCapacity, 5u) << "a capacity of 0 becomes the count";
  EXPECT_EQ(palette->_capacity, 5u);
  for (igVisualAttribute* attr : std::vector<igVisualAttribute*>{set, palette}) {
    SCOPED_TRACE(attr->getClassName());
    attr->apply(context);
    EXPECT_EQ(sentMarks(context), (std::vector<float>{1, 2})) << "only the matrices the block holds";
    EXPECT_EQ(attr->getRecordSize(context), 20 + 2 * 64);
  }
  set->_matrixCacheCapacity = 9;
  set->userResolve();
  EXPECT_EQ(set->_matrixCacheCapacity, 9u) << "a capacity is kept";
  set->release();
  palette->release();
  context->release();
}

// An attribute-mode list writes nothing for the blend function and takes it
// out of its contents and of its source list; the compile succeeds.
TEST(igBlendAttrsTest, AttributeModeListsLeaveTheBlendFunctionOut) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* blend = igBlendFunctionAttr::instantiateFromPool(nullptr);
  blend->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
  auto* list = igDisplayListAttr::instantiateFromPool(nullptr);
  igAttr* entry = blend;
  list->_contents->appendArray(1, &entry);
  list->_sourceAttr = igAttrList::instantiateFromPool(nullptr);
  list->_sourceAttr->append(blend);
  // configure compiles in the mode it finds here, so this is set first. Finding the mode unchanged
  // afterwards is the sign that the compile succeeded.
  list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  list->configure(context);
  EXPECT_EQ(list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
  // The count still includes the blend function, although the stream and both lists no longer do.
  EXPECT_EQ(list->_attributeCount, 1);
  EXPECT_EQ(list->streamSize(), 1) << "the end record only";
  EXPECT_EQ(list->_contents->getCount(), 0);
  EXPECT_EQ(list->_sourceAttr->getCount(), 0);
  RecordingVisualContext::clearAll();
  list->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{});
  list->release();
  blend->release();
  context->release();
}

TEST(igBlendAttrsTest, TheEquationGoesThroughTheExtensionOneCaptureFetched) {
  startAttrsCore();
  // Made through the base class's meta object, so the cast is only confirmed by the type check
  // below, before the context is used.
  auto* context =
      static_cast<Gfx::igPSPVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->isOfType(Gfx::igPSPVisualContext::getClassMeta()));
  context->setBlendEquation(Gfx::IG_GFX_BLENDING_EQUATION(1));

  auto* blend = igBlendFunctionAttr::instantiateFromPool(nullptr);
  blend->_eq = 3;
  blend->apply(context);
  EXPECT_EQ(context->_blendEquation, Gfx::IG_GFX_BLENDING_EQUATION(1)) << "no capture yet: the equation stays";
  // The extension is static state, so this also needs earlier tests to have released their blend
  // functions.
  EXPECT_EQ(igBlendFunctionAttr::sharedExtension(), nullptr);

  auto* captured = igBlendFunctionAttr::instantiateFromPool(nullptr);
  captured->_eq = 2;
  // This capture is what fetches the extension. The context's equation is 1 at this point, yet
  // `_eq` stays 2.
  captured->capture(context);
  EXPECT_EQ(captured->_eq, 2) << "the equation is not captured";
  ASSERT_NE(igBlendFunctionAttr::sharedExtension(), nullptr);
  // The same apply that had no effect on the equation before now takes it from 1 to 3.
  blend->apply(context);
  EXPECT_EQ(context->_blendEquation, Gfx::IG_GFX_BLENDING_EQUATION(3));

  // releaseResources drops it; so does the release of the last instance.
  blend->releaseResources();
  EXPECT_EQ(igBlendFunctionAttr::sharedExtension(), nullptr);
  // Fetches the extension again to show its lifetime: it outlasts `blend` because `captured` is
  // still alive, and goes with that last instance.
  captured->capture(context);
  blend->release();
  EXPECT_NE(igBlendFunctionAttr::sharedExtension(), nullptr);
  captured->release();
  EXPECT_EQ(igBlendFunctionAttr::sharedExtension(), nullptr);
  context->release();
}

TEST(igBlendAttrsTest, TheBlendStageIsTheUnit) {
  startAttrsCore();
  auto* blend = igBlendFunctionAttr::instantiateFromPool(nullptr);
  blend->setUnitID(2);
  EXPECT_EQ(blend->_blendStage, 2);
  EXPECT_EQ(blend->_cachedUnitID, 2);
  // As after a file read: the resolve restores the unit from the stage.
  blend->_cachedUnitID = 0;
  blend->userResolve();
  EXPECT_EQ(blend->_cachedUnitID, 2);

  // Fields set through reflection run their invariance functions.
  Core::igMetaObject* meta = igBlendFunctionAttr::getClassMeta();
  Core::igMetaField* stage = meta->getMetaFieldByName("_blendStage");
  Core::igMetaField* constant = meta->getMetaFieldByName("_blendConstantFloat");
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(constant, nullptr);
  blend->_blendStage = 1;
  // Assigning the member directly runs nothing, so the test calls the field's function itself, as
  // a reflected write would.
  stage->_invarianceFunction(blend);
  EXPECT_EQ(blend->_cachedUnitID, 1);
  blend->_blendConstantFloat = 0.5f;
  constant->_invarianceFunction(blend);
  // 0.5 of 255 is 127.5, and the integer form is expected to be cut to 127, not rounded to 128.
  EXPECT_EQ(blend->_blendConstant, 127);
  EXPECT_EQ(blend->getUnitCount(nullptr), 1);
  blend->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
