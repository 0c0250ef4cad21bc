/*
 * Pins down what registering the scene-graph classes adds to the Core's list of meta objects:
 * which classes, in what order, under which parents, and that a repeated call adds nothing. The
 * tests copy the registered names before and after a registration call and compare the copies, so
 * the position of a name stands for the moment of its registration. Two tables hold the expected
 * classes and list element types. The tests differ in how far they start the engine: two begin
 * with the whole scene graph registered, the other two stop earlier to watch the registration
 * itself.
 */
#include "engine/sg/igSgLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/sg/igNode.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;

// One row of the scene-graph library's catalogue, in registration order.
struct CatalogueRow {
  // Used both as the key for findMetaObject and as the key into the positions counted from the
  // registry, so it must match the registered name exactly.
  const char* name;
  // The direct parent, not just some ancestor: igPSPEnvironmentMapShader must name
  // igEnvironmentMapShader2 here, although igGroup is also among its bases.
  const char* parent;
  // Compared with the meta object's _abstractState.
  bool abstract;
};

// Row order is part of the expectation, so a new class belongs at the place where it registers,
// not at the end or in alphabetical order. Where a parent is itself in the table its row comes
// first, as igShader2 does before igSimpleShader and igInterpretedShader. Lists follow no such
// rule with their elements: igActorList stands before igActor, but igNodeList after igNode. Adding
// or removing a row also means changing the size expected by the first test.
const std::vector<CatalogueRow> kCatalogue = {
    {"igNode", "igNamedObject", false},
    {"igGroup", "igNode", false},
    {"igEnvironmentMapShader2", "igGroup", true},
    {"igPSPEnvironmentMapShader", "igEnvironmentMapShader2", false},
    {"igNonRefCountedNodeList", "igNonRefCountedObjectList", false},
    {"igNodeList", "igObjectList", false},
    {"igActorList", "igObjectList", false},
    {"igActor", "igGroup", false},
    {"igAnimationSystem", "igNamedObject", true},
    {"igSkeleton", "igNamedObject", false},
    {"igSkeletonBoneInfoList", "igObjectList", false},
    {"igSkeletonBoneInfo", "igNamedObject", false},
    {"igAppearance", "igNamedObject", false},
    {"igSkin", "igNamedObject", false},
    {"igSkinList", "igObjectList", false},
    {"igModelViewMatrixBoneSelectList", "igObjectList", false},
    {"igModelViewMatrixBoneSelect", "igGroup", false},
    {"igAnimationDatabase", "igInfo", false},
    {"igSkeletonList", "igObjectList", false},
    {"igAnimationList", "igObjectList", false},
    {"igAnimation", "igNamedObject", false},
    {"igAnimationBindingList", "igObjectList", false},
    {"igAnimationBinding", "igObject", false},
    {"igAnimationTrackList", "igObjectList", false},
    {"igAnimationTrack", "igNamedObject", false},
    {"igTransformSource", "igObject", true},
    {"igAnimationTransitionDefinitionList", "igObjectList", false},
    {"igAnimationTransitionDefinition", "igObject", false},
    {"igAnimationTransitionPointList", "igObjectList", false},
    {"igAnimationTransitionPoint", "igObject", false},
    {"igAnimationTransitionParams", "igObject", false},
    {"igAppearanceList", "igObjectList", false},
    {"igAnimationCombinerList", "igObjectList", false},
    {"igAnimationCombiner", "igAnimationSystem", false},
    {"igAnimationCombinerBoneInfoListList", "igObjectList", false},
    {"igAnimationCombinerBoneInfoList", "igObjectList", false},
    {"igAnimationCombinerBoneInfo", "igObject", false},
    {"igAnimationState", "igObject", false},
    {"igAnimationStateList", "igObjectList", false},
    {"igAnimationCombinerBoneInfoPool", "igObjectPool", false},
    {"igAnimationStatePool", "igObjectPool", false},
    {"igAnimationModifierList", "igObjectList", false},
    {"igAnimationModifier", "igObject", false},
    {"igTransform", "igGroup", false},
    {"igActorInfoList", "igObjectList", false},
    {"igActorInfo", "igInfo", false},
    {"igAnimationDatabaseList", "igObjectList", false},
    {"igAnimationHierarchy", "igNamedObject", true},
    {"igAnimationInfo", "igInfo", false},
    {"igAnimationTokenList", "igObjectList", false},
    {"igAnimationToken", "igObject", false},
    {"igShaderParametersAttrPool", "igObjectPool", false},
    {"igBlendMatricesAttrPool", "igObjectPool", false},
    {"igTextureMatrixAttrPool", "igObjectPool", false},
    {"igMatrixObjectPool", "igObjectPool", false},
    {"igVertexBlendMatrixListAttrPool", "igObjectPool", false},
    {"igVertexBlendMatrixAttrPool", "igObjectPool", false},
    {"igProjectionMatrixAttrPool", "igObjectPool", false},
    {"igTimeAttrPool", "igObjectPool", false},
    {"igModelViewMatrixAttrPool", "igObjectPool", false},
    {"igLightStateAttrPool", "igObjectPool", false},
    {"igNonRefCountedAttrSetList", "igNonRefCountedObjectList", false},
    {"igAttrSet", "igGroup", false},
    {"igAttrStackList", "igObjectList", false},
    {"igAttrStack", "igNonRefCountedObjectStack", false},
    {"igRenderPackage", "igObject", false},
    {"igRenderPackageList", "igNonRefCountedObjectList", false},
    {"igNonRefCountedAttrStackManagerList", "igNonRefCountedObjectList", false},
    {"igAttrStackManager", "igObject", false},
    {"igBillboard", "igGroup", false},
    {"igShaderProcessor", "igObject", false},
    {"igBillboardProcessor", "igShaderProcessor", false},
    {"igBlendMatrixSelect", "igAttrSet", false},
    {"igBoundingBoxesMaker", "igObject", false},
    {"igBumpMapShader", "igGroup", false},
    {"igGeometryList", "igObjectList", false},
    {"igGeometry", "igAttrSet", false},
    {"igCamera", "igNode", false},
    {"igCartoonShader", "igGroup", false},
    {"igTraversalFunctionList", "igDataList", false},
    {"igCartoonShaderProcessor", "igShaderProcessor", false},
    {"igTraversal", "igObject", false},
    {"igCommonTraversal", "igTraversal", false},
    {"igTransformStack", "igNonRefCountedObjectStack", false},
    {"igSorter", "igObject", false},
    {"igRenderPackagePool", "igObjectPool", false},
    {"igNonRefCountedTransformList", "igNonRefCountedObjectList", false},
    {"igNodeListList", "igObjectList", false},
    {"igCompressedAnimationSequenceQS", "igTransformSource", false},
    {"igCompressedBezierAnimationSequenceQS", "igCompressedAnimationSequenceQS", false},
    {"igCompressedTransformSequence1_5Data", "igObject", false},
    {"igDOFCamera", "igCamera", false},
    {"igDOFShader", "igGroup", false},
    {"igEnvironmentMapShader2List", "igObjectList", false},
    {"igFrustCullTraversal", "igCommonTraversal", false},
    {"igGraphPathList", "igObjectList", false},
    {"igGraphPath", "igObject", false},
    {"igGraphSetupHelper", "igObject", false},
    {"igShaderFactory", "igNamedObject", false},
    {"igIniShaderFactory", "igShaderFactory", false},
    {"igShaderData", "igObject", false},
    {"igTransientShaderData", "igShaderData", false},
    {"igInterpretedShaderData", "igTransientShaderData", false},
    {"igIniShaderManager", "igObject", false},
    {"igShaderInfo", "igInfo", false},
    {"igShaderFactoryList", "igObjectList", false},
    {"igIntersectTraversal", "igTraversal", false},
    {"igProbe", "igObject", false},
    {"igInverseKinematicsAnimation", "igAnimation", false},
    {"igTransformRecorder", "igGroup", false},
    {"igInverseKinematicsSource", "igTransformSource", false},
    {"igIterateGraph", "igObject", false},
    {"igJoint", "igTransform", false},
    {"igKeyflowAnimationSource", "igObject", false},
    {"igKeyflowAnimationState", "igAnimationState", false},
    {"igKeyflowContextPool", "igObject", false},
    {"igKeyflowTransformSource", "igTransformSource", false},
    {"igLightSet", "igNode", false},
    {"igLightStateSet", "igGroup", false},
    {"igLod", "igGroup", false},
    {"igModelViewTransform", "igTransform", false},
    {"igMorphBase", "igObject", false},
    {"igMorphInstance", "igGeometry", false},
    {"igMorphSequenceSource", "igObject", true},
    {"igMorphSequence", "igMorphSequenceSource", false},
    {"igMorphSequenceDataList", "igObjectList", false},
    {"igMorphSequenceData", "igObject", false},
    {"igMorphInstance2Info", "igInfo", false},
    {"igMorphInstance2List", "igObjectList", false},
    {"igMorphInstance2", "igGeometry", false},
    {"igShader", "igGroup", false},
    {"igMultiTextureShader", "igShader", false},
    {"igNodeListPool", "igObjectPool", false},
    {"igNodeListListPool", "igObjectPool", false},
    {"igNodeRefResolver", "igObjectRefResolver", false},
    {"igOverrideAttrSet", "igAttrSet", false},
    {"igPlanarShadowProcessor", "igShaderProcessor", false},
    {"igPlanarShadowShader", "igAttrSet", false},
    {"igProjectiveShadowShader", "igGroup", false},
    {"igProjectiveTextureProcessor", "igShaderProcessor", false},
    {"igPropertyList", "igObjectList", false},
    {"igProperty", "igObject", false},
    {"igPropertyKey", "igObject", true},
    {"igPropertyValue", "igObject", true},
    {"igStringValue", "igPropertyValue", false},
    {"igStringKey", "igPropertyKey", false},
    {"igRenderToTextureProcessor", "igShaderProcessor", false},
    {"igSceneInfo", "igInfo", false},
    {"igSegment", "igGroup", false},
    {"igShader2", "igGroup", true},
    {"igSimpleShader", "igShader2", false},
    {"igInterpretedShader", "igSimpleShader", false},
    {"igShaderFunction", "igObject", true},
    {"igReplaceChildShaderFunction", "igShaderFunction", false},
    {"igShaderParametersAttrSet", "igAttrSet", false},
    {"igInterpretedShaderProcessor", "igShaderProcessor", false},
    {"igSpecialDoubleList", "igDoubleList", false},
    {"igStaticGeometry", "igGeometry", false},
    {"igStaticGraph", "igAttrSet", false},
    {"igStoreTransform", "igGroup", false},
    {"igModelViewTransformRecorder", "igStoreTransform", false},
    {"igBlendModelViewTransformRecorder", "igModelViewTransformRecorder", false},
    {"igBlendTransformRecorder", "igStoreTransform", false},
    {"igTextureTransformRecorder", "igStoreTransform", false},
    {"igSwitch", "igGroup", false},
    {"igTextureTransform", "igTransform", false},
    {"igTextureTransformMovieProcessor", "igShaderProcessor", false},
    {"igTimeSwitch", "igGroup", false},
    {"igTimeTransform", "igGroup", true},
    {"igTimeTransform1_5", "igTimeTransform", false},
    {"igToolInfoSplineHelper", "igObject", false},
    {"igToolInfo", "igInfo", false},
    {"igTransformListList", "igObjectList", false},
    {"igTransformList", "igObjectList", false},
    {"igTransformSequence", "igTransformSource", true},
    {"igTransformSequence1_5", "igTransformSequence", false},
    {"igAttrStackManagerPopFunctionList", "igDataList", false},
    {"igUserInfo", "igGroup", true},
    {"igHashedUserInfo", "igUserInfo", false},
    {"igSimpleUserInfo", "igUserInfo", false},
    {"igVertexBlendTransform", "igTransform", false},
};

