// Shader constants, defines and state-modifier lists: their defaults, the
// modifier list's enumeration elements, and a constant's way through an IGB
// file in either byte order.
#include "engine/gfx/igGfxShaderConstant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/igShaderConstantHelper.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Shared set-up and helpers for the plain tests and, through ShaderConstantFile, for the ones run
// once per byte order.
class ShaderConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  // The caller owns the returned constant and must release it. The result may be null, which the
  // tests assert against before use.
  static igGfxShaderConstant* makeConstant() {
    return static_cast<igGfxShaderConstant*>(igMetaObject::createInstance(igGfxShaderConstant::getClassMeta()));
  }
  // Reads the list's raw data as ints, which fits its 4-byte elements. A null list gives an empty
  // vector, just as an empty list does.
  static std::vector<int> modifiers(igGfxStateModifierList* list) {
    std::vector<int> values;
    for (int i = 0; list && i < list->getCount(); ++i)
      values.push_back(reinterpret_cast<const int*>(list->getData())[i]);
    return values;
  }
  static void append(igGfxStateModifierList* list, int value) { list->appendArray(1, &value); }
};

// The parameter is passed to the file writer as its byte-order flag: false for native, true for
// swapped.
class ShaderConstantFile : public ShaderConstants, public ::testing::WithParamInterface<bool> {};

TEST_F(ShaderConstants, ANewConstantHoldsItsDefaultsAndAnEmptyModifierList) {
  igGfxShaderConstant* constant = makeConstant();
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->_baseRegister, 0u);
  // Accepts either a null string or an empty one as "no parameter name".
  EXPECT_STREQ(constant->_parameterName.getString() ? constant->_parameterName.getString() : "", "");
  EXPECT_EQ(constant->_elementSize, 1u);
  EXPECT_EQ(constant->_vectorWidth, 4u);
  EXPECT_EQ(constant->_elementIndex, 0u);
  EXPECT_EQ(constant->_elementCount, 1u);
  // The list must exist from creation, since the file test appends to it without making one.
  ASSERT_NE(constant->_modifiers, nullptr);
  EXPECT_EQ(constant->_modifiers->getCount(), 0);
  EXPECT_EQ(constant->_stateFieldHandle, -1);
  EXPECT_EQ(constant->_cachedIndex, -1);
  constant->release();

  auto* define = static_cast<igGfxShaderDefine*>(igMetaObject::createInstance(igGfxShaderDefine::getClassMeta()));
  ASSERT_NE(define, nullptr);
  EXPECT_EQ(define->_value, nullptr);
  EXPECT_TRUE(define->_enabledState);
  define->release();
}

TEST_F(ShaderConstants, ModifierElementsPrintAsStateModifierNames) {
  auto* data = static_cast<igMemoryRefMetaField*>(igGfxStateModifierList::getClassMeta()->getMetaFieldByName("_data"));
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->_memType, nullptr);
  // Checked before the static_cast below, which would not notice a different kind of field.
  ASSERT_TRUE(data->_memType->isOfType(igEnumMetaField::getClassMeta()));
  auto* element = static_cast<igEnumMetaField*>(data->_memType);
  int value = IG_GFX_STATE_MODIFIER_TRANSPOSE;
  EXPECT_STREQ(element->toString(&value, nullptr).getString(), "IG_GFX_STATE_MODIFIER_TRANSPOSE");
  // The first value past the end of the range; the lookup must give a null string rather than fail
  // or return a neighbour's name.
  value = 27;
  EXPECT_EQ(element->toString(&value, nullptr).getString(), nullptr) << "outside 0 to 26 there is no name";
  // The parent's descriptor is untouched.
  auto* parentData = static_cast<igMemoryRefMetaField*>(igDataList::getClassMeta()->getMetaFieldByName("_data"));
  ASSERT_NE(parentData, nullptr);
  // The derived list must have its own element description. Were it shared with igDataList, giving
  // it an enumeration type would change the parent and the other lists that inherit from it.
  EXPECT_NE(parentData->_memType, data->_memType);
}

TEST_F(ShaderConstants, TheHelperIsNeverCreated) {
  // The class is abstract and has no proxy to stand in for it, so creation gives null.
  EXPECT_EQ(igMetaObject::createInstance(igShaderConstantHelper::getClassMeta()), nullptr);
}

// Writes a constant to bytes, reads them back as a directory and compares the copy found there
// with the values set here.
TEST_P(ShaderConstantFile, AConstantKeepsItsModifiersThroughAFileAndForgetsItsCachedIndex) {
  igGfxShaderConstant* constant = makeConstant();
  ASSERT_NE(constant, nullptr);
  constant->setName("worldViewProjection");
  constant->_parameterName.adopt(igInternShared("gWvp"));
  constant->_baseRegister = 8;
  constant->_elementSize = 4;
  constant->_elementCount = 2;
  constant->_stateFieldHandle = 17;
  // Differs from the default of -1, so finding -1 in the copy shows that the field was left out of
  // the file.
  constant->_cachedIndex = 5;
  // Holds both ends of the range, 0 and 26, unsorted and with one value repeated, so sorting or
  // dropping duplicates on the way would show.
  const std::vector<int> order = {IG_GFX_STATE_MODIFIER_TRANSPOSE, 0, 26, IG_GFX_STATE_MODIFIER_TRANSPOSE};
  for (int value : order) append(constant->_modifiers, value);

  int written = 0;
  const std::string bytes = igbgen::writeObjectBytes(constant, "constant", GetParam(), &written);
  ASSERT_GT(written, 0);
  int read = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "constant.igb", &read);
  ASSERT_NE(directory, nullptr);
  igGfxShaderConstant* back = nullptr;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    // Other kinds of entry are passed over first, because the reference is cast to igObject
    // without a further check.
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(directory->getRef(i));
    // The original is still alive, so it is ruled out explicitly; otherwise the test could compare
    // the constant with itself.
    if (object && object != constant && object->isOfType(igGfxShaderConstant::getClassMeta()))
      back = static_cast<igGfxShaderConstant*>(object);
  }
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->getName(), "worldViewProjection");
  EXPECT_STREQ(back->_parameterName.getString(), "gWvp");
  EXPECT_EQ(back->_baseRegister, 8u);
  EXPECT_EQ(back->_elementSize, 4u);
  EXPECT_EQ(back->_elementCount, 2u);
  // Never set above, so this checks that a field still at its default of 4 also survives.
  EXPECT_EQ(back->_vectorWidth, 4u);
  EXPECT_EQ(back->_stateFieldHandle, 17);
  EXPECT_EQ(back->_cachedIndex, -1) << "the cache is not written";
  ASSERT_NE(back->_modifiers, nullptr);
  EXPECT_EQ(modifiers(back->_modifiers), order);
  // Comes after the last use of `back`, on which the test holds no reference of its own.
  igbgen::releaseReadDirectory(directory);
  constant->release();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ShaderConstantFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace
}  // namespace Gap::Gfx
