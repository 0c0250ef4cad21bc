// The console's environment-mapped group: its pass sets, its reflection
// scale and the sphere image made from a cube texture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igPSPEnvironmentMapShader.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igSphereImage.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace Gap::Sg::testing {

// A target with the given number of texture stages.
class EnvMapTestStages : public Gfx::igCapabilityManager {
  IG_DECLARE_META(EnvMapTestStages)

 public:
  // The stage count comes from a public field so that a test can change it between two calls of
  // configure. Any other capability is answered with 1.
  int getCapability(int capability) override {
    return capability == Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES ? stages : 1;
  }
  int stages = 1;
};
IG_DEFINE_META(EnvMapTestStages, Gfx::igCapabilityManager)

// A leaf that records the texture state and package it is drawn in.
class EnvMapProbe : public igNode {
  // The probe has no behaviour of its own. Its drawing comes from drawEnvMapProbe, which the
  // drawing test's fixture takes as a template argument together with this class.
  IG_DECLARE_META(EnvMapProbe)
};
IG_DEFINE_META(EnvMapProbe, igNode)

namespace {

using Attrs::igAttr;

// One record per drawing of a probe. The attribute pointer is borrowed, with no reference taken,
// so it may be used only while the shader still holds the passes that pushed it.
struct EnvMapVisit {
  igAttr* textureState;
  bool inTransparentPackage;
};
// Global because drawEnvMapProbe is a plain function with no object to write to. A test has to
// clear it before each traversal that it wants to count.
std::vector<EnvMapVisit> envMapVisits;

int drawEnvMapProbe(igTraversal* traversal, igNode*) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  // The transparency flag counts only while a package is open, so the package pointer is tested
  // along with it.
  envMapVisits.push_back({pass->_attrStack->getPushed(Attrs::igTextureStateAttr::getClassMeta()),
                          pass->_sorter->_compoundPackage && pass->_sorter->_isCompoundPackageTransparent});
  return 0;
}

// `pixel` must hold exactly one pixel of `format`, 4 bytes for RGBA_8888 and 3 for RGB_888,
// because no length is passed with the data. The caller owns the result: it either releases it
// after setImage or leaves the reference to a cube's face field.
Gfx::igImage* solidImage(Gfx::IG_GFX_TEXTURE_FORMAT format, unsigned width, unsigned height,
                         const std::vector<unsigned char>& pixel) {
  auto* image = createByName<Gfx::igImage>("igImage");
  std::vector<unsigned char> data;
  for (unsigned i = 0; i < width * height; ++i) data.insert(data.end(), pixel.begin(), pixel.end());
  EXPECT_TRUE(image->setImageFromMemory(data.data(), format, width, height));
  return image;
}

// A cube texture whose six faces are solid RGBA w x h images, face k of
// colour (k * 40, 255 - k * 40, k, 255); `odd` (when 0 to 5) is RGB_888
// instead.
Attrs::igTextureCubeAttr* cubeOfSolidFaces(unsigned width, unsigned height, int odd = -1) {
  auto* cube = createByName<Attrs::igTextureCubeAttr>("igTextureCubeAttr");
  // Red alone tells the faces apart, from 0 for face 0 to 200 for face 5, which is why later
  // checks often read just one byte. The default `odd` of -1 matches no face, so the six are RGBA.
  for (int k = 0; k < 6; ++k) {
    const auto c = static_cast<unsigned char>(k * 40);
    cube->_cubeImage[k] =
        k == odd ? solidImage(Gfx::IG_GFX_TEXTURE_FORMAT_RGB_888_24, width, height, {c, 1, 2})
                 : solidImage(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, width, height,
                              {c, static_cast<unsigned char>(255 - c), static_cast<unsigned char>(k), 255});
  }
  return cube;
}

class igEnvironmentMapShadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    // The name in the class registry differs from the C++ class name, so a search for one does not
    // find the other.
    shader = createByName<igPSPEnvironmentMapShader>("igEnvironmentMapShader2");
    ASSERT_NE(shader, nullptr);
    // The class belongs to this test, so it is registered before it is asked for by name.
    EnvMapTestStages::registerClass();
    stages = createByName<EnvMapTestStages>("EnvMapTestStages");
  }
  void TearDown() override {
    shader->release();
    stages->release();
  }

  // The name of an attribute in a pass list: the shader's own by field,
  // the shared ones (the diffuse blend state is one) by class and state (a
  // "1" suffix: unit 1).
  std::string nameOf(igAttr* attr) const {
    const std::pair<igAttr*, const char*> own[] = {
        {shader->_envMapCoordSource, "env-coord"}, {shader->_envMapTextureBind, "env-bind"},
        {shader->_envMapTextureFunc, "env-func"},  {shader->_diffuseTextureBind, "d-bind"},
        {shader->_diffuseTextureFunc, "d-func"},   {shader->_diffuseCoordSource, "d-coord"},
        {shader->_glossMapCoordSource, "g-coord"}, {shader->_glossMapTextureBind, "g-bind"},
        {shader->_glossMapTextureFunc, "g-func"},  {shader->_scaleTextureBind, "scale-bind"},
        {shader->_scaleTextureFunc, "scale-func"}, {shader->_envMapBlendFunc, "blendfn"}};
    // The shader's own fields are compared by address before the class tests. The order matters:
    // an own attribute of a class without a test below, such as a texture bind, would otherwise
    // end up as "?".
    for (const auto& [field, name] : own)
      if (field == attr) return name;
    if (attr->isOfType(Attrs::igTextureStateAttr::getClassMeta())) {
      auto* state = static_cast<Attrs::igTextureStateAttr*>(attr);
      return std::string(state->_enabled ? "tex-on" : "tex-off") + (attr->_cachedUnitID == 1 ? "1" : "");
    }
    if (attr->isOfType(Attrs::igBlendStateAttr::getClassMeta()))
      return static_cast<Attrs::igBlendStateAttr*>(attr)->_enabled ? "blend-on" : "blend-off";
    // Only the disabled state has a name here and for lighting. An enabled one falls through to
    // "?" and so fails the comparison with the table.
    if (attr->isOfType(Attrs::igAlphaStateAttr::getClassMeta()) &&
        !static_cast<Attrs::igAlphaStateAttr*>(attr)->_enabled)
      return "alpha-off";
    if (attr->isOfType(Attrs::igLightingStateAttr::getClassMeta()) &&
        !static_cast<Attrs::igLightingStateAttr*>(attr)->_enabled)
      return "light-off";
    if (attr->isOfType(Attrs::igColorMaskAttr::getClassMeta())) {
      auto* mask = static_cast<Attrs::igColorMaskAttr*>(attr);
      if (!mask->_red && !mask->_green && !mask->_blue && mask->_alpha) return "mask-a";
    }
    // No expected list contains "?", so an attribute nobody planned for shows up as a mismatch
    // instead of being skipped.
    return "?";
  }
  // Keeps the order of the list, so the table checks the sequence of the attributes as well as
  // their presence. A null list gives the same empty text as an empty one.
  std::string namesOf(Attrs::igAttrList* list) const {
    std::string names;
    for (int i = 0; list && i < list->getCount(); ++i)
      names += (names.empty() ? "" : " ") + nameOf(static_cast<igAttr*>(list->get(i)));
    return names;
  }
  // "push | pop" per pass.
  std::vector<std::string> passes() const {
    // The push and pop lists run in parallel: index i in both belongs to pass i. A pass with two
    // empty lists reads " | ", which means that the children are drawn once with the state they
    // already have.
    std::vector<std::string> out;
    for (int i = 0; i < shader->_attrPushLists->getCount(); ++i)
      out.push_back(namesOf(static_cast<Attrs::igAttrList*>(shader->_attrPushLists->get(i))) + " | " +
                    namesOf(static_cast<Attrs::igAttrList*>(shader->_attrPopLists->get(i))));
    return out;
  }

  igPSPEnvironmentMapShader* shader = nullptr;
  EnvMapTestStages* stages = nullptr;
};