// Copies the names in list order, duplicates included, so that a copy taken earlier stays
// unchanged while later calls append to the live list. Comparing two copies therefore shows added
// classes, repeated classes and changes of order alike.
std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  Core::__internalObjectList* list = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) names.push_back(static_cast<Core::igMetaObject*>(list->get(i))->getName());
  return names;
}

// Takes the registry after one registration as the reference, repeats the call, then checks the
// table against that reference row by row.
TEST(igSgLibraryTest, RegisteringTwiceRegistersEachClassOnceInCatalogueOrder) {
  Sg::testing::startSgCore();
  EXPECT_TRUE(Sg::igIsSgLibraryRegistered());
  // Guards the table itself: the loop below visits just the rows present, so a row lost in an edit
  // would otherwise mean one class less checked and still a pass.
  EXPECT_EQ(kCatalogue.size(), 181u);
  const std::vector<std::string> once = registeredNames();
  Sg::igRegisterSgClasses();
  EXPECT_EQ(registeredNames(), once) << "the second call registers nothing";

  // Counts and positions are gathered over the whole registry, with the Core, graphics and
  // attribute classes included. For a name registered twice the position would be that of the
  // later entry, but its count of 2 already fails the check below.
  std::map<std::string, int> seen;
  std::map<std::string, int> position;
  for (std::size_t i = 0; i < once.size(); ++i) {
    ++seen[once[i]];
    position[once[i]] = static_cast<int>(i);
  }
  // Starts below the first valid index, so that a class at position 0 would still pass the strict
  // comparison.
  int previous = -1;
  for (const CatalogueRow& row : kCatalogue) {
    SCOPED_TRACE(row.name);
    Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(row.name);
    // Stops the test on a missing class, because the following checks read through the pointer.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(seen[row.name], 1);
    ASSERT_NE(meta->_parent, nullptr);
    EXPECT_STREQ(meta->_parent->getName(), row.parent);
    EXPECT_EQ(meta->_abstractState, row.abstract);
    // Asks for rising positions, not adjacent ones, so other classes may lie between two rows:
    // positions 200, 201 and 205 pass, while 200, 205 and 201 fail at the third row.
    EXPECT_GT(position[row.name], previous);
    previous = position[row.name];
  }
}

