// The generator's shader scenes written to a scene file, read back, drawn
// by the drawing pass and shown through the console context (one texture
// stage); each frame is compared with a picture reviewed once by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGraphSetupHelper.h"
#include "engine/sg/igProjectiveTextureProcessor.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/igDiscPassFrame.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscShaderScenes.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

class igDiscShaderScenesGoldenTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext();
    igSgLibraryInit();
  }
  void TearDown() override {
    Core::igObject::releaseIfSet(pass);
    stopContext();
  }

  // The drawing pass over the context, looking at the origin from the
  // scenes' eye, its projection in its list, sorting in walk order.
  void makePass() {
    pass = static_cast<igCommonTraversal*>(
        Core::igMetaObject::createInstance(Core::igMetaObject::findMetaObject("igCommonTraversal")));
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(context);
    pass->_userTimeState = true;
    pass->_displayListInProjection = true;
    igMatrix44f view;
    igMatrix44f::makeLookAt(view, igVec3f(kShaderSceneEye[0], kShaderSceneEye[1], kShaderSceneEye[2]),
                            igVec3f(0, 0.5f, 0), igVec3f(0, 1, 0));
    pass->setViewMatrix(view);
    pass->setPerspective(-1.0f, 60.0f, 480.0f / 272.0f, 0.5f, 100.0f);
    pass->_sorter->_mode = 0;
    pass->setTime(0);
  }

  // The scene set up (as a model is attached to a layer: after the pass's
  // last frame, without a reset), then one frame of it after a clear of
  // colour, depth and stencil (0, the clear colour's alpha).
  std::vector<uint8_t> frame(igSceneInfo* scene) {
    igGraphSetupHelper::setupGraph(pass, scene->_sceneGraph);
    return testing::passFrame(context, pass, scene->_sceneGraph, 0x00403020u);
  }

  igCommonTraversal* pass = nullptr;
};

// What each picture shows: the box reflecting the cube's colours; the box's
// half-black shadow from each of two lights, darker where shadow triangles
// overlap unless the stencil keeps them to one; the blurred shadow of the
// floating box on the floor below it; a bright round spot on the dark floor
// and on the box it reaches; the red box on a sky-blue ground on the screen
// quad.
//
// The light map's processor holds its texture matrix only at run time (an
// ini factory binds it to the pass's attribute), so its scene read back
// draws plainly: that picture is of the built scene, and the read one must
// keep the map and the pass that throws it.
TEST_F(igDiscShaderScenesGoldenTest, EachSceneMatchesItsPicture) {
  ASSERT_EQ(configureResult, 0);
  const struct {
    const char* picture;
    ShaderSceneKind kind;
    ShaderSceneOptions options;
    bool drawnFromFile;
  } kScenes[] = {
      {"shader_environment_map.png", ShaderSceneKind::kEnvironmentMap, {}, true},
      {"shader_planar_shadows.png", ShaderSceneKind::kPlanarShadows, {false, 2, false}, true},
      {"shader_planar_shadows_stencil.png", ShaderSceneKind::kPlanarShadows, {false, 2, true}, true},
      {"shader_projective_shadow.png", ShaderSceneKind::kProjectiveShadow, {}, true},
      {"shader_light_map.png", ShaderSceneKind::kLightMap, {}, false},
      {"shader_render_to_texture.png", ShaderSceneKind::kRenderToTexture, {}, true},
  };
  makePass();
  for (const auto& scene : kScenes) {
    SCOPED_TRACE(scene.picture);
    igSceneInfo* built = buildShaderScene(scene.kind, scene.options);
    int written = 0;
    const std::string bytes = writeInfoBytes(built, &written);
    ASSERT_GT(written, 0);
    const std::string file = std::string(scene.picture) + ".igb";
    igSceneInfo* read = testing::loadScene(file.c_str(), bytes);
    ASSERT_NE(read, nullptr);
    auto* shader = igNode::findNamedNode(read->_sceneGraph, kShaderNodeName, igNode::getClassMeta());
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(
        shader->getMeta()->getName(),
        igNode::findNamedNode(built->_sceneGraph, kShaderNodeName, igNode::getClassMeta())->getMeta()->getName());
    if (!scene.drawnFromFile) {
      auto* simple = static_cast<igSimpleShader*>(shader);
      ASSERT_NE(simple->_processor, nullptr);
      EXPECT_NE(static_cast<igProjectiveTextureProcessor*>(simple->_processor)->_lightMapTexture, nullptr);
      EXPECT_EQ(simple->_shaderData->getPassCount(), 1);
    }
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb(
        koru2SourcePath(std::string("tests/tools/discgen/fixtures/") + scene.picture).string(),
        frame(scene.drawnFromFile ? read : built), 480, 272));
    built->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