TEST_F(igEnvironmentMapShadersTest, ThePlatformPassSetsFollowTheTableAndFallBackToOneStage) {
  const std::string single = "env-coord tex-on env-bind env-func | env-coord tex-on env-bind env-func";
  // The scale texture sits on unit 0 and the environment map on unit 1, hence the "1" after
  // tex-on. The second stage then weights the reflection by the alpha of the first, which is what
  // MODULATE_ALPHA in the rows below stands for.
  const std::string reflection = "blendfn blend-on light-off scale-bind scale-func tex-on1 env-bind env-func env-coord";
  const std::string gloss =
      "g-coord blendfn blend-on alpha-off light-off g-bind g-func tex-on1 env-bind env-func env-coord";
  // "mask-a" lets this pass write only the alpha of the frame buffer, so the gloss map is stored
  // there without touching the colours. The weighted pass then adds the reflection with
  // DESTINATION_ALPHA as its source factor, so it shines only where the gloss is high.
  const std::string glossAlpha = "env-func blend-off g-coord g-bind mask-a alpha-off";
  const std::string glossAlphaPop = "blend-off g-coord g-bind mask-a alpha-off";
  // The push and pop lists of one pass need not match. tex-on and env-func are pushed in an
  // earlier pass and stay in force until this last one pops them. What has to balance is the whole
  // set of passes: an attribute moved in one list must be moved in its partner too, or the stack
  // is left uneven after drawing.
  const std::string weighted =
      "blend-on blendfn env-coord env-bind | tex-on env-func blend-on blendfn env-coord env-bind";
  // The fields up to stageCount are inputs to the shader, the registry and the target; those from
  // `expected` on are what configure has to produce.
  struct Row {
    const char* set;
    bool diffuse, transparent, glossMap, threePass;
    float amount;
    int stageCount;
    std::vector<std::string> expected;
    // In this table the package is wanted exactly where a set has more than one pass, so that the
    // passes over the same children are kept together.
    bool package;
    Gfx::TEXTURE_FUNCTION_PSP envMode;
    // 0 where the environment map is the only texture of its pass, 1 where a scale or gloss
    // texture takes unit 0. The texture bind and the coordinate source must agree on it.
    int envUnit;
    Gfx::IG_GFX_BLENDING_FUNCTION blendSource;
  };
  // The choice depends on several inputs at once. An amount of 0.5 gives the scaled set only with
  // two stages, and a gloss map without the three-pass setting needs two as well; on one stage
  // both end in the single pass. The three-pass gloss set manages with one stage because it
  // spreads the textures over passes.
  const Row rows[] = {
      {"single-stage opaque",
       false,
       false,
       false,
       false,
       1.0f,
       2,
       {single},
       false,
       Gfx::IG_MULTITEXTURE_FUNCTION_ADD,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"single-stage transparent",
       false,
       true,
       false,
       false,
       1.0f,
       2,
       {"tex-off | tex-off",
        "blendfn blend-on light-off env-coord tex-on env-bind env-func | "
        "blendfn blend-on light-off env-coord tex-on env-bind env-func"},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"single-stage diffuse",
       true,
       false,
       false,
       false,
       1.0f,
       2,
       {"tex-on d-bind d-func blend-off d-coord | d-bind d-func blend-off d-coord",
        "blendfn blend-on env-bind env-func env-coord | tex-on blendfn blend-on env-bind env-func env-coord"},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"scaled diffuse",
       true,
       false,
       false,
       false,
       0.5f,
       2,
       {"tex-on d-coord d-bind d-func blend-off | d-bind d-func blend-off",
        reflection + " | tex-on d-coord " + reflection},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA,
       1,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"scaled",
       false,
       false,
       false,
       false,
       0.5f,
       2,
       {" | ", "tex-on " + reflection + " | tex-on " + reflection},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA,
       1,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"scaled on one stage: single-stage",
       false,
       false,
       false,
       false,
       0.5f,
       1,
       {single},
       false,
       Gfx::IG_MULTITEXTURE_FUNCTION_ADD,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"two-stage gloss diffuse",
       true,
       false,
       true,
       false,
       1.0f,
       2,
       {"tex-on d-coord d-bind d-func blend-off | d-coord d-bind d-func blend-off", gloss + " | tex-on " + gloss},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA,
       1,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"two-stage gloss",
       false,
       false,
       true,
       false,
       1.0f,
       2,
       {" | ", "tex-on " + gloss + " | tex-on " + gloss},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA,
       1,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"gloss on one stage: single-stage",
       false,
       false,
       true,
       false,
       1.0f,
       1,
       {single},
       false,
       Gfx::IG_MULTITEXTURE_FUNCTION_ADD,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_ONE},
      {"three-pass gloss diffuse",
       true,
       false,
       true,
       true,
       1.0f,
       1,
       {"tex-on d-bind d-func blend-off d-coord | d-bind d-func blend-off d-coord", glossAlpha + " | " + glossAlphaPop,
        weighted},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_DESTINATION_ALPHA},
      {"three-pass gloss",
       false,
       false,
       true,
       true,
       1.0f,
       2,
       {" | ", "tex-on " + glossAlpha + " | " + glossAlphaPop, weighted},
       true,
       Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE,
       0,
       Gfx::IG_GFX_BLENDING_FUNCTION_DESTINATION_ALPHA},
  };
  // Faces are not needed: the texture has its main image already.
  auto* cube = createByName<Attrs::igTextureCubeAttr>("igTextureCubeAttr");
  Gfx::igImage* main = solidImage(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1, {1, 2, 3, 4});
  cube->setImage(main, 0);
  main->release();
  auto* diffuse = createByName<Attrs::igTextureBindAttr>("igTextureBindAttr");
  auto* glossTexture = createByName<Attrs::igTextureAttr>("igTextureAttr");
  // One shader runs through the rows, so each row sets every input again, including null and
  // false. Leaving one out would let the row before decide the result.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    // The setting lives in the registry and not in the shader, so it has to be in place before
    // configure runs.
    igSgRegistry()->setBoolValue(kSgRegistrySection, "use3PassGlossMap", row.threePass);
    stages->stages = row.stageCount;
    shader->setEnvMapTexture(cube);
    shader->setDiffuseTextureBind(row.diffuse ? diffuse : nullptr);
    shader->setGlossMapTexture(row.glossMap ? glossTexture : nullptr);
    shader->setGlossTextureCoordIndex(1);  // its own coordinates, not the diffuse ones
    shader->setIsTransparent(row.transparent);
    shader->setReflectionAmount(row.amount);
    // The setters only store their values or mark the shader as not configured; the pass lists
    // checked below are built here, for the stage count that the target reports.
    shader->configure(stages);
    EXPECT_TRUE(shader->_configured);
    EXPECT_EQ(passes(), row.expected);
    EXPECT_EQ(shader->_useRenderPackage, row.package);
    EXPECT_EQ(shader->_envMapTextureFunc->_mode, row.envMode);
    EXPECT_EQ(shader->_envMapTextureBind->_cachedUnitID, row.envUnit);
    EXPECT_EQ(shader->_envMapCoordSource->_cachedUnitID, row.envUnit);
    EXPECT_EQ(shader->_envMapBlendFunc->_src, row.blendSource);
    EXPECT_EQ(shader->_envMapBlendFunc->_dst, Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
    EXPECT_EQ(shader->_envMapCoordSource->_mode, Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC);
    EXPECT_EQ(cube->_applyType, Attrs::igTextureCubeAttr::SPHERE_MAP);
    // Checked apart from the pass lists, because there the diffuse blend state is named by its
    // class and not as the shader's own field.
    if (row.diffuse) { EXPECT_EQ(nameOf(shader->_diffuseBlendState), "blend-off") << "opaque diffuse pass"; }
  }
  // Sphere-map coordinates when the registry turns reflection vectors off.
  igSgRegistry()->setBoolValue(kSgRegistrySection, "useReflectionVectorTexcoordSource", false);
  // No setter is called in between: configure itself has to read the registry again and make the
  // passes anew.
  shader->configure(stages);
  EXPECT_EQ(shader->_envMapCoordSource->_mode, Gfx::IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP);
  // Without an environment texture: configured, no pass.
  shader->setEnvMapTexture(nullptr);
  shader->configure(stages);
  EXPECT_TRUE(shader->_configured);
  // Zero passes is a valid result and not a failure. The drawing test below shows that the
  // children are then still drawn once.
  EXPECT_EQ(shader->_attrPushLists->getCount(), 0);
  cube->release();
  diffuse->release();
  glossTexture->release();
}

