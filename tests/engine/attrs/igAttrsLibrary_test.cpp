/*
 * Checks which classes the attribute library registers, in what order, and how the attribute
 * classes are numbered. A hand-kept table gives each expected class with its direct parent and
 * abstract flag, and two of the tests walk it against the live registry, looking classes up by
 * name. The order checks work on a snapshot of the names in the core's class list, where a class's
 * position is its place in registration order. Each test starts the core and then registers the
 * classes itself before it reads anything.
 */
#include "engine/attrs/igAttrsLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/attrs/igAttr.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;

// One row of the attribute library's catalogue, in registration order.
struct CatalogueRow {
  const char* name;
  // The direct parent, not a more distant ancestor: igSubTextureBindAttr names igTextureBindAttr
  // here, although it also descends from igVisualAttribute.
  const char* parent;
  // Checked against the registry, and also used to leave a class out of the type index count,
  // since only concrete attribute classes are expected to hold an index.
  bool abstract;
};

// The row order is itself tested, so a new class goes where it registers, not where it sorts by
// name. A parent that is listed here stands above its children; other parents, such as
// igObjectList, may be missing from the table. Classes that register in between need no row:
// igVisualContext has none. Adding a row also changes the count of 146 below, and a concrete
// attribute class changes the 105 as well.
const CatalogueRow kCatalogue[] = {
    // The first attribute class registers its parents first.
    {"igAttr", "igObject", true},
    {"igVisualAttribute", "igAttr", true},
    // The first class names a texture, which registers right after it with
    // the classes it names.
    {"igASPClutTextureBindAttr", "igVisualAttribute", false},
    {"igTextureAttr", "igVisualAttribute", false},
    {"igTextureUnloadAttr", "igVisualAttribute", false},
    {"igImageMipMapList", "igObjectList", false},
    {"igASPEnvMapAttr", "igVisualAttribute", false},
    {"igASPExpandMeshAttr", "igVisualAttribute", false},
    {"igASPGlossMapAttr", "igVisualAttribute", false},
    {"igASPLookupTextureBindAttr", "igVisualAttribute", false},
    {"igASPMaterialAttr", "igVisualAttribute", false},
    {"igASPNormalMapConfigAttr", "igVisualAttribute", false},
    {"igASPParallaxMapAttr", "igVisualAttribute", false},
    {"igASPReceiveShadowStateAttr", "igVisualAttribute", false},
    {"igASPRimSpecularAttr", "igVisualAttribute", false},
    {"igASPSwayAttr", "igVisualAttribute", false},
    {"igASPTextureCoordSourceAttr", "igVisualAttribute", false},
    {"igASPTextureFunctionAttr", "igVisualAttribute", false},
    {"igDrawableAttr", "igVisualAttribute", true},
    {"igASPWaterAttr", "igDrawableAttr", false},
    {"igAlphaFunctionAttr", "igVisualAttribute", false},
    {"igAlphaStateAttr", "igVisualAttribute", false},
    // The pool's lists register along with it.
    {"igAttrListPool", "igObjectPool", false},
    {"igAttrList", "igObjectList", false},
    {"igAttrListList", "igObjectList", false},
    {"igNonRefCountedAttrList", "igNonRefCountedObjectList", false},
    {"igAttrDefaultManager", "igObject", true},
    {"igAttrPool", "igObject", false},
    {"igTextureList", "igObjectList", false},
    // The pixel-shader list registers its element class along with it.
    {"igPixelShaderAttrList", "igObjectList", false},
    {"igPixelShaderAttr", "igVisualAttribute", false},
    {"igVertexShaderAttrList", "igObjectList", false},
    {"igVertexShaderAttr", "igVisualAttribute", false},
    // Typed lists register their element class along.
    {"igGeometryAttr2List", "igObjectList", false},
    {"igGeometryAttr2", "igDrawableAttr", false},
    {"igGeometryAttrList", "igObjectList", false},
    {"igGeometryAttr", "igDrawableAttr", true},
    {"igBlendFunctionAttr", "igVisualAttribute", false},
    {"igBlendMatricesAttr", "igVisualAttribute", false},
    // A typed list completes before its element class.
    {"igBlendMatrixPaletteAttrList", "igObjectList", false},
    {"igBlendMatrixPaletteAttr", "igVisualAttribute", false},
    {"igBlendStateAttr", "igVisualAttribute", false},
    {"igBlendingControlStateAttr", "igVisualAttribute", false},
    {"igBlendingCorrectionStateAttr", "igVisualAttribute", false},
    {"igClearAttr", "igVisualAttribute", false},
    {"igClippingStateAttr", "igVisualAttribute", false},
    {"igColorAttr", "igVisualAttribute", false},
    {"igColorMaskAttr", "igVisualAttribute", false},
    {"igColorScalerStateAttr", "igVisualAttribute", false},
    // The copy registers its source destination along with it.
    {"igCopyRenderDestinationAttr", "igVisualAttribute", false},
    {"igRenderDestinationAttr", "igVisualAttribute", false},
    {"igCullFaceAttr", "igVisualAttribute", false},
    {"igDecalAttr", "igVisualAttribute", false},
    {"igDepthFunctionAttr", "igVisualAttribute", false},
    {"igDepthStateAttr", "igVisualAttribute", false},
    {"igDepthWriteStateAttr", "igVisualAttribute", false},
    {"igDestinationAlphaAttr", "igVisualAttribute", false},
    {"igDestinationAlphaFunctionAttr", "igVisualAttribute", false},
    {"igDestinationAlphaStateAttr", "igVisualAttribute", false},
    {"igDisplayListAttr", "igAttr", false},
    {"igDitherStateAttr", "igVisualAttribute", false},
    {"igDrawableAttrList", "igObjectList", false},
    {"igFogAttr", "igVisualAttribute", false},
    {"igFogStateAttr", "igVisualAttribute", false},
    {"igGenericAttrDefaultManager", "igAttrDefaultManager", false},
    {"igGeometryAttr1_5", "igGeometryAttr", false},
    {"igGeometryMaskAttr", "igVisualAttribute", false},
    // The typed light lists register their elements along.
    {"igLightList", "igObjectList", false},
    {"igLightAttr", "igVisualAttribute", false},
    {"igLightStateAttrList", "igObjectList", false},
    {"igLightStateAttr", "igVisualAttribute", false},
    {"igLightingStateAttr", "igVisualAttribute", false},
    {"igLineWidthAttr", "igVisualAttribute", false},
    {"igMacroTextureRegionAttr", "igVisualAttribute", false},
    {"igMacroTextureRegionAttr1_5", "igVisualAttribute", false},
    {"igMaterialAttr", "igVisualAttribute", false},
    {"igMaterialModeAttr", "igVisualAttribute", false},
    {"igMaterialSpecularStateAttr", "igVisualAttribute", false},
    {"igMatrixOptStateAttr", "igVisualAttribute", false},
    {"igMipMapAttr", "igVisualAttribute", false},
    {"igMipMapParametersAttr", "igVisualAttribute", false},
    {"igModelViewMatrixAttrList", "igObjectList", false},
    {"igModelViewMatrixAttr", "igVisualAttribute", false},
    {"igMorphedGeometryAttr2", "igDrawableAttr", false},
    {"igMorphVertexArrayList", "igVertexArray2List", false},
    {"igMultiPassStateAttr", "igVisualAttribute", false},
    {"igMultiSampleStateAttr", "igVisualAttribute", false},
    {"igNormalizeNormalsStateAttr", "igVisualAttribute", false},
    {"igPatchAttr", "igDrawableAttr", false},
    {"igPatchTesselationAttr", "igVisualAttribute", false},
    {"igPipelineModeAttr", "igVisualAttribute", false},
    {"igPixelPipelineModeAttr", "igVisualAttribute", false},
    {"igPixelShaderBindAttr", "igVisualAttribute", false},
    {"igPixelShaderInfo", "igInfo", false},
    {"igPolygonModeAttr", "igVisualAttribute", false},
    {"igProjectionMatrixAttr", "igVisualAttribute", false},
    {"igSceneAmbientColorAttr", "igVisualAttribute", false},
    {"igScissorAttr", "igVisualAttribute", false},
    {"igScissorTypeAttr", "igVisualAttribute", false},
    {"igSetRenderDestinationAttr", "igVisualAttribute", false},
    {"igShadeModelAttr", "igVisualAttribute", false},
    // The constant list and its element class register along with the
    // parameters attribute.
    {"igShaderParametersAttr", "igVisualAttribute", false},
    {"igShaderConstantDataList", "igObjectList", false},
    {"igShaderConstantData", "igNamedObject", true},
    {"igShaderConstantMatrixList", "igShaderConstantData", false},
    {"igShaderConstantVectorList", "igShaderConstantData", false},
    {"igShaderConstantMatrix", "igShaderConstantData", false},
    {"igShaderConstantBoolList", "igShaderConstantData", false},
    {"igShaderConstantBool", "igShaderConstantData", false},
    {"igShaderConstantInteger", "igShaderConstantData", false},
    {"igShaderConstantVector", "igShaderConstantData", false},
    {"igShaderConstantDataListList", "igObjectList", false},
    {"igSpriteAttr2", "igDrawableAttr", false},
    {"igStencilFunctionAttr", "igVisualAttribute", false},
    {"igStencilStateAttr", "igVisualAttribute", false},
    // The sub-texture binding registers its parent first.
    {"igTextureBindAttr", "igVisualAttribute", false},
    {"igSubTextureBindAttr", "igTextureBindAttr", false},
    {"igTessellationStateAttr", "igVisualAttribute", false},
    {"igTexGenMatrixAttr", "igVisualAttribute", false},
    {"igTextureAddressModeAttr", "igVisualAttribute", false},
    {"igTextureBindAttr1_5", "igTextureBindAttr", false},
    {"igTextureCoordSourceAttr", "igVisualAttribute", false},
    {"igTextureCubeAttr", "igTextureAttr", false},
    {"igTextureFilterAttr", "igVisualAttribute", false},
    {"igTextureFunctionAlphaAttr", "igVisualAttribute", false},
    {"igTextureFunctionAttr", "igVisualAttribute", false},
    {"igTextureInfo", "igInfo", false},
    {"igTextureMatrixAttrList", "igObjectList", false},
    {"igTextureMatrixAttr", "igVisualAttribute", false},
    {"igTextureMatrixStateAttr", "igVisualAttribute", false},
    {"igTextureStateAttr", "igVisualAttribute", false},
    {"igTextureWrapAttr", "igVisualAttribute", false},
    {"igTimeAttr", "igVisualAttribute", false},
    {"igVertexBlendMatrixAttrList", "igObjectList", false},
    {"igVertexBlendMatrixAttr", "igVisualAttribute", false},
    {"igVertexBlendMatrixListAttr", "igVisualAttribute", false},
    {"igVertexBlendStateAttr", "igVisualAttribute", false},
    {"igVertexPipelineModeAttr", "igVisualAttribute", false},
    {"igVertexShaderBindAttr", "igVisualAttribute", false},
    {"igVertexShaderInfo", "igInfo", false},
    {"igViewMatrixHintAttr", "igVisualAttribute", false},
    {"igViewportAttr", "igVisualAttribute", false},
    {"igVisualAttributeList", "igObjectList", false},
    {"igVisualContextAttrDefaultManager", "igAttrDefaultManager", false},
    // The list registers its element along with it.
    {"igVolumeListAttrList", "igObjectList", false},
    {"igVolumeListAttr", "igVisualAttribute", false},
};

