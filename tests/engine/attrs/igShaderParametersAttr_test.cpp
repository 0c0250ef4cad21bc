// Shader constants and the attribute that carries one unit's constants.
#include "engine/attrs/igShaderParametersAttr.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igShaderConstantData.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/igRegistry.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;

// The core is started by each test through start(), not in SetUp, because the registry text has to
// be given when the core starts and differs between tests.
class ShaderParametersTest : public ::testing::Test {
 protected:
  void start(const char* settings = "") {
    Math::testing::igStartMathTestCore(settings);
    Gfx::igRegisterGfxLibraries();
    igRegisterAttrsClasses();
    context_ = newRecordingContext();
    ASSERT_NE(context_, nullptr);
    context_->addRef();
  }
  void TearDown() override { Core::igObject::releaseIfSet(context_); }

  // A new constant of class T with a handle; the list holds the only count.
  template <class T>
  static T* addConstant(igShaderConstantDataList* list, bool enabled) {
    // The pool's reference is dropped after the append, so the returned pointer is borrowed: it is
    // valid only while the list, or a reference the caller adds, keeps the constant alive.
    T* constant = T::instantiateFromPool(nullptr);
    constant->_enabled = enabled;
    // A handle other than -1, the value for none, so that a test can see whether it was given up.
    constant->_handle = 5;
    list->append(constant);
    constant->release();
    return constant;
  }

  RecordingVisualContext* context_ = nullptr;
};

TEST_F(ShaderParametersTest, TheUnitCountIsOneAndTheKeyIsAddedWhenTheRegistryHasNone) {
  start();
  auto* attr = igShaderParametersAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(attr->getUnitCount(nullptr), 1);
  // Read after getUnitCount(), since that call is what adds the missing key with the value 1.
  int stored = 0;
  EXPECT_TRUE(
      Core::igCoreState::getInstance()->_registry->getIntValue(7, "maxShaderParametersAttrs", stored, 0, false));
  EXPECT_EQ(stored, 1);
  attr->release();
}

TEST_F(ShaderParametersTest, TheUnitCountComesFromTheRegistry) {
  start("[SG]\nmaxShaderParametersAttrs = 3\n");
  auto* attr = igShaderParametersAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(attr->getUnitCount(nullptr), 3);
  attr->release();
}

// Apply stores the context in `_vc`, and the attribute's release gives up the handles only if it
// was stored. The loop runs the same constants with and without an apply: the handle 5 becomes -1
// in the first run and stays 5 in the second. The disabled integer constant is treated like the
// enabled ones.
TEST_F(ShaderParametersTest, ApplySkipsDisabledConstantsAndTheirReleaseFollowsOnlyAnApply) {
  start();
  for (bool applied : {true, false}) {
    SCOPED_TRACE(applied);
    auto* attr = igShaderParametersAttr::instantiateFromPool(nullptr);
    std::vector<igShaderConstantData*> constants = {
        addConstant<igShaderConstantVector>(attr->_dataList, true),
        addConstant<igShaderConstantInteger>(attr->_dataList, false),
        addConstant<igShaderConstantBool>(attr->_dataList, true),
        addConstant<igShaderConstantMatrix>(attr->_dataList, true),
        addConstant<igShaderConstantVectorList>(attr->_dataList, true),
    };
    // Keeps the constants alive past the attribute and its list, because their handles are read
    // after the attribute's release.
    for (igShaderConstantData* c : constants) c->addRef();
    RecordingVisualContext::clearAll();
    if (applied) attr->apply(context_);
    EXPECT_TRUE(RecordingVisualContext::log().empty()) << "no shader calls on this platform";
    EXPECT_EQ(attr->_vc, applied ? context_ : nullptr);
    attr->release();
    // The single values forget their handles, enabled or not; a list keeps its own.
    const int released = applied ? -1 : 5;
    EXPECT_EQ((std::vector<int>{constants[0]->_handle, constants[1]->_handle, constants[2]->_handle,
                                constants[3]->_handle, constants[4]->_handle}),
              (std::vector<int>{released, released, released, released, 5}));
    for (igShaderConstantData* c : constants) c->release();
  }
}