TEST_F(igEnvironmentMapShadersTest, TheReflectionScaleIsTheLowByteOfTheAmountTimes255AndRefreshesInPlace) {
  const struct {
    float amount;
    int scale;
  } rows[] = {{1.0f, 255}, {0.5f, 127}, {1.5f, 127}, {0.0f, 0}};
  // The product is cut down, not rounded: 0.5 * 255 is 127.5 and gives 127. As no scaled passes
  // exist yet, each change also leaves the shader unconfigured.
  for (const auto& row : rows) {
    shader->setReflectionAmount(row.amount);
    EXPECT_EQ(shader->_reflectionScale, row.scale) << row.amount;
    EXPECT_FALSE(shader->_configured);
  }
  auto* cube = cubeOfSolidFaces(4, 4);
  shader->setEnvMapTexture(cube);
  shader->setReflectionAmount(0.5f);
  // Two stages are needed here. With one, the amount of 0.5 would fall back to the single pass,
  // which does not use a scale texture.
  stages->stages = 2;
  shader->configure(stages);
  ASSERT_NE(shader->_scaleTexture, nullptr);
  Gfx::igImage* image = shader->_scaleTexture->getImage(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->_pfmt, Gfx::IG_GFX_TEXTURE_FORMAT_L_8);
  // The format has one byte per pixel, so the first byte is the scale itself.
  EXPECT_EQ(image->_pImage[0], 127);
  // A configured scaled shader keeps its passes and rewrites the byte.
  shader->setReflectionAmount(0.25f);
  // Only the texture's content changes, 0.25 * 255 = 63.75 cut to 63, so the passes stay valid.
  // Clearing the flag here would make each frame of a fading reflection build its passes again.
  EXPECT_TRUE(shader->_configured);
  EXPECT_EQ(shader->_scaleTexture->getImage(0)->_pImage[0], 63);
  cube->release();
}