// Reads the core's class list from front to back and copies each name into its own string, so a
// snapshot taken earlier stays as it was when more classes register later and the two can be
// compared.
std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  Core::__internalObjectList* list = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) names.push_back(static_cast<Core::igMetaObject*>(list->get(i))->getName());
  return names;
}

// Returns the position of the first match, so a name registered twice is found at its earlier
// place; the duplicate itself shows only in the separate count by name.
int indexOf(const std::vector<std::string>& names, const char* name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // Lies below every real position, so a missing name on the greater side of an order check makes
  // that check fail.
  return -1;
}

// Takes a snapshot after each of two registration calls and compares them, then walks the table
// once against the first snapshot for count, parent, abstract flag and order.
TEST(igAttrsLibraryTest, RegisteringTwiceRegistersEachClassOnceInCatalogueOrder) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  const std::vector<std::string> once = registeredNames();
  Attrs::igRegisterAttrsClasses();
  // Vector equality covers length, order and content, so a class added, repeated or moved by the
  // second call would fail here.
  EXPECT_EQ(registeredNames(), once) << "the second call registers nothing";

  std::map<std::string, int> seen;
  // Counts by name, because a lookup by name returns a single class and cannot reveal a second one
  // registered under the same name.
  for (const std::string& name : once) ++seen[name];
  // Starts one below the first valid position, so the first row passes even when its class sits at
  // position 0.
  int previous = -1;
  for (const CatalogueRow& row : kCatalogue) {
    SCOPED_TRACE(row.name);
    Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(row.name);
    // Must be an ASSERT: it leaves the test on failure, before the lines below read through the
    // pointer. The parent check that follows guards its own use in the same way.
    ASSERT_NE(meta, nullptr);
    // A name absent from the snapshot is inserted with 0 by the map and fails as 0 against 1; a
    // class registered twice fails as 2 against 1.
    EXPECT_EQ(seen[row.name], 1);
    ASSERT_NE(meta->_parent, nullptr);
    EXPECT_STREQ(meta->_parent->getName(), row.parent);
    EXPECT_EQ(meta->_abstractState, row.abstract);
    const int index = indexOf(once, row.name);
    // Only asks for a later position, not the next one, so unlisted classes may lie between two
    // rows.
    EXPECT_GT(index, previous);
    // Moves on even after a failed check, so one misplaced class does not fail all the rows after
    // it: positions 10, 30, 20, 40 fail at 20 only, because 40 is then compared with 20.
    previous = index;
  }
}

