/*
 * Checks vertex blending from the attributes to the visual context: the blend switch, the pipeline
 * mode, single blend matrices and whole matrix lists. Attributes are applied, compiled or captured
 * against a recording context, and the results are read from its call log or from the matrix
 * pointer and count it holds. The list tests mark element 0 of each matrix, which is enough to
 * follow the order and the skeleton scaling. The log is static and shared by the tests, so it is
 * cleared before each step that reads it.
 */
#include "engine/attrs/igVertexBlendAttrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMathConstants.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Math::igMatrix44f;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Appends a matrix object whose element 0 is `mark` (identity otherwise).
void appendMatrix(igVertexBlendMatrixListAttr* attr, float mark) {
  // The list keeps its own reference to the object, so the one from the pool is released at the
  // end.
  auto* object = Utils::igMatrixObject::instantiateFromPool(nullptr);
  object->_m = Math::kIGIdentityMatrix;
  object->_m.m[0] = mark;
  attr->_matrixList->append(object);
  object->release();
}

// Element 0 of each matrix the context last received.
std::vector<float> sentMarks(Gfx::igVisualContext* context) {
  // Reads through the raw pointer held by the context, so the matrices must still be alive when
  // this is called. With a count of 0 the pointer is not touched and may be null.
  std::vector<float> marks;
  const auto* sent = static_cast<const igMatrix44f*>(context->_blendMatrices);
  for (int i = 0; i < context->_blendMatricesCount; ++i) marks.push_back(sent[i].m[0]);
  return marks;
}

// Follows the switch and the mode through apply, record, replay and capture. The switch is written
// inline in both compile modes tried; the pipeline mode is recorded by pointer, and only in
// attribute mode.
TEST(igVertexBlendAttrsTest, SwitchAndPipelineModeReachTheContext) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* state = igVertexBlendStateAttr::instantiateFromPool(nullptr);
  auto* mode = igVertexPipelineModeAttr::instantiateFromPool(nullptr);
  RecordingVisualContext::clearAll();
  state->apply(context);
  mode->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), (Log{"setVertexBlendState(false)", "setVertexPipelineMode(0)"}));

  state->setEnabled(true);
  mode->_mode = Gfx::IG_GFX_VERTEX_PIPELINE_MODE_ASP;
  for (auto compile : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
    SCOPED_TRACE(compile);
    CompiledRecord record = compileAttribute(state, compile);
    EXPECT_EQ(record.bytes, (Bytes{kDLOpVertexBlendState, 1, kDLOpEnd}));
    RecordingVisualContext::clearAll();
    igReplayDisplayList(reinterpret_cast<const char*>(record.bytes.data()), static_cast<int>(record.bytes.size()),
                        context);
    EXPECT_EQ(RecordingVisualContext::log(), Log{"setVertexBlendState(true)"});
    EXPECT_EQ(compileAttribute(mode, compile).pointerRecorded, compile == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
  }
  // The replays above switched blending on but left the pipeline mode at 0. The mode is applied
  // here so that the captures below find both non-default values in the context.
  mode->apply(context);
  auto* capturedState = igVertexBlendStateAttr::instantiateFromPool(nullptr);
  auto* capturedMode = igVertexPipelineModeAttr::instantiateFromPool(nullptr);
  capturedState->capture(context);
  capturedMode->capture(context);
  EXPECT_TRUE(capturedState->_enabled);
  EXPECT_EQ(capturedMode->_mode, Gfx::IG_GFX_VERTEX_PIPELINE_MODE_ASP);
  for (igAttr* attr : std::vector<igAttr*>{state, mode, capturedState, capturedMode}) attr->release();
  context->release();
}

TEST(igVertexBlendAttrsTest, OneBlendMatrixAddressesStackTenPlusItsSlot) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* attr = igVertexBlendMatrixAttr::instantiateFromPool(nullptr);
  // One call sets both the slot and the cached unit id, and the slot picks the matrix stack: 10 +
  // 3 = 13.
  attr->setUnitID(3);
  EXPECT_EQ(attr->_blendMatID, 3);
  EXPECT_EQ(attr->_cachedUnitID, 3);
  RecordingVisualContext::clearAll();
  attr->apply(context);
  ASSERT_EQ(RecordingVisualContext::log().size(), 1u);
  // A search from position 0 that finds the text at 0 is a prefix test. It checks the stack number
  // and the start of the identity matrix without spelling out all sixteen elements.
  EXPECT_EQ(RecordingVisualContext::log()[0].rfind("setMatrix(13, (1, 0", 0), 0u);
  EXPECT_TRUE(compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);

  // The console context keeps no blend stacks: capture keeps the identity.
  auto* console =
      static_cast<Gfx::igVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  ASSERT_NE(console, nullptr);
  // A value that identity does not have, so the 1 read afterwards proves that capture wrote the
  // matrix and did not merely leave it alone.
  attr->_m.m[0] = 9;
  attr->capture(console);
  EXPECT_EQ(attr->_m.m[0], 1);
  console->release();

  // A file read restores the unit from the slot.
  attr->_blendMatID = 5;
  // Clearing the cached id imitates an object fresh from a file, where the slot is loaded and the
  // cached id is not.
  attr->_cachedUnitID = 0;
  attr->userResolve();
  EXPECT_EQ(attr->_cachedUnitID, 5);

  auto* capabilities = static_cast<Gfx::igCapabilityManager*>(
      Core::igMetaObject::createInstance(Gfx::igGenericCapabilityManager::getClassMeta()));
  ASSERT_NE(capabilities, nullptr);
  // The limit is asked of the same manager, so the test holds whatever number of blend matrices it
  // reports.
  EXPECT_EQ(attr->getUnitCount(capabilities),
            capabilities->getCapability(Gfx::IG_GFX_CAPABILITY_MAX_VERTEX_BLEND_MATRICES));
  EXPECT_EQ(attr->getUnitCount(nullptr), 1);
  capabilities->release();
  attr->release();
  context->release();
}