TEST_F(igEnvironmentMapShadersTest, TheSphereImageTakesEachPixelFromTheFaceItsReflectionMeets) {
  // One-pixel faces: the single pixel looks straight back, onto face 5.
  auto* cube = cubeOfSolidFaces(1, 1);
  ASSERT_TRUE(igBuildSphereImage(cube));
  Gfx::igImage* sphere = cube->getImage(0);
  ASSERT_NE(sphere, nullptr);
  EXPECT_STREQ(sphere->_pNameString.getString(), "SphereImage");
  EXPECT_EQ(sphere->_px, 1u);
  EXPECT_EQ(sphere->_py, 1u);
  // This is the colour of face 5 from the helper: 5 * 40 = 200, 255 - 200 = 55, then 5 and full
  // alpha.
  EXPECT_EQ(std::vector<unsigned char>(sphere->_pImage, sphere->_pImage + 4),
            (std::vector<unsigned char>{200, 55, 5, 255}));
  EXPECT_EQ(cube->_source, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE);
  cube->release();

  // Faces of 2 x 2: every pixel lies on the disc's edge or beyond.
  cube = cubeOfSolidFaces(2, 2);
  ASSERT_TRUE(igBuildSphereImage(cube));
  sphere = cube->getImage(0);
  // The 16 bytes are 2 * 2 pixels of 4 bytes. Pixels that miss the disc are zero in alpha too, so
  // they are transparent and not merely black.
  EXPECT_EQ(std::vector<unsigned char>(sphere->_pImage, sphere->_pImage + 16), std::vector<unsigned char>(16, 0));
  cube->release();

  // Faces one pixel wide or high: that axis takes the middle of the disc.
  for (auto [w, h] : {std::pair{1u, 5u}, std::pair{5u, 1u}}) {
    cube = cubeOfSolidFaces(w, h);
    ASSERT_TRUE(igBuildSphereImage(cube));
    sphere = cube->getImage(0);
    // Either shape is a single line of 5 pixels, so the middle is pixel 2, at byte 8, whether the
    // line runs across or down.
    const unsigned middle = (w == 1 ? h : w) / 2;
    EXPECT_EQ(sphere->_pImage[4 * middle], 200) << "the middle pixel sees face 5";
    cube->release();
  }
}