// Asking for a class before the library registers registers it on demand:
// its bases first, then the class, then the classes its fields name.
TEST(igSgLibraryTest, AskingForNodeBeforeTheLibraryRegistersItWithWhatItNames) {
  // The start-up steps are written out instead of calling startSgCore, which would also register
  // the scene graph and leave nothing for the request below to add.
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  // The number of names so far is also the index at which the next registered class will appear.
  const std::size_t before = registeredNames().size();
  // This request is the trigger under test. It has to come after the count above, or the classes
  // it adds would be taken for earlier ones.
  Core::igMetaObject* node = Sg::igNode::getClassMeta();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->isComplete());
  const std::vector<std::string> names = registeredNames();
  // Compares just the tail added by the request. With 300 names before, igNode must be at index
  // 300 and igNonRefCountedNodeList at 301, with nothing after them. The parent igNamedObject is
  // not in the tail because it was registered already, and neither is igGroup: classes derived
  // from igNode are not pulled in.
  EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()),
            (std::vector<std::string>{"igNode", "igNonRefCountedNodeList"}));
  // igVolume is not among the two added names, so it has to come from the libraries started above;
  // it must be complete as well once igNode is.
  EXPECT_TRUE(Core::igMetaObject::findMetaObject("igVolume")->isComplete());
}

