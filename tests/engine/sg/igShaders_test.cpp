/*
 * Drives multi-pass, simple and interpreted shaders, the base shader factory and the replace-child
 * function through the life of a shader: creation, configuration, release of resources and a file
 * round trip. The table tests compare fresh objects with expected field values and owned objects;
 * the others change a shader's data, processor or pass mask and watch how its configured flag and
 * pass mask answer. Configuration needs both a processor and a non-zero pass count, and releasing
 * resources undoes it. For an interpreted shader that same release also supplies the processor,
 * which the round trip and factory tests rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igBitMask.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igShader.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderFactory.h"
#include "engine/sg/igShaderFunction.h"
#include "engine/sg/igShaderProcessor.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// Class, field and expected value as text. A changed default in one of these classes has to be
// changed here too.
const FieldCase kDefaults[] = {
    {"igShader", "_defaultPass", "-1"},
    {"igShader", "_passInherit", "false"},
    {"igSimpleShader", "_isTransparent", "false"},
    {"igSimpleShader", "_configured", "false"},
    {"igSimpleShader", "_useRenderPackage", "false"},
    {"igInterpretedShader", "_configured", "false"},
};

TEST(igShadersTest, NewShadersHoldTheirDefaults) {
  startSgCore();
  expectNewObjectsHold(kDefaults);
}

// Class, field and the class name of the object the field must hold right after creation. A null
// name means the field must start out empty, as with the interpreted shader's processor, which
// arrives only on release of resources.
const MadeCase kMade[] = {
    {"igShader", "_attrLists", "igAttrListList"},
    {"igShader", "_transformList", "igMatrix44fList"},
    {"igShader", "_mvmList", "igModelViewMatrixAttrList"},
    {"igShader", "_passMask", "igBitMask"},
    {"igSimpleShader", "_shaderData", "igShaderData"},
    {"igSimpleShader", "_processor", "igShaderProcessor"},
    {"igSimpleShader", "_passMask", "igBitMask"},
    {"igSimpleShader", "_dataPumpManager", nullptr},
    {"igInterpretedShader", "_shaderData", "igShaderData"},
    {"igInterpretedShader", "_processor", nullptr},
    {"igReplaceChildShaderFunction", "_inputNodeList", nullptr},
};

TEST(igShadersTest, TheirObjectsAreMadeWithThem) {
  startSgCore();
  expectMadeWithTheirOwners(kMade);
  // These two classes must give no object when asked for by name, unlike the classes derived from
  // them that the tables above create.
  EXPECT_EQ(createByName("igShader2"), nullptr);
  EXPECT_EQ(createByName("igShaderFunction"), nullptr);
}

TEST(igShadersTest, ANewMultiPassShaderDrawsEveryPassAndOneReadKeepsItsMask) {
  startSgCore();
  igShader* shader = igShader::instantiateFromPool(nullptr);
  EXPECT_TRUE(shader->isSpecialGroup());
  // The set-up sets every word the mask holds.
  shader->_passMask->setBitCount(40);
  // False stands for an object that was not read from a file, so the set-up enables the passes.
  // The mask is widened to 40 bits first because 40 bits do not fit in one 32-bit word, and a
  // set-up that filled only the first word would fail from bit 32 on.
  shader->userInitialize(false);
  for (unsigned int i = 0; i < 40; ++i) EXPECT_TRUE(shader->_passMask->testBit(i)) << i;
  EXPECT_EQ(shader->_childMode, igShader::kChildPerPass);
  // With the mask cleared, a second set-up that wrongly enabled the passes would show at once in
  // bit 0.
  shader->_passMask->clearAll();
  shader->userInitialize(true);
  EXPECT_FALSE(shader->_passMask->testBit(0)) << "an object read from a file keeps its mask";
  shader->release();
}

TEST(igShadersTest, ASimpleShaderIsConfiguredByItsProcessor) {
  startSgCore();
  igSimpleShader* shader = igSimpleShader::instantiateFromPool(nullptr);
  EXPECT_TRUE(shader->needsConfiguration());
  // The processor exists from creation but the data has no pass yet, so configure must leave the
  // shader asking for configuration.
  shader->configure(nullptr);
  EXPECT_FALSE(shader->_configured) << "data without a pass";
  EXPECT_TRUE(shader->needsConfiguration());

  shader->_shaderData->setPassCount(3);
  shader->configure(nullptr);
  EXPECT_TRUE(shader->_configured);
  EXPECT_FALSE(shader->needsConfiguration());
  EXPECT_EQ(shader->_passMask->_bitCount, 3u) << "the mask grows to the pass count";

  // The shader was configured just before, so the flag has to go back to false once the processor
  // is gone, not merely stay false.
  shader->setProcessor(nullptr);
  shader->configure(nullptr);
  EXPECT_FALSE(shader->_configured) << "no processor";

  shader->setUseRenderPackage(true);
  EXPECT_TRUE(shader->getUseRenderPackage());
  shader->setIsTransparent(true);
  EXPECT_TRUE(shader->getIsTransparent());
  shader->release();
}

// Releasing a shader's resources drops what configure prepared: the next
// draw asks for a configuration again, and gets one.
TEST(igShadersTest, AShaderWhoseResourcesAreReleasedIsConfiguredAgain) {
  startSgCore();
  igSimpleShader* simple = igSimpleShader::instantiateFromPool(nullptr);
  simple->_shaderData->setPassCount(1);
  ASSERT_TRUE(simple->configure(nullptr));
  ASSERT_FALSE(simple->needsConfiguration());
  simple->releaseResources();
  EXPECT_FALSE(simple->_configured);
  EXPECT_TRUE(simple->needsConfiguration());
  EXPECT_TRUE(simple->configure(nullptr));
  EXPECT_FALSE(simple->needsConfiguration());
  simple->release();

  igInterpretedShader* interpreted = igInterpretedShader::instantiateFromPool(nullptr);
  // Set by hand because a new interpreted shader has no processor yet; without it the release
  // would have no flag to clear and the check below would pass for nothing.
  interpreted->_configured = true;
  interpreted->releaseResources();
  EXPECT_FALSE(interpreted->_configured);
  EXPECT_TRUE(interpreted->needsConfiguration());
  interpreted->release();
}

TEST(igShadersTest, AnInterpretedShaderGetsItsProcessorWhenItsResourcesAreReleased) {
  startSgCore();
  igInterpretedShader* shader = igInterpretedShader::instantiateFromPool(nullptr);
  EXPECT_EQ(shader->_processor, nullptr);
  // A field that is not persistent stays out of files, which is why the round trip test below
  // expects no processor to come back.
  EXPECT_FALSE(shader->getMeta()->getMetaFieldByName("_processor")->_persistent);
  // Two enabled passes give the release something to empty; the checks at the end then ask for
  // indices past the mask's end, which must count as disabled.
  shader->_passMask->setBitCount(2);
  shader->_passMask->setAll();
  shader->releaseResources();
  ASSERT_NE(shader->_processor, nullptr);
  EXPECT_EQ(shader->_processor->getMeta(), igInterpretedShaderProcessor::getClassMeta());
  // The shader holds the only reference, so the new processor goes away with it.
  EXPECT_EQ(shader->_processor->getRefCount(), 1);
  EXPECT_EQ(shader->_passMask->_bitCount, 0u) << "the mask is emptied";
  EXPECT_FALSE(shader->isPassEnabled(0));
  EXPECT_FALSE(shader->isPassEnabled(1));
  shader->release();
}

TEST(igShadersTest, ASimpleShaderIsWrittenWithItsDataAndAnInterpretedOneWithoutItsProcessor) {
  startSgCore();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    igSimpleShader* simple = igSimpleShader::instantiateFromPool(nullptr);
    simple->_shaderData->setPassCount(2);
    {
      // The inner scope ends the round trip before the shader it was built from is released.
      igSgRoundTrip trip(simple, swap);
      igSimpleShader* back = trip.get<igSimpleShader>();
      ASSERT_NE(back, nullptr);
      ASSERT_NE(back->_shaderData, nullptr);
      EXPECT_EQ(back->_shaderData->getPassCount(), 2);
      // Configuration is a run-time state: a shader that was read back has to be configured again.
      EXPECT_FALSE(back->_configured);
    }
    simple->release();

    igInterpretedShader* interpreted = igInterpretedShader::instantiateFromPool(nullptr);
    // Gives the shader a processor before writing. Otherwise the null processor after reading
    // would prove nothing about what the file leaves out.
    interpreted->releaseResources();
    {
      igSgRoundTrip trip(interpreted, swap);
      igInterpretedShader* back = trip.get<igInterpretedShader>();
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->_processor, nullptr);
      // Looks through everything read, so a processor written as a loose object would be caught as
      // well.
      EXPECT_EQ(trip.get<igInterpretedShaderProcessor>(), nullptr);
    }
    interpreted->release();
  }
}

TEST(igShaderFactoryTest, TheBaseFactoryBuildsOneEmptyPass) {
  startSgCore();
  igShaderFactory* factory = igShaderFactory::instantiateFromPool(nullptr);
  // Without a shader to build, the result is 0 passes.
  EXPECT_EQ(factory->createShader(nullptr, nullptr, nullptr), 0);
  for (const char* name : {"igSimpleShader", "igInterpretedShader"}) {
    SCOPED_TRACE(name);
    auto* shader = createByName<igSimpleShader>(name);
    // Three passes to start with, so the single pass found afterwards must come from the factory
    // and not from the shader's earlier data.
    shader->_shaderData->setPassCount(3);
    ASSERT_EQ(factory->createShader(shader, shader->_shaderData, nullptr), 1);
    igShaderData* data = shader->_shaderData;
    ASSERT_EQ(data->getPassCount(), 1);
    ASSERT_NE(data->_attrPushLists->get(0), nullptr);
    EXPECT_EQ(data->_attrPushLists->get(0), data->_attrPopLists->get(0)) << "one list pushed and popped";
    EXPECT_EQ(static_cast<Core::igObjectList*>(data->_attrPushLists->get(0))->getCount(), 0);
    EXPECT_EQ(data->_childLists->get(0), nullptr);
    shader->release();
  }
  auto* interpreted = createByName<igInterpretedShader>("igInterpretedShader");
  // Building releases the shader's resources on the way, and for an interpreted shader that
  // release makes the processor.
  factory->createShader(interpreted, interpreted->_shaderData, nullptr);
  EXPECT_NE(interpreted->_processor, nullptr) << "the release gave the shader its processor";
  interpreted->release();
  factory->release();
}

// One row switches each input of the function on or off; replaced says whether the group may
// change. Only the row with a replacement, an input node and a parent for that node expects a
// change.
struct ReplaceCase {
  const char* name;
  bool replaceNode;
  bool inputNode;
  bool inputInGroup;
  bool replaced;
};

const ReplaceCase kReplaces[] = {
    {"replaces the group's first child", true, true, true, true},
    {"no node to put in", false, true, true, false},
    {"no input node", true, false, true, false},
    {"the input node has no parent", true, true, false, false},
};

TEST(igReplaceChildShaderFunctionTest, TheFirstChildOfTheInputNodesParentIsReplaced) {
  startSgCore();
  for (const ReplaceCase& c : kReplaces) {
    SCOPED_TRACE(c.name);
    igGroup* group = igGroup::instantiateFromPool(nullptr);
    igNode* first = igNode::instantiateFromPool(nullptr);
    igNode* input = igNode::instantiateFromPool(nullptr);
    igNode* replacement = igNode::instantiateFromPool(nullptr);
    group->appendChild(first);
    if (c.inputInGroup) group->appendChild(input);
    igReplaceChildShaderFunction* function = igReplaceChildShaderFunction::instantiateFromPool(nullptr);
    // The comma keeps both steps under the if: the field takes a raw pointer, so the reference it
    // holds has to be added by hand, and only when the field is set.
    if (c.replaceNode) function->_replaceNode = replacement, replacement->addRef();
    if (c.inputNode) {
      function->_inputNodeList = igNodeList::instantiateFromPool(nullptr);
      function->_inputNodeList->append(input);
    }
    // The return value is null in all four cases, so success shows only in the group's children.
    EXPECT_EQ(function->evaluate(), nullptr) << "the function makes nothing";
    if (c.replaced) {
      // The group goes from first, input to input, replacement: the first child is removed and the
      // new node lands at the end, not in the freed place. The child count stays 2.
      ASSERT_EQ(group->getChildCount(), 2);
      EXPECT_EQ(group->getChild(0), input);
      EXPECT_EQ(group->getChild(1), replacement);
      EXPECT_EQ(first->getParentCount(), 0);
    } else {
      // In the last row the input node was never added to the group, so there is no parent to work
      // on and the group keeps its one child.
      EXPECT_EQ(group->getChild(0), first);
    }
    function->release();
    // Drops the test's own references; the group and the function hold theirs separately, so the
    // order of these releases does not matter.
    for (igNode* node : {first, input, replacement}) node->release();
    group->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