// Six 32 x 32 faces of their own colours: the picture was looked at once.
TEST_F(igEnvironmentMapShadersTest, TheSphereImageOfSixSolidFacesMatchesItsPicture) {
  auto* cube = createByName<Attrs::igTextureCubeAttr>("igTextureCubeAttr");
  const unsigned char colours[6][3] = {{230, 40, 40},  {40, 200, 60},  {50, 70, 230},
                                       {240, 220, 50}, {220, 60, 220}, {60, 220, 230}};
  for (int k = 0; k < 6; ++k)
    cube->_cubeImage[k] =
        solidImage(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 32, 32, {colours[k][0], colours[k][1], colours[k][2], 255});
  ASSERT_TRUE(igBuildSphereImage(cube));
  const Gfx::igImage* sphere = cube->getImage(0);
  // The size is asserted first, because the loop below reads 32 * 32 pixels straight from the
  // image memory.
  ASSERT_EQ(sphere->_px, 32u);
  std::vector<uint8_t> rgb;
  // Copies three of each four bytes: the stored picture is compared as RGB, so a change in alpha
  // alone would not be noticed here.
  for (int i = 0; i < 32 * 32; ++i) rgb.insert(rgb.end(), sphere->_pImage + 4 * i, sphere->_pImage + 4 * i + 3);
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/engine/sg/fixtures/sphere_image.png").string(),
                                               rgb, 32, 32));
  cube->release();
}

TEST_F(igEnvironmentMapShadersTest, FacesOfAnotherPixelSizeOrMissingFacesMakeNoSphereImage) {
  // Face 3 has 3 bytes per pixel and the others 4. One sampling loop with a single pixel size
  // cannot read both, so the build has to refuse the cube.
  auto* cube = cubeOfSolidFaces(8, 8, 3);
  EXPECT_FALSE(igBuildSphereImage(cube));
  EXPECT_EQ(cube->getImage(0), nullptr);
  // Through the shader too: no main image, the passes are still made.
  shader->setEnvMapTexture(cube);
  shader->configure(stages);
  EXPECT_EQ(cube->getImage(0), nullptr);
  // A failed sphere image does not stop configure. One stage, no diffuse texture and no
  // transparency lead to the single-pass set.
  EXPECT_EQ(shader->_attrPushLists->getCount(), 1);
  cube->release();

  cube = cubeOfSolidFaces(8, 8);
  // The face field holds the only reference to its image, so it is released before the pointer is
  // cleared.
  cube->_cubeImage[2]->release();
  cube->_cubeImage[2] = nullptr;
  EXPECT_FALSE(igBuildSphereImage(cube));
  EXPECT_EQ(cube->getImage(0), nullptr);
  cube->release();
}

// Goes through configure instead of calling igBuildSphereImage directly, because dropping the
// faces depends on a registry setting and takes place only once the sphere image exists.
TEST_F(igEnvironmentMapShadersTest, ASphereImageMadeAtConfigurationDropsTheFacesWhenAsked) {
  for (bool discard : {false, true}) {
    igSgRegistry()->setBoolValue(kSgRegistrySection, "envMapDiscardUnusedImages", discard);
    auto* cube = cubeOfSolidFaces(16, 16);
    shader->_envMapTexture = cube;  // as read from a file: no sphere image yet
    shader->configure(stages);
    ASSERT_NE(cube->getImage(0), nullptr);
    EXPECT_EQ(cube->_cubeImage[0] == nullptr, discard);
    // The middle pixel sees face 5; a corner lies outside the disc.
    const Gfx::igImage* sphere = cube->getImage(0);
    // Row 8, column 8 of a 16 pixel wide image with 4 bytes per pixel: 4 * (8 * 16 + 8) = byte
    // 544.
    EXPECT_EQ(sphere->_pImage[4 * (8 * 16 + 8)], 200);
    EXPECT_EQ(sphere->_pImage[0], 0);
    // The field was written directly and took no reference, so the test still owns the cube's only
    // one. The pointer has to be cleared before the cube is released, or the shader would be left
    // holding a dead texture; configure then drops the passes made for it.
    shader->_envMapTexture = nullptr;
    shader->configure(stages);
    cube->release();
  }
}

