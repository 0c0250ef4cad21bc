/*
 * Checks the attributes that carry a model-view or projection matrix, the matrix optimisation
 * switch, and a display list's search for matrices. A table of cases takes each matrix attribute
 * through apply, compile in three modes, replay and capture, using one context whose state carries
 * over from step to step. The remaining tests cover the statistics, the shared identity attribute
 * and the fallbacks when a context or list has nothing to give. Attributes are made from the pool
 * and released by the test, except for the shared identity, which callers do not own.
 */
#include "engine/attrs/igMatrixAttrs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathConstants.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {

// A recording context whose matrix getter writes nothing.
class SilentMatrixContext : public Gfx::RecordingVisualContext {
  IG_DECLARE_META(SilentMatrixContext)

 public:
  // Leaves the caller's matrix as it was passed in, so a capture ends with whatever the attribute
  // had put there beforehand.
  void getMatrix(int, Math::igMatrix44f&) override {}
};
// The meta object lets the test make this context through createInstance.
IG_DEFINE_META(SilentMatrixContext, Gfx::RecordingVisualContext)

namespace {

using Gfx::RecordingVisualContext;
using Math::igMatrix44f;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Sixteen consecutive values: sample(1) holds 1 to 16 and sample(5) holds 5 to 20. No two elements
// are equal, so a shifted or transposed matrix cannot pass for the right one.
igMatrix44f sample(float base) {
  igMatrix44f m;
  for (int i = 0; i < 16; ++i) m.m[i] = base + static_cast<float>(i);
  return m;
}

// A matrix as the recording context logs it.
std::string text(const igMatrix44f& m) {
  std::string out = "(";
  for (int i = 0; i < 16; ++i) {
    char number[32];
    // With %g a whole number has no decimal point, so 1.0f gives "1". The text must match the
    // context's log character for character.
    std::snprintf(number, sizeof number, "%g", m.m[i]);
    out += (i ? ", " : "") + std::string(number);
  }
  return out + ")";
}

// An opcode, padding to a 4-byte payload (the stream starts on 16 bytes),
// the matrix, the end.
Bytes matrixRecord(uint8_t op, const igMatrix44f& m) {
  // Three padding bytes and the opcode fill offsets 0 to 3, so the floats begin at offset 4.
  Bytes bytes = {kDLOpPadding, kDLOpPadding, kDLOpPadding, op};
  const auto* raw = reinterpret_cast<const uint8_t*>(m.m);
  bytes.insert(bytes.end(), raw, raw + sizeof m);
  bytes.push_back(kDLOpEnd);
  return bytes;
}

struct MatrixCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies
  Bytes record;                              // its record in every mode, end included
};

std::vector<MatrixCase> matrixCases() {
  // The lambdas below copy this matrix, because they run after the function has returned and the
  // local is gone.
  const igMatrix44f m = sample(1);
  return {
      {"model-view",
       [m] {
         auto* a = igModelViewMatrixAttr::instantiateFromPool(nullptr);
         a->setMatrix(m);
         return a;
       },
       {"setMatrix(1, " + text(Math::kIGIdentityMatrix) + ")"},
       {"setMatrix(1, " + text(m) + ")"},
       matrixRecord(kDLOpModelViewMatrix, m)},
      {"projection",
       [m] {
         auto* a = igProjectionMatrixAttr::instantiateFromPool(nullptr);
         a->setMatrix(m);
         return a;
       },
       {"setMatrix(0, " + text(Math::kIGIdentityMatrix) + ")"},
       {"setMatrix(0, " + text(m) + ")"},
       matrixRecord(kDLOpProjectionMatrix, m)},
  };
}

// The steps build on each other: each replay must repeat the calls of the direct apply, and the
// capture at the end reads the matrix that the last replay left in the context.
TEST(igMatrixAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const MatrixCase& c : matrixCases()) {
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
    // A fixed 8 again, although the inline record holds a whole matrix; the length of the stream
    // comes from its bytes.
    EXPECT_EQ(attr->getRecordSize(context), 8);
    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                      IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      EXPECT_FALSE(stream.pointerRecorded);
      // Compares the complete stream, so the padding, opcode, matrix and end byte must be the same
      // in all three modes.
      EXPECT_EQ(stream.bytes, c.record);
      RecordingVisualContext::clearAll();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    }

    // Capture takes the stack's top back.
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    // The captured instance starts with the identity, so it can only match attr by reading back
    // the matrix from the context.
    captured->capture(context);
    EXPECT_TRUE(captured->isAlikeShallow(attr));
    captured->release();
    attr->release();
  }
  context->release();
}

