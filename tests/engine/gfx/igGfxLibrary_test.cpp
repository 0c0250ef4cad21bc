/*
 * Checks the graphics library's class registration against a table of 114 rows, each giving a
 * class, its parent, whether it is abstract and what its two proxies answer. Expected values come
 * from that table, actual ones from the Core's shared list of meta objects and from lookups by
 * name. Each test starts the test core first and registers afterwards. That order matters because
 * two tests depend on the registry's state before registration: one records its size, the other
 * requires the early group to be absent. The remaining tests create instances to see the proxies
 * at work and probe a few names after the full start-up.
 */
#include "engine/gfx/igGfxLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;

// One row of the graphics library's catalogue, in registration order.
struct CatalogueRow {
  // Key for findMetaObject and for the name comparisons, so it must match the registered name
  // exactly.
  const char* name;
  // Compared with the name of `_parent`, the direct parent only: igPSPImage lists igMemoryImage
  // here, although igImage is further up.
  const char* parent;
  // Independent of createdAs: igClut is not abstract yet has a proxy, while igImageConverter is
  // abstract and has none.
  bool abstract;
  // Also the class createInstance must yield for this row. On an abstract row, null means that
  // creation yields no object at all.
  const char* createdAs;  // the abstract proxy's class, or null
  // In the rows that set this, the named class has this row's class as its createdAs, so the two
  // proxies mirror each other: igPSPClut is written as igClut, and igClut is created as igPSPClut.
  // It need not be the direct parent, as igPSPImage and igImage show.
  const char* writtenAs;  // the write proxy's class, or null
};