TEST(igVertexBlendAttrsTest, SkeletonTransformsCountAsIdentityWithinAMillionth) {
  startAttrsCore();
  auto* attr = igVertexBlendMatrixListAttr::instantiateFromPool(nullptr);
  struct Row {
    float offset;
    bool identity;
  };
  // The two offsets lie on either side of the tolerance of 0.000001: 0.0000005 still counts as
  // identity, 0.000002 does not. Element 13 of the identity is 0, so the sum is the offset itself.
  for (const Row& row : {Row{5e-7f, true}, Row{2e-6f, false}}) {
    igMatrix44f transform = Math::kIGIdentityMatrix;
    transform.m[13] += row.offset;
    attr->setSkeletonTransforms(transform, Math::kIGIdentityMatrix);
    EXPECT_EQ(attr->_isSkeletonTransformIdentity, row.identity) << row.offset;
    // The transform counts as set even when it is taken for identity, and it is stored with its
    // small offset, not rounded to a clean identity.
    EXPECT_TRUE(attr->_isSkeletonTransformSet);
    EXPECT_EQ(attr->_skeletonTransform.m[13], transform.m[13]);
  }
  attr->release();
}

// Follows one attribute as its list grows from empty to two and then three matrices, then gains a
// skeleton transform and is copied. The steps build on each other, so their order matters.
TEST(igVertexBlendAttrsTest, AListAttributeSendsItsMatricesThroughOneCache) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* attr = igVertexBlendMatrixListAttr::instantiateFromPool(nullptr);
  // An empty list allocates nothing.
  attr->apply(context);
  EXPECT_EQ(attr->_matrixCache, nullptr);
  EXPECT_EQ(context->_blendMatricesCount, 0);
  EXPECT_EQ(context->_blendMatrices, nullptr);

  appendMatrix(attr, 2);
  appendMatrix(attr, 3);
  attr->apply(context);
  igMatrix44f* cache = attr->_matrixCache;
  ASSERT_NE(cache, nullptr);
  // The matrix cache must start on a 16-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cache) % 16, 0u);
  EXPECT_EQ(sentMarks(context), (std::vector<float>{2, 3}));
  attr->apply(context);
  EXPECT_EQ(attr->_matrixCache, cache) << "made once for the same list";

  // The list grew past the cache: a larger cache replaces it (the old one
  // was too small for three matrices).
  appendMatrix(attr, 4);
  attr->apply(context);
  EXPECT_EQ(attr->_currentMatrixCount, 3);
  EXPECT_EQ(sentMarks(context), (std::vector<float>{2, 3, 4}));

  // A skeleton transform other than identity pre-multiplies each matrix.
  igMatrix44f scale = Math::kIGIdentityMatrix;
  // Only element 0 is scaled, so the marks 2, 3 and 4 arrive as 20, 30 and 40. The matrices are
  // diagonal, so this does not show on which side the transform is multiplied.
  scale.m[0] = 10;
  attr->setSkeletonTransforms(scale, Math::kIGIdentityMatrix);
  attr->apply(context);
  EXPECT_EQ(sentMarks(context), (std::vector<float>{20, 30, 40}));

  // A copy (as the attribute pool makes) gets no share of the cache.
  auto* copy = static_cast<igVertexBlendMatrixListAttr*>(attr->createCopy(0));
  ASSERT_NE(copy, nullptr);
  // The copy starts with no cache and a count of -1, so the two attributes do not both own one
  // block. It still compares alike, which shows that neither value takes part in the comparison.
  EXPECT_EQ(copy->_matrixCache, nullptr);
  EXPECT_EQ(copy->_currentMatrixCount, -1);
  EXPECT_TRUE(copy->isAlikeShallow(attr));
  copy->release();
  attr->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