// On a face of 4 texels a coordinate of 1 would give 1 * 4 = 4, one past the last, so it has to be
// held at 3. The middle, 0.5, gives 2. Without the limit, a reflection right on the border between
// two faces would read outside the image.
TEST_F(igEnvironmentMapShadersTest, SamplingCoordinatesOfExactlyOneStayOnTheFace) {
  const struct {
    int face;
    float rx, ry, rz;
    int column, row;
  } rows[] = {
      {5, -1.0f, 0.0f, -1.0f, 3, 2},  // u = 1
      {1, -1.0f, -1.0f, 0.0f, 2, 0},  // v = 1, flipped to row 0
      {0, -1.0f, -1.0f, 1.0f, 3, 3},  // u = 1 and v = 1
      {2, 0.0f, -1.0f, -1.0f, 2, 3},  // v = 1
      {4, 0.0f, 0.0f, -1.0f, 2, 2},
  };
  for (const auto& row : rows) {
    // Starting at -1, which is no valid texel, shows an output that was never written.
    int column = -1;
    int r = -1;
    igSphereFaceTexel(row.face, row.rx, row.ry, row.rz, 4, 4, column, r);
    EXPECT_EQ(column, row.column) << "face " << row.face;
    EXPECT_EQ(r, row.row) << "face " << row.face;
  }
}

class igEnvironmentMapPassTest : public igOpenPassTest<EnvMapProbe, &drawEnvMapProbe> {};

TEST_F(igEnvironmentMapPassTest, TheDrawingPassDrawsTheChildrenOncePerPassInTheShadersPackage) {
  auto* shader = keep(createByName<igPSPEnvironmentMapShader>("igEnvironmentMapShader2"));
  // With a single probe as child, the number of visits equals the number of passes drawn.
  withProbes(shader, 1);
  // Without a texture: configured on the first draw, children drawn plainly.
  envMapVisits.clear();
  // Nothing has called configure yet: the traversal has to do it when it meets a shader that is
  // not configured.
  EXPECT_EQ(pass->traverseNode(shader), 0);
  EXPECT_TRUE(shader->_configured);
  ASSERT_EQ(envMapVisits.size(), 1u);
  EXPECT_FALSE(envMapVisits[0].inTransparentPackage);

  auto* cube = keep(cubeOfSolidFaces(4, 4));
  // Taken before the drawing and compared after it, so a state that a pass pushes and never pops
  // shows up as a higher count.
  const int textureStates = pass->_attrStack->getAttrStack(Attrs::igTextureStateAttr::getClassMeta())->getCount();
  shader->setEnvMapTexture(cube);
  shader->setIsTransparent(true);
  // Changing the texture or the transparency only marks the passes as out of date; they are made
  // again by the next traversal.
  EXPECT_FALSE(shader->_configured);
  envMapVisits.clear();
  EXPECT_EQ(pass->traverseNode(shader), 0);
  // An assertion, as the lines below index the first two visits.
  ASSERT_EQ(envMapVisits.size(), 2u) << "the transparent single-stage set has two passes";
  // The first pass draws the transparent surface with texturing off, and the second adds the
  // reflection with it on. Swapping them would change what lies under the blended reflection.
  EXPECT_FALSE(static_cast<Attrs::igTextureStateAttr*>(envMapVisits[0].textureState)->_enabled);
  EXPECT_TRUE(static_cast<Attrs::igTextureStateAttr*>(envMapVisits[1].textureState)->_enabled);
  EXPECT_TRUE(envMapVisits[0].inTransparentPackage);
  EXPECT_EQ(pass->_attrStack->getAttrStack(Attrs::igTextureStateAttr::getClassMeta())->getCount(), textureStates)
      << "every pass popped what it pushed";
  // The package must not stay open after the shader, or whatever is drawn next would be sorted
  // into it.
  EXPECT_EQ(pass->_sorter->_compoundPackage, nullptr) << "closed";
}

}  // namespace
}  // namespace Gap::Sg::testing
