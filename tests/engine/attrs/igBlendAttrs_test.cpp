#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Math::igMatrix44f;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

struct BlendCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies
  Bytes record;                              // its inline record, end included; empty: the default record
};

std::vector<BlendCase> blendCases() {
  return {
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
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    EXPECT_EQ(attr->getRecordSize(context), 8);
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      if (!c.record.empty()) {
        EXPECT_EQ(stream.bytes, c.record);
        EXPECT_FALSE(stream.pointerRecorded);
      } else {
        EXPECT_EQ(stream.pointerRecorded, mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
      }
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    }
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
  std::vector<float> marks;
  const auto* sent = static_cast<const igMatrix44f*>(context->_blendMatrices);
  for (int i = 0; i < context->_blendMatricesCount; ++i) marks.push_back(sent[i].m[0]);
  return marks;
}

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
    EXPECT_EQ(attr->getRecordSize(context), 20 + 3 * 64);
    attr->apply(context);
    EXPECT_EQ(sentMarks(context), (std::vector<float>{1, 2, 3}));
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
      SCOPED_TRACE(mode);
      context->setBlendMatrices(0, nullptr);
      // Recorded in a 16-byte aligned stream, as a compile does.
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_FALSE(stream.pointerRecorded);
      ASSERT_GE(stream.bytes.size(), 5u);
      EXPECT_EQ(stream.bytes[3], kDLOpBlendMatrices);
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

}  // namespace
}  // namespace Gap::Attrs::testing