// Rows are looked up by name and no test compares the position of one row with the next; only the
// early group's order is checked, from its own array.
const CatalogueRow kCatalogue[] = {
    {"igPSPAssetTexture", "igAssetTexture", false, nullptr, nullptr},
    {"igPSPBlendEquationExt", "igBlendEquationExt", false, nullptr, nullptr},
    {"igPSPClut", "igClut", false, nullptr, "igClut"},
    {"igPSPDecalExt", "igDecalExt", false, nullptr, nullptr},
    {"igPSPDisableExt", "igDisableExt", false, nullptr, nullptr},
    {"igPSPImage", "igMemoryImage", false, nullptr, "igImage"},
    {"igPSPImageConvert", "igImageConvert", false, nullptr, "igImageConvert"},
    {"igPSPImageUtils", "igObject", false, nullptr, nullptr},
    {"igPSPIndexArray", "igIndexArray", false, nullptr, nullptr},
    {"igPSPMultiTextureExt", "igMultiTextureExt", false, nullptr, nullptr},
    {"igPSPSpriteArray2", "igSpriteArray2", false, nullptr, "igSpriteArray2"},
    {"igPSPTextureManager", "igTextureManager", false, nullptr, nullptr},
    {"igPSPVertexArray1_1", "igVertexArray1_1", false, nullptr, "igVertexArray1_1"},
    {"igPSPVertexStream", "igVertexStream", false, nullptr, nullptr},
    {"igPSPVertexArray2", "igVertexArray2", false, nullptr, "igVertexArray2"},
    {"igPSPVisualContext", "igVisualContext", false, nullptr, "igVisualContext"},
    {"igRenderListMapList", "igDataList", false, nullptr, nullptr},
    {"igRenderListMapMetaField", "igCompoundMetaField", false, nullptr, nullptr},
    {"igDdsLoader", "igImageLoader", false, nullptr, nullptr},
    {"igPngLoader", "igImageLoader", false, nullptr, nullptr},
    {"igPngSaver", "igImageSaver", false, nullptr, nullptr},
    {"igTgaLoader", "igImageLoader", false, nullptr, nullptr},
    {"igTgaSaver", "igImageSaver", false, nullptr, nullptr},
    {"igAssetTexture", "igAsset", true, nullptr, nullptr},
    {"igBlendEquationExt", "igContextExt", true, "igPSPBlendEquationExt", nullptr},
    {"igCapabilityManager", "igObject", true, nullptr, nullptr},
    {"igClut", "igObject", false, "igPSPClut", nullptr},
    {"igDecalExt", "igContextExt", true, "igPSPDecalExt", nullptr},
    {"igDisableExt", "igContextExt", true, "igPSPDisableExt", nullptr},
    {"igExternalImageEntry", "igExternalDirEntry", false, nullptr, nullptr},
    {"igFileCapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igGamecubeCapabilityManager", "igObject", false, nullptr, nullptr},
    {"igGenericCapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igTrackedElementList", "igDataList", false, nullptr, nullptr},
    {"igTrackedElementMetaField", "igCompoundMetaField", false, nullptr, nullptr},
    {"igGfxShaderConstantList", "igObjectList", false, nullptr, nullptr},
    {"igGfxShaderConstant", "igNamedObject", false, nullptr, nullptr},
    {"igGfxStateModifierList", "igDataList", false, nullptr, nullptr},
    {"igGfxShaderDefineList", "igObjectList", false, nullptr, nullptr},
    {"igGfxShaderDefine", "igNamedObject", false, nullptr, nullptr},
    {"igTextureSamplerSourceList", "igObjectList", false, nullptr, nullptr},
    {"igTextureSamplerSource", "igNamedObject", false, nullptr, nullptr},
    {"igImageList", "igObjectList", false, nullptr, nullptr},
    {"igMemoryImage", "igImage", true, nullptr, nullptr},
    {"igImage", "igObject", true, "igPSPImage", nullptr},
    {"igImageConverterTileRgba_5553_16_GAMECUBE", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterTileX_4_PSX2", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterTileX_8_PSX2", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterTileX_4", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterTileX_8", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_128f", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgb_565_16", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_4444_16", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_5551_16", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_Dxn", "igImageConverterRgba_Dxt3", false, nullptr, nullptr},
    {"igImageConverterRgba_Dxt5", "igImageConverterRgba_Dxt3", false, nullptr, nullptr},
    {"igImageConverterRgba_Dxt3", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_Dxt1", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgb_888_24", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterA_8", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterL_8", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterLa_44_8", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterLa_88_16", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterX_4", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterX_8", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterRgba_8888_32", "igImageConverter", false, nullptr, nullptr},
    {"igImageConverterList", "igObjectList", false, nullptr, nullptr},
    {"igImageConverter", "igObject", true, nullptr, nullptr},
    {"igImageConverterHelper", "igObject", false, nullptr, nullptr},
    {"igImageConverterInfo", "igInfo", false, nullptr, nullptr},
    {"igImageInfo", "igInfo", false, nullptr, nullptr},
    {"igImageRefResolver", "igObjectRefResolver", false, nullptr, nullptr},
    {"igImageSaver", "igObject", true, nullptr, nullptr},
    {"igImageLoader", "igObject", true, nullptr, nullptr},
    {"igImageConvert", "igImageUtils", true, "igPSPImageConvert", nullptr},
    {"igImageUtils", "igObject", true, nullptr, nullptr},
    {"igIndexArray", "igObject", true, "igPSPIndexArray", nullptr},
    {"igLineWidthExt", "igContextExt", true, nullptr, nullptr},
    {"igMultiTextureExt", "igContextExt", true, "igPSPMultiTextureExt", nullptr},
    {"igPS3CapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igPSPCapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igPrimLengthArray", "igObject", true, "igPrimLengthArray1_1", nullptr},
    {"igPrimLengthArray1_1", "igPrimLengthArray", false, nullptr, nullptr},
    {"igPsx2CapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igScissorExt", "igContextExt", true, nullptr, nullptr},
    {"igShaderConstantHelper", "igObject", true, nullptr, nullptr},
    {"igVCConstantHandlePool", "igHandlePool", false, nullptr, nullptr},
    {"igSpriteArray2List", "igObjectList", false, nullptr, nullptr},
    {"igSpriteArray2", "igNamedObject", true, "igPSPSpriteArray2", nullptr},
    {"igTextureLoader", "igAssetLoader", true, nullptr, nullptr},
    {"igTextureLoaderImage", "igTextureLoader", true, nullptr, nullptr},
    {"igTextureLoaderPng", "igTextureLoaderImage", false, nullptr, nullptr},
    {"igTextureLoaderTga", "igTextureLoaderImage", false, nullptr, nullptr},
    {"igTextureLoaderTxb", "igTextureLoader", true, nullptr, nullptr},
    {"igTextureManager", "igAssetManager", true, "igPSPTextureManager", nullptr},
    {"igUserUCodeExt", "igContextExt", true, nullptr, nullptr},
    {"igVertexArrayList", "igObjectList", false, nullptr, nullptr},
    {"igVertexArray", "igObject", true, "igPSPVertexArray1_1", nullptr},
    {"igVertexArray1_1", "igVertexArray", true, "igPSPVertexArray1_1", nullptr},
    {"igVertexArray2List", "igObjectList", false, nullptr, nullptr},
    {"igVertexArray2", "igNamedObject", false, "igPSPVertexArray2", nullptr},
    {"igUnsignedCharAlignedList", "igUnsignedCharList", false, nullptr, nullptr},
    {"igUnsignedIntAlignedList", "igUnsignedIntList", false, nullptr, nullptr},
    {"igVertexArray2Helper", "igNamedObject", false, nullptr, nullptr},
    {"igVertexDataList", "igObjectList", false, nullptr, nullptr},
    {"igVertexData", "igNamedObject", false, nullptr, nullptr},
    {"igVertexStream", "igNamedObject", false, "igPSPVertexStream", nullptr},
    {"igVisualContextList", "igNonRefCountedObjectList", false, nullptr, nullptr},
    {"igVisualContext", "igContext", true, "igPSPVisualContext", nullptr},
    {"igMatrix44fPointerList", "igDataList", false, nullptr, nullptr},
    {"igVisualContextCapabilityManager", "igCapabilityManager", false, nullptr, nullptr},
    {"igWiiCapabilityManager", "igObject", false, nullptr, nullptr},
    {"igXboxCapabilityManager", "igObject", false, nullptr, nullptr},
    {"igXenonCapabilityManager", "igCapabilityManager", false, nullptr, nullptr},

};

// Counted at compile time, so adding or dropping a row breaks the build until this number is
// changed with it.
static_assert(std::size(kCatalogue) == 114);

// The order of these names is itself tested: their registry positions must rise from left to
// right. Each name also has a row in kCatalogue, which is how the first test tells the group from
// the other classes.
const char* const kEarlyGroup[] = {"igBlendEquationExt", "igDecalExt",        "igDisableExt", "igExternalImageEntry",
                                   "igLineWidthExt",     "igMultiTextureExt", "igScissorExt", "igUserUCodeExt"};

// The Core's list of meta objects, by name, in registration order.
std::vector<std::string> registeredNames() {
  // The names are copied into strings, so a snapshot taken before a registration call can be
  // compared with one taken after it. An element's index is its position in the registry.
  std::vector<std::string> names;
  Core::__internalObjectList* list = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) names.push_back(static_cast<Core::igMetaObject*>(list->get(i))->getName());
  return names;
}

// Gives the first match, or -1 for a missing name. Since -1 is below every real position, callers
// that only test for "less than" need a separate check that the name was found.
int indexOf(const std::vector<std::string>& names, const char* name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Passes null through so that the result can go straight to EXPECT_STREQ, which treats two nulls
// as equal and a null against a string as a mismatch.
const char* nameOf(Core::igMetaObject* meta) { return meta ? meta->getName() : nullptr; }

TEST(igGfxLibraryTest, RegisteringTwiceRegistersEachClassOnceTheEarlyGroupFirst) {
  Math::testing::igStartMathTestCore();
  // Marks the boundary between classes the test core had already registered and those the call
  // below adds.
  const int before = static_cast<int>(registeredNames().size());
  Gfx::igGfxLibraryRegister();
  const std::vector<std::string> once = registeredNames();
  Gfx::igGfxLibraryRegister();
  // Comparing whole snapshots catches a class added twice and also any change of order.
  EXPECT_EQ(registeredNames(), once) << "the second call registers nothing";

  // A lookup by name returns a single meta object and would hide a duplicate, so the occurrences
  // are counted in the snapshot instead.
  std::map<std::string, int> seen;
  for (const std::string& name : once) ++seen[name];
  for (const CatalogueRow& row : kCatalogue) {
    SCOPED_TRACE(row.name);
    Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(row.name);
    // An ASSERT, because the lines below dereference meta.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(seen[row.name], 1);
    EXPECT_STREQ(nameOf(meta->_parent), row.parent);
    EXPECT_EQ(meta->_abstractState, row.abstract);
    // A class without a proxy and a proxy that answers null both come out as null here. For
    // igTextureManager the expected name is igPSPTextureManager; for igLineWidthExt it is null.
    EXPECT_STREQ(meta->_abstractProxy ? nameOf(meta->_abstractProxy(meta, nullptr)) : nullptr, row.createdAs);
    EXPECT_STREQ(meta->_writeProxy ? nameOf(meta->_writeProxy()) : nullptr, row.writtenAs);
  }
  // The early group, in its order, before every other class the call added.
  int earliestOther = static_cast<int>(once.size());
  // Finds the lowest position among added classes outside the early group, starting from one past
  // the end. Positions below `before` are skipped, which also drops the -1 of a missing name. If
  // `before` were 200 and the group filled 200 to 207, the result would be 208.
  for (const CatalogueRow& row : kCatalogue) {
    bool early = false;
    for (const char* name : kEarlyGroup) early = early || std::strcmp(name, row.name) == 0;
    const int index = indexOf(once, row.name);
    if (!early && index >= before && index < earliestOther) earliestOther = index;
  }
  // Starting at -1 makes the first comparison fail for a missing name, whose index is also -1.
  // After that each index must exceed the one before it, which proves the order within the group.
  int previous = -1;
  for (const char* name : kEarlyGroup) {
    const int index = indexOf(once, name);
    EXPECT_GT(index, previous) << name;
    EXPECT_LT(index, earliestOther) << name;
    previous = index;
  }
}

TEST(igGfxLibraryTest, RegisteringOneClassRegistersTheEarlyGroupBeforeIt) {
  Math::testing::igStartMathTestCore();
  // The test means something only if the group is not registered yet; names left by an earlier
  // registration would stop it here.
  for (const char* name : kEarlyGroup) ASSERT_EQ(Core::igMetaObject::findMetaObject(name), nullptr) << name;
  // Registers one class directly instead of the whole library; the early group must still come in,
  // and ahead of it.
  Gfx::igGenericCapabilityManager::registerClass();
  const std::vector<std::string> names = registeredNames();
  const int manager = indexOf(names, "igGenericCapabilityManager");
  // Without this a missing manager would give -1 and the comparisons below would have no valid
  // bound.
  ASSERT_GE(manager, 0);
  for (const char* name : kEarlyGroup) {
    const int index = indexOf(names, name);
    // Needed beside the next check, since the -1 of a missing name would pass as less than
    // manager.
    EXPECT_GE(index, 0) << name;
    EXPECT_LT(index, manager) << name;
  }
}

TEST(igGfxLibraryTest, AbstractClassesYieldTheirProxyOrNothing) {
  Math::testing::igStartMathTestCore();
  Gfx::igGfxLibraryRegister();
  for (const CatalogueRow& row : kCatalogue) {
    // Skips concrete classes without a proxy. What remains is every abstract row plus concrete
    // ones that are redirected, such as igVertexStream, which must yield igPSPVertexStream.
    if (!row.abstract && !row.createdAs) continue;
    SCOPED_TRACE(row.name);
    Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(row.name);
    ASSERT_NE(meta, nullptr);
    Core::igObject* object = Core::igMetaObject::createInstance(meta);
    // The created object's own class is compared, not the one asked for: igVertexArray must give
    // igPSPVertexArray1_1, and igImageSaver must give no object.
    EXPECT_STREQ(object ? nameOf(object->getMeta()) : nullptr, row.createdAs);
    // The object is null for abstract rows without a proxy, so a plain call to release() would not
    // do here.
    Core::igObject::releaseIfSet(object);
  }
}

// Uses igRegisterGfxLibraries rather than the igGfxLibraryRegister call of the tests above, and
// samples names from the base object class up to the last row of the catalogue.
TEST(igGfxLibraryTest, StartUpRegistersCoreMathAndGraphics) {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  for (const char* name : {"igObject", "igVec3fList", "igSphere", "igPSPVisualContext", "igXenonCapabilityManager"})
    EXPECT_NE(Core::igMetaObject::findMetaObject(name), nullptr) << name;
}

}  // namespace