TEST(igMatrixAttrsTest, OnlyModelViewApplicationsAreCounted) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  // The pointer stays valid across the applies, so dereferencing it again gives the new total.
  int64_t* counter = igAttr::statisticCounter(igAttr::kStatModelViewMatrixApplications);
  ASSERT_NE(counter, nullptr);
  auto* modelView = igModelViewMatrixAttr::instantiateFromPool(nullptr);
  auto* projection = igProjectionMatrixAttr::instantiateFromPool(nullptr);
  const int64_t before = *counter;
  modelView->apply(context);
  modelView->apply(context);
  projection->apply(context);
  // Two model-view applies and one projection apply add 2, not 3.
  EXPECT_EQ(*counter - before, 2);

  // Recording counts a model-view record in the list's statistics block.
  int32_t counts[4] = {};
  char* data = nullptr;
  int capacity = 0;
  igDisplayListWriter writer;
  writer.reset();
  writer._mode = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
  writer._buffer = &data;
  writer._capacity = &capacity;
  writer._statistics = counts;
  EXPECT_TRUE(modelView->recordToDisplayList(&writer));
  EXPECT_TRUE(projection->recordToDisplayList(&writer));
  // Two records went through the same writer, yet slot 2 holds 1, because the projection record is
  // not counted in this block.
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[0] + counts[1] + counts[3], 0);
  // Recording allocated the buffer through the writer's pointer, and the test is left to free it.
  Core::igFree(data);
  modelView->release();
  projection->release();
  context->release();
}

TEST(igMatrixAttrsTest, CaptureKeepsIdentityWhenTheContextWritesNothing) {
  startAttrsCore();
  auto* silent =
      static_cast<SilentMatrixContext*>(Core::igMetaObject::createInstance(SilentMatrixContext::getClassMeta()));
  ASSERT_NE(silent, nullptr);
  auto* modelView = igModelViewMatrixAttr::instantiateFromPool(nullptr);
  auto* projection = igProjectionMatrixAttr::instantiateFromPool(nullptr);
  // Starts from 5 to 20 instead of the identity. An identity found after the capture was therefore
  // written by the capture and is not left over from construction.
  modelView->setMatrix(sample(5));
  projection->setMatrix(sample(5));
  modelView->capture(silent);
  projection->capture(silent);
  // A byte comparison is stricter than one by value: a negative zero in place of a zero would
  // fail.
  EXPECT_EQ(std::memcmp(&modelView->_m, &Math::kIGIdentityMatrix, sizeof(igMatrix44f)), 0);
  EXPECT_EQ(std::memcmp(&projection->_m, &Math::kIGIdentityMatrix, sizeof(igMatrix44f)), 0);
  modelView->release();
  projection->release();
  silent->release();
}

TEST(igMatrixAttrsTest, TheSharedIdentityLivesUntilItsCoreCallback) {
  startAttrsCore();
  igModelViewMatrixAttr* identity = igModelViewMatrixAttr::getIdentity();
  ASSERT_NE(identity, nullptr);
  // A second call must return the same object, not an equal one.
  EXPECT_EQ(igModelViewMatrixAttr::getIdentity(), identity);
  EXPECT_EQ(std::memcmp(&identity->_m, &Math::kIGIdentityMatrix, sizeof(igMatrix44f)), 0);
  // The old pointer must not be used after this. It is not compared with the next one either,
  // since a new object could be placed at the same address; the reference count is checked
  // instead.
  igModelViewMatrixAttr::releaseIdentity();
  igModelViewMatrixAttr* next = igModelViewMatrixAttr::getIdentity();
  ASSERT_NE(next, nullptr);
  // A count of 1 also shows that getIdentity adds no reference for its caller, so callers must not
  // release what it returns.
  EXPECT_EQ(next->getRefCount(), 1) << "a new one, held once";
}

