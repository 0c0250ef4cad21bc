/*
 * Checks the state of shader nodes: the defaults and owned objects of new ones, what their setters
 * change, what releasing resources clears and what a scene file keeps. The first tests are driven
 * by tables of class and field names, so a new field needs only a row. The later ones build one
 * shader each, put values other than the expected ones into its fields, call one method and
 * compare. Many also check reference counts, which show whether a shader took or gave up its hold
 * on an object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igBumpMapShader.h"
#include "engine/sg/igCartoonShader.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igPSPEnvironmentMapShader.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::testing {
namespace {

const FieldCase kDefaults[] = {
    {"igMultiTextureShader", "_numTextureStages", "0"},
    {"igMultiTextureShader", "_isOptimized", "false"},
    {"igPSPEnvironmentMapShader", "_reflectionAmount", "1.000000"},
    {"igPSPEnvironmentMapShader", "_diffuseTextureCoordIndex", "0"},
    {"igPSPEnvironmentMapShader", "_configured", "false"},
    {"igPSPEnvironmentMapShader", "_reflectionScale", "255"},
    {"igProjectiveShadowShader", "_lightPos", "0.000000,4.000000,0.000000"},
    {"igProjectiveShadowShader", "_lightDir", "0.000000,-1.000000,0.000000"},
    {"igProjectiveShadowShader", "_cutoff", "30.000000"},
    {"igProjectiveShadowShader", "_shadowFactor", "0.300000"},
    {"igProjectiveShadowShader", "_shadowTexW", "128"},
    {"igProjectiveShadowShader", "_shadowTexH", "128"},
    {"igProjectiveShadowShader", "_shadowLightness", "0.500000"},
    {"igProjectiveShadowShader", "_inited", "0"},
    {"igProjectiveShadowShader", "_blurState", "true"},
    {"igProjectiveShadowShader", "_zNear", "0.100000"},
    {"igProjectiveShadowShader", "_zFar", "1000.000000"},
    {"igProjectiveShadowShader", "_upVector", "1.000000,0.000000,0.000000"},
    {"igProjectiveShadowShader", "_drawReceiver", "true"},
    {"igProjectiveShadowShader", "_updateShadowMap", "true"},
    {"igProjectiveShadowShader", "_useOrthographic", "false"},
    {"igProjectiveShadowShader", "_top", "5.000000"},
    {"igProjectiveShadowShader", "_bottom", "-5.000000"},
    {"igProjectiveShadowShader", "_right", "5.000000"},
    {"igProjectiveShadowShader", "_left", "-5.000000"},
    {"igProjectiveShadowShader", "_releaseRenderDestinationAfterDraw", "false"},
    {"igProjectiveShadowShader", "_useShadowFactor", "true"},
    {"igPlanarShadowShader", "_shadowPlane", "0.000000,1.000000,0.000000,0.000000"},
    {"igPlanarShadowShader", "_shadowColor", "0.000000,0.000000,0.000000,1.000000"},
    {"igPlanarShadowShader", "_shadowUseBlend", "false"},
    {"igBumpMapShader", "_bumpTexCoordIndex", "-1"},
    {"igBumpMapShader", "_reservedTexCoordIndex", "-1"},
    {"igBumpMapShader", "_lightMask", "255"},
    {"igBumpMapShader", "_strength", "1.000000"},
    {"igBumpMapShader", "_ambient", "16"},
    {"igBumpMapShader", "_diffuse", "0.200000"},
    {"igBumpMapShader", "_diffuseMaterial", "1.000000,1.000000,1.000000"},
    {"igCartoonShader", "_oTexCoordIndex", "0"},
    {"igCartoonShader", "_lightPosition", "0.000000,0.000000,0.000000,1.000000"},
    {"igDOFShader", "_bEnabled", "false"},
    {"igDOFShader", "_fBlurriness", "2.000000"},
    {"igDOFShader", "_fFocusRange", "100.000000"},
    {"igDOFShader", "_fHFOV", "-1.000000"},
    {"igDOFShader", "_fVFOV", "-1.000000"},
    {"igDOFShader", "_fNearClip", "-1.000000"},
    {"igDOFShader", "_fFarClip", "-1.000000"},
    {"igDOFShader", "_fAspectRatio", "-1.000000"},
    {"igDOFShader", "_bChanged", "true"},
    {"igDOFShader", "_fSmallHFOV", "-1.000000"},
    {"igDOFShader", "_fSmallVFOV", "-1.000000"},
};

TEST(igShaderNodesTest, NewShaderNodesHoldTheirDefaults) {
  startSgCore();
  expectNewObjectsHold(kDefaults);
}

// The third column is the class of the object a new shader must already hold, or nullptr where the
// field has to start out null. The null rows matter as much as the others: _savedBounds, for one,
// is filled later and cleared again by releaseResources.
const MadeCase kMade[] = {
    {"igMultiTextureShader", "_platformAttrLists", "igAttrListList"},
    {"igPSPEnvironmentMapShader", "_attrPushLists", "igAttrListList"},
    {"igPSPEnvironmentMapShader", "_envMapTextureBind", nullptr},
    {"igProjectiveShadowShader", "_shadowCasters", "igNodeList"},
    {"igProjectiveShadowShader", "_shadowReceivers", nullptr},
    {"igProjectiveShadowShader", "_quadsGeom", "igGeometry"},
    {"igProjectiveShadowShader", "_shadowCopyBackImage", "igPSPImage"},
    {"igProjectiveShadowShader", "_unused", nullptr},
    {"igProjectiveShadowShader", "_unloadBlurTexRD", "igTextureUnloadAttr"},
    {"igPlanarShadowShader", "_lights", "igLightList"},
    {"igPlanarShadowShader", "_geoms", "igGeometryList"},
    {"igPlanarShadowShader", "_savedBounds", nullptr},
    {"igPlanarShadowShader", "_stencilState", "igStencilStateAttr"},
    {"igBumpMapShader", "_lightPositions", "igVec3fList"},
    {"igBumpMapShader", "_geomHasTexture", "igBitMask"},
    {"igBumpMapShader", "_ts", nullptr},
    {"igCartoonShader", "_savedTraversalFunctions", "igTraversalFunctionList"},
    {"igCartoonShader", "_geometryMetaObjects", "igMetaObjectList"},
    {"igDOFShader", "_pTmpAttrList", "igNonRefCountedAttrList"},
};

TEST(igShaderNodesTest, TheirObjectsAreMadeWithThem) {
  startSgCore();
  expectMadeWithTheirOwners(kMade);
}

TEST(igShaderNodesTest, MatricesWithoutADefaultStartAsZero) {
  startSgCore();
  // The raw bytes are compared, so each element must be exactly positive zero; a negative zero or
  // an uninitialised element would fail.
  const char zero[sizeof(Math::igMatrix44f)] = {};
  auto* bump = createByName<igBumpMapShader>("igBumpMapShader");
  auto* cartoon = createByName<igCartoonShader>("igCartoonShader");
  EXPECT_EQ(std::memcmp(&bump->_m, zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&cartoon->_m, zero, sizeof zero), 0);
  bump->release();
  cartoon->release();
}

TEST(igEnvironmentMapShader2Test, CreatingTheShaderYieldsTheConsoleShader) {
  startSgCore();
  // The result is kept as a plain igObject, and its meta tells which class was really made. Asking
  // for igEnvironmentMapShader2 gives an igPSPEnvironmentMapShader, and the tests below that
  // create by the general name get that class too.
  Core::igObject* shader = createByName("igEnvironmentMapShader2");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->getMeta(), igPSPEnvironmentMapShader::getClassMeta());
  shader->release();
}

using Setter = std::function<void(igEnvironmentMapShader2*)>;

struct SetterCase {
  const char* name;
  Setter set;
};

TEST(igEnvironmentMapShader2Test, EverySetterMakesTheNextDrawConfigureAgain) {
  startSgCore();
  // Three of the setters are given null and must still clear the flag, since taking a texture away
  // changes the set-up as much as adding one does.
  const SetterCase cases[] = {
      {"env map texture", [](igEnvironmentMapShader2* s) { s->setEnvMapTexture(nullptr); }},
      {"diffuse bind", [](igEnvironmentMapShader2* s) { s->setDiffuseTextureBind(nullptr); }},
      {"diffuse coord index", [](igEnvironmentMapShader2* s) { s->setDiffuseTextureCoordIndex(1); }},
      {"gloss map texture", [](igEnvironmentMapShader2* s) { s->setGlossMapTexture(nullptr); }},
      {"gloss coord index", [](igEnvironmentMapShader2* s) { s->setGlossTextureCoordIndex(1); }},
      {"reflection amount", [](igEnvironmentMapShader2* s) { s->setReflectionAmount(0.25f); }},
      {"transparent", [](igEnvironmentMapShader2* s) { s->setIsTransparent(true); }},
  };
  auto* shader = createByName<igEnvironmentMapShader2>("igEnvironmentMapShader2");
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is raised again before each setter. Otherwise it would stay false after the first
    // one, and a setter that forgot to clear it would pass unnoticed.
    shader->_configured = true;
    c.set(shader);
    EXPECT_FALSE(shader->_configured);
  }
  EXPECT_FLOAT_EQ(shader->_reflectionAmount, 0.25f);
  Attrs::igTextureCubeAttr* cube = Attrs::igTextureCubeAttr::instantiateFromPool(nullptr);
  shader->setEnvMapTexture(cube);
  EXPECT_EQ(shader->_envMapTexture, cube);
  // One reference is the test's, the other the shader's. After the release below the shader alone
  // keeps the cube alive.
  EXPECT_EQ(cube->getRefCount(), 2);
  cube->release();
  shader->release();
}

// The file names the general class, and reading that name makes the console class again, as
// creation by name does. Fields of the general shader come back with their values, while those of
// the console class come back as in a new object.
TEST(igEnvironmentMapShader2Test, TheConsoleShaderIsWrittenAsTheShaderAndReadBackAsItself) {
  startSgCore();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    auto* shader = createByName<igPSPEnvironmentMapShader>("igPSPEnvironmentMapShader");
    shader->_reflectionAmount = 0.5f;
    shader->_diffuseTextureCoordIndex = 2;
    shader->_isTransparent = true;
    // The value 7 differs from the default of 255, so finding 255 after the trip proves that the
    // field was left out of the file.
    shader->_reflectionScale = 7;
    int written = 0;
    // The bytes are searched as text for the class names. Neither name contains the other, so the
    // two searches below can't satisfy each other by accident.
    const std::string bytes = Core::igbgen::writeObjectBytes(shader, "object", swap, &written);
    EXPECT_GT(written, 0);
    EXPECT_NE(bytes.find("igEnvironmentMapShader2"), std::string::npos);
    EXPECT_EQ(bytes.find("igPSPEnvironmentMapShader"), std::string::npos);
    {
      igSgRoundTrip trip(shader, swap);
      auto* back = trip.get<igPSPEnvironmentMapShader>();
      ASSERT_NE(back, nullptr);
      EXPECT_FLOAT_EQ(back->_reflectionAmount, 0.5f);
      EXPECT_EQ(back->_diffuseTextureCoordIndex, 2);
      EXPECT_TRUE(back->_isTransparent);
      EXPECT_EQ(back->_reflectionScale, 255) << "run-time fields are not written";
      // The push lists are a run-time field as well; they exist here because the read object made
      // its own.
      EXPECT_NE(back->_attrPushLists, nullptr);
    }
    shader->release();
  }
}

TEST(igMultiTextureShaderTest, ReadingAndReleasingLeaveOneUnoptimisedStage) {
  startSgCore();
  igMultiTextureShader* shader = igMultiTextureShader::instantiateFromPool(nullptr);
  EXPECT_TRUE(shader->isSpecialGroup());
  // Each value differs from what userPostRead must leave behind. The stage count ends at 1, not at
  // the 0 a new shader starts with, so the reset is not a return to the defaults.
  shader->_numTextureStages = 4;
  shader->_numTotalPasses = 3;
  shader->_isOptimized = true;
  shader->userPostRead();
  EXPECT_EQ(shader->_numTextureStages, 1);
  EXPECT_EQ(shader->_numTotalPasses, 0);
  EXPECT_FALSE(shader->_isOptimized);

  // The fields are filled again because userPostRead has just reset them; without this,
  // releaseResources could do nothing and still pass.
  shader->_numTextureStages = 4;
  shader->_numTotalPasses = 3;
  shader->_isOptimized = true;
  Attrs::igAttrList* platform = Attrs::igAttrList::instantiateFromPool(nullptr);
  shader->_platformAttrLists->append(platform);
  shader->releaseResources();
  EXPECT_EQ(shader->_numTextureStages, 1);
  EXPECT_EQ(shader->_numTotalPasses, 0);
  EXPECT_FALSE(shader->_isOptimized);
  EXPECT_EQ(shader->_platformAttrLists->getCount(), 0);
  // Emptying the list drops its reference and leaves the one the test got at creation, so the
  // attribute list is still valid for the release below.
  EXPECT_EQ(platform->getRefCount(), 1);
  platform->release();
  shader->release();
}

TEST(igPlanarShadowShaderTest, ReleasingResourcesEmptiesTheRunTimeLists) {
  startSgCore();
  igPlanarShadowShader* shader = igPlanarShadowShader::instantiateFromPool(nullptr);
  igGeometry* geometry = igGeometry::instantiateFromPool(nullptr);
  shader->_geoms->append(geometry);
  // Null entries are enough for the two matrix lists, because only their counts are compared. The
  // geometry is a real object so that its reference count can show that the list let go of it.
  shader->_mats->append(nullptr);
  shader->_blendmats->append(nullptr);
  // The field takes over the creation reference, so the test has nothing of its own to release for
  // the volume.
  shader->_savedBounds = Math::igVolume::instantiateFromPool(nullptr);
  shader->releaseResources();
  EXPECT_EQ(shader->_geoms->getCount(), 0);
  EXPECT_EQ(shader->_mats->getCount(), 0);
  EXPECT_EQ(shader->_blendmats->getCount(), 0);
  EXPECT_EQ(shader->_savedBounds, nullptr);
  EXPECT_EQ(geometry->getRefCount(), 1);
  geometry->release();
  shader->release();
}

// The shader reaches the image through the binding: from the bind to its texture, and from there
// to image 0. It keeps the binding and the image in separate fields, and the two can get out of
// step when a null binding is set.
TEST(igBumpMapShaderTest, SettingTheBumpTextureKeepsItsFirstImage) {
  startSgCore();
  igBumpMapShader* shader = igBumpMapShader::instantiateFromPool(nullptr);
  Attrs::igTextureBindAttr* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  Attrs::igTextureAttr* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  Gfx::igImage* image = Gfx::igImage::instantiateFromPool(nullptr);
  texture->setImage(image, 0);
  // A plain assignment to the field takes no reference, so the bind's share is added by hand on
  // the next line. Without it, the bind and the test would both release the same single reference.
  bind->_texture = texture;
  texture->addRef();

  shader->setBumpTex(bind);
  EXPECT_EQ(shader->_bumpTex, bind);
  EXPECT_EQ(shader->_bumpTexImage, image);
  // After this call _bumpTexImage still points to the image although no texture is bound, so a
  // non-null image does not mean that _bumpTex is set.
  shader->setBumpTex(nullptr);
  EXPECT_EQ(shader->_bumpTex, nullptr);
  EXPECT_EQ(shader->_bumpTexImage, image) << "a null binding leaves the image";

  shader->setBumpTexCoordIndex(2);
  shader->setReservedTexCoordIndex(3);
  shader->setInvBumpTex(bind);
  EXPECT_EQ(shader->_bumpTexCoordIndex, 2);
  EXPECT_EQ(shader->_reservedTexCoordIndex, 3);
  EXPECT_EQ(shader->_invBumpTex, bind);
  // The shader goes first, while the test still holds its own references to the image, texture and
  // bind.
  shader->release();
  image->release();
  texture->release();
  bind->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