// Collects the type index of each concrete attribute class in the table and expects exactly the
// numbers 0 to 104, without fixing which class holds which number.
TEST(igAttrsLibraryTest, TheConcreteAttributeClassesHoldTheTypeIndicesFromZeroWithoutGaps) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  // Pins the table's length, so that a row added or dropped has to be matched by a deliberate
  // change here.
  EXPECT_EQ(std::size(kCatalogue), 146u);
  std::vector<int> indices;
  for (const CatalogueRow& row : kCatalogue) {
    Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(row.name);
    ASSERT_NE(meta, nullptr) << row.name;
    // Of the 146 rows, 4 are abstract attribute classes and 37 do not derive from igAttr, such as
    // lists, pools and shader constants, which leaves 105. The test is against igAttr rather than
    // igVisualAttribute, so igDisplayListAttr, a direct child of igAttr, is counted too.
    if (!row.abstract && meta->isOfType(Attrs::igAttr::getClassMeta())) indices.push_back(meta->_id);
  }
  // The indices arrive in table order, which need not be numeric order, so they are sorted before
  // the comparison.
  std::sort(indices.begin(), indices.end());
  std::vector<int> expected(105);
  for (int i = 0; i < 105; ++i) expected[static_cast<std::size_t>(i)] = i;
  // One comparison catches a wrong count, a gap and a shared index: if two classes held 7 and none
  // held 8, the sorted run would read 7, 7, 9 where 7, 8, 9 is expected.
  EXPECT_EQ(indices, expected);
}

// Covers igVisualContext, which has no row in the table, by checking its place relative to
// igVisualContextAttrDefaultManager.
TEST(igAttrsLibraryTest, TheContextDefaultManagerRegistersTheContextWithIt) {
  Math::testing::igStartMathTestCore();
  // Needs a core in which the attribute classes are not registered yet, so registrations made by
  // the other tests must not carry over. It also shows that starting the core does not bring the
  // context in, so the registration call below must be what adds it.
  ASSERT_EQ(Core::igMetaObject::findMetaObject("igVisualContext"), nullptr);
  // Called straight after the core start, without the igRegisterGfxLibraries call that the other
  // two tests make first.
  Attrs::igRegisterAttrsClasses();
  const std::vector<std::string> names = registeredNames();
  // Strictly greater, so the check also fails when the context was not registered at all and its
  // position is -1.
  EXPECT_GT(indexOf(names, "igVisualContext"), indexOf(names, "igVisualContextAttrDefaultManager"));
  // The graphics library's early group comes before every attribute class.
  EXPECT_LT(indexOf(names, "igUserUCodeExt"), indexOf(names, "igAttr"));
}

}  // namespace