TEST(igMatrixAttrsTest, MatrixOptimisationCompilesOnlyInAttributeMode) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* opt = igMatrixOptStateAttr::instantiateFromPool(nullptr);
  // The default value is what appears as the byte 1 in the record below.
  EXPECT_TRUE(opt->_enabled);
  CompiledRecord attribute = compileAttribute(opt, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
  EXPECT_TRUE(attribute.handled);
  // The payload is a single byte, so no padding comes before the opcode.
  EXPECT_EQ(attribute.bytes, (Bytes{kDLOpMatrixOptState, 1, kDLOpEnd}));
  RecordingVisualContext::clearAll();
  igReplayDisplayList(reinterpret_cast<const char*>(attribute.bytes.data()), static_cast<int>(attribute.bytes.size()),
                      context);
  EXPECT_TRUE(RecordingVisualContext::log().empty()) << "replay skips it, as apply does nothing";

  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
    SCOPED_TRACE(mode);
    auto* list = igDisplayListAttr::instantiateFromPool(nullptr);
    // appendArray takes the address of an igAttr pointer, and the address of opt has a different
    // type, so a variable of the base type is needed.
    igAttr* entry = opt;
    list->_contents->appendArray(1, &entry);
    list->_compileState = mode;
    list->configure(context);
    // In these modes the list must fall back to the uncompiled state and keep its entry, so that
    // it does not pass for a compiled list with nothing behind it.
    EXPECT_EQ(list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
    EXPECT_EQ(list->_contents->getCount(), 1);
    list->release();
  }
  // The test's own reference kept the attribute alive through both lists.
  opt->release();
  context->release();
}

TEST(igMatrixAttrsTest, AnUncompiledListFindsMatricesInItsAttributes) {
  startAttrsCore();
  auto* list = igDisplayListAttr::instantiateFromPool(nullptr);
  auto* modelView0 = igModelViewMatrixAttr::instantiateFromPool(nullptr);
  auto* modelView1 = igModelViewMatrixAttr::instantiateFromPool(nullptr);
  auto* projection = igProjectionMatrixAttr::instantiateFromPool(nullptr);
  auto* blend = igBlendMatricesAttr::instantiateFromPool(nullptr);
  auto* texture = igTextureMatrixAttr::instantiateFromPool(nullptr);
  // The two matrices are left unset because the search is checked by address, and their values are
  // not read here.
  blend->_matrixCache = static_cast<igMatrix44f*>(Core::igMallocAligned(2 * sizeof(igMatrix44f), 16));
  blend->_currentMatrixCount = 2;
  // The model-view attributes stand first and last with other kinds between them. This shows that
  // n counts attributes of the searched kind and not positions: modelView1 is at index 4 but is
  // found with n = 1.
  for (igAttr* attr : std::vector<igAttr*>{modelView0, projection, blend, texture, modelView1})
    list->_contents->appendArray(1, &attr);

  struct Row {
    int channel, n;
    const void* expected;
  };
  // Channel 1 finds model-view matrices, 0 projection, 10 the blend cache and 2 texture matrices.
  // An n past the last match gives null, as with 1/2, where only two model-view attributes exist.
  const Row rows[] = {
      {1, 0, &modelView0->_m},
      {1, 1, &modelView1->_m},
      {1, 2, nullptr},
      {0, 0, &projection->_m},
      {0, 1, nullptr},
      {10, 0, blend->_matrixCache},
      {2, 0, &texture->_m},
      {2, 1, nullptr},
      // Any other channel searches model-view attributes.
      {5, 1, &modelView1->_m},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.channel) + "/" + std::to_string(row.n));
    EXPECT_EQ(list->findMatrix(row.channel, row.n), row.expected);
  }
  // A compiled list without a stream or render list answers nothing.
  list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  // The same query found modelView0 a moment ago. Once the state says compiled, the attributes in
  // the list are no longer searched.
  EXPECT_EQ(list->findMatrix(1, 0), nullptr);

  list->release();
  for (igAttr* attr : std::vector<igAttr*>{modelView0, modelView1, projection, blend, texture}) attr->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