// Every typed list of the library and the class of its elements.
const struct ListRow {
  // The list class is created by this name, so it must be concrete and derive from igObjectList or
  // igNonRefCountedObjectList, the two bases the test below can ask for an element class. That is
  // why igTraversalFunctionList, an igDataList, has no row.
  const char* list;
  // The element class may be abstract, as igEnvironmentMapShader2 is, since no element is ever
  // created, just the list.
  const char* element;
} kLists[] = {
    {"igActorInfoList", "igActorInfo"},
    {"igActorList", "igActor"},
    {"igAnimationBindingList", "igAnimationBinding"},
    {"igAnimationCombinerBoneInfoList", "igAnimationCombinerBoneInfo"},
    {"igAnimationCombinerBoneInfoListList", "igAnimationCombinerBoneInfoList"},
    {"igAnimationCombinerList", "igAnimationCombiner"},
    {"igAnimationDatabaseList", "igAnimationDatabase"},
    {"igAnimationList", "igAnimation"},
    {"igAnimationModifierList", "igAnimationModifier"},
    {"igAnimationStateList", "igAnimationState"},
    {"igAnimationTokenList", "igAnimationToken"},
    {"igAnimationTrackList", "igAnimationTrack"},
    {"igAnimationTransitionDefinitionList", "igAnimationTransitionDefinition"},
    {"igAnimationTransitionPointList", "igAnimationTransitionPoint"},
    {"igAppearanceList", "igAppearance"},
    {"igAttrStackList", "igAttrStack"},
    {"igEnvironmentMapShader2List", "igEnvironmentMapShader2"},
    {"igGeometryList", "igGeometry"},
    {"igGraphPathList", "igGraphPath"},
    {"igModelViewMatrixBoneSelectList", "igModelViewMatrixBoneSelect"},
    {"igMorphInstance2List", "igMorphInstance2"},
    {"igMorphSequenceDataList", "igMorphSequenceData"},
    {"igNodeList", "igNode"},
    {"igNodeListList", "igNodeList"},
    {"igPropertyList", "igProperty"},
    {"igShaderFactoryList", "igShaderFactory"},
    {"igSkeletonBoneInfoList", "igSkeletonBoneInfo"},
    {"igSkeletonList", "igSkeleton"},
    {"igSkinList", "igSkin"},
    {"igTransformList", "igTransform"},
    {"igTransformListList", "igTransformList"},
    {"igNonRefCountedAttrSetList", "igAttrSet"},
    {"igNonRefCountedAttrStackManagerList", "igAttrStackManager"},
    {"igNonRefCountedNodeList", "igNode"},
    {"igNonRefCountedTransformList", "igTransform"},
    {"igRenderPackageList", "igRenderPackage"},
};