// The lists are indexed by unit and shared by the class. Only unit 0 has an entry here, so a
// capture for unit 1 must leave the attribute's own constant and `_vc` alone.
TEST_F(ShaderParametersTest, CaptureTakesTheConstantsOfItsUnitFromThePerUnitList) {
  start();
  auto* lists = igShaderConstantDataListList::instantiateFromPool(nullptr);
  auto* unit0 = igShaderConstantDataList::instantiateFromPool(nullptr);
  igShaderConstantData* shared = addConstant<igShaderConstantVector>(unit0, true);
  lists->append(unit0);
  unit0->release();
  igShaderParametersAttr::setUnitConstantLists(lists);
  // The lists are used by the captures below, so the class has to keep its own reference.
  lists->release();

  auto* attr = igShaderParametersAttr::instantiateFromPool(nullptr);
  addConstant<igShaderConstantBool>(attr->_dataList, true);
  attr->setUnitID(1);
  attr->capture(context_);
  EXPECT_EQ(attr->_dataList->getCount(), 1) << "no entry for unit 1: nothing changes";
  EXPECT_EQ(attr->_vc, nullptr);

  attr->setUnitID(0);
  // The constant is shared, not copied: its count goes from 1, held by the unit's list, to 2 when
  // the attribute's list takes it as well.
  const int references = shared->getRefCount();
  attr->capture(context_);
  ASSERT_EQ(attr->_dataList->getCount(), 1);
  EXPECT_EQ(attr->_dataList->get(0), shared);
  EXPECT_EQ(shared->getRefCount(), references + 1);
  EXPECT_EQ(attr->_vc, context_) << "the captured constants are applied";
  attr->release();
}

// `_cachedUnitID` must follow `_unitID` on three paths: the setter, the field's invariance
// function and userResolve(). The setter takes -2 as it is, without a range check.
TEST_F(ShaderParametersTest, TheUnitIsKeptInTheCachedUnitToo) {
  start();
  auto* attr = igShaderParametersAttr::instantiateFromPool(nullptr);
  attr->setUnitID(-2);
  EXPECT_EQ(attr->_unitID, -2);
  EXPECT_EQ(attr->_cachedUnitID, -2);
  // Through reflection, and after a file read.
  Core::igMetaField* field = igShaderParametersAttr::getClassMeta()->getMetaFieldByName("_unitID");
  ASSERT_NE(field->_invarianceFunction, nullptr);
  // A direct write bypasses the setter and leaves the cached unit stale until the invariance
  // function is called with the attribute.
  attr->_unitID = 3;
  field->_invarianceFunction(attr);
  EXPECT_EQ(attr->_cachedUnitID, 3);
  attr->_unitID = 2;
  attr->userResolve();
  EXPECT_EQ(attr->_cachedUnitID, 2);
  attr->release();
}

TEST_F(ShaderParametersTest, ANewMatrixConstantHoldsTheIdentityAndNoHandle) {
  start();
  auto* matrix = igShaderConstantMatrix::instantiateFromPool(nullptr);
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix->_data.m[i], identity.m[i]) << i;
  EXPECT_EQ(matrix->_handle, -1);
  EXPECT_TRUE(matrix->_enabled);
  matrix->release();
  // The list constants are made with their lists.
  auto* bools = igShaderConstantBoolList::instantiateFromPool(nullptr);
  auto* vectors = igShaderConstantVectorList::instantiateFromPool(nullptr);
  auto* matrices = igShaderConstantMatrixList::instantiateFromPool(nullptr);
  EXPECT_NE(bools->_data, nullptr);
  EXPECT_NE(vectors->_data, nullptr);
  EXPECT_NE(matrices->_data, nullptr);
  for (Core::igObject* o : std::vector<Core::igObject*>{bools, vectors, matrices}) o->release();
}

TEST_F(ShaderParametersTest, TheConstantListsNameTheirElementClassInTheirOwnData) {
  start();
  const struct {
    Core::igMetaObject* list;
    Core::igMetaObject* element;
  } cases[] = {
      {igShaderConstantDataList::getClassMeta(), igShaderConstantData::getClassMeta()},
      {igShaderConstantDataListList::getClassMeta(), igShaderConstantDataList::getClassMeta()},
  };
  // Each list class needs a `_data` field of its own. Naming the element class in the field of
  // igObjectList would change it for the base and for every list that shares that field.
  Core::igMetaField* base = Core::igObjectList::getClassMeta()->getMetaFieldByName("_data");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list->getName());
    auto* data = static_cast<Core::igMemoryRefMetaField*>(c.list->getMetaFieldByName("_data"));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data, base);
    // Must hold before the cast below, which is unchecked; `_metaObject` exists only in an
    // object-reference field.
    ASSERT_TRUE(data->_memType->isOfType(Core::igObjectRefMetaField::getClassMeta()));
    EXPECT_EQ(static_cast<Core::igObjectRefMetaField*>(data->_memType)->_metaObject, c.element);
    EXPECT_TRUE(data->_refCounted);
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