// Asks a real instance of each list rather than its meta object, because getElementMeta is called
// on the list object.
TEST(igSgLibraryTest, EveryListReportsItsElementClass) {
  Sg::testing::startSgCore();
  for (const ListRow& row : kLists) {
    SCOPED_TRACE(row.list);
    Core::igObject* list = Sg::testing::createByName(row.list);
    ASSERT_NE(list, nullptr);
    // Stays null when the list derives from neither base, which turns a wrong row into a failed
    // assertion instead of a bad cast.
    Core::igMetaObject* element = nullptr;
    // The two bases are tested one after the other because the static_cast must match the object's
    // real class. Thus igNodeList takes the first branch and igNonRefCountedNodeList the second,
    // and both must answer igNode.
    if (list->isOfType(Core::igObjectList::getClassMeta()))
      element = static_cast<Core::igObjectList*>(list)->getElementMeta();
    else if (list->isOfType(Core::igNonRefCountedObjectList::getClassMeta()))
      element = static_cast<Core::igNonRefCountedObjectList*>(list)->getElementMeta();
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->getName(), row.element);
    list->release();
  }
}

// The start-up registers the four libraries in order, each once.
TEST(igSgLibraryTest, LibraryInitRegistersGraphicsAttributeSceneGraphAndUtilityClassesInOrderOnce) {
  // Starts the Core alone, so that the graphics and attribute classes are still absent and their
  // registration can be credited to igSgLibraryInit.
  Math::testing::igStartMathTestCore();
  const std::vector<std::string> before = registeredNames();
  Sg::igSgLibraryInit();
  const std::vector<std::string> once = registeredNames();
  // Repeats the whole start-up, not just the scene-graph part, so a second registration by any of
  // the four libraries would lengthen the list and break the equality below.
  Sg::igSgLibraryInit();
  EXPECT_EQ(registeredNames(), once) << "the second call registers nothing";

  // A class of each library, which the Core alone does not register.
  const char* kFirstOfEach[] = {"igImage", "igTextureAttr", "igNode", "igPSPPerformanceCounter"};
  // Carries the position of the preceding library's class through the loop; -1 lets the first one
  // pass at any index.
  int previous = -1;
  for (const char* name : kFirstOfEach) {
    SCOPED_TRACE(name);
    // Without this check a class registered by the Core's own start would also be found below, and
    // the order would say nothing about igSgLibraryInit.
    EXPECT_EQ(std::find(before.begin(), before.end(), name), before.end());
    const auto found = std::find(once.begin(), once.end(), name);
    // Has to stop the test before the position is computed: a missing class would get the list's
    // length as its position, which is larger than any real index and would pass the order check.
    ASSERT_NE(found, once.end());
    const int position = static_cast<int>(found - once.begin());
    // One class stands for its whole library, so this shows the order of the four chosen classes:
    // igImage, then igTextureAttr, igNode and igPSPPerformanceCounter.
    EXPECT_GT(position, previous);
    previous = position;
  }
  // The full start-up must leave the same registered state that the first test sees after
  // igRegisterSgClasses.
  EXPECT_TRUE(Sg::igIsSgLibraryRegistered());
}

}  // namespace
