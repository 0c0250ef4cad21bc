// Pictures drawn through the console context and its GE, each compared with
// a picture reviewed once by eye: a lit floor with a palette texture of four
// mip levels, a scene drawn into a texture and shown on a quad, skinned
// ribbons blended by the GE and by the processor, and one scene drawn
// directly, from geometry render lists and from command render lists, and
// from scaled vertices drawn directly after a recording of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace Gap::Gfx {
namespace {

using Core::igSmartPointer;
using Math::igMatrix44f;
using Math::igVec2f;
using Math::igVec3f;
using Math::igVec4f;
using testing::shownFrame;

constexpr int kProjection = igPSPVisualContext::kMatrixStackProjection;
constexpr int kModelView = igPSPVisualContext::kMatrixStackModelView;
constexpr float kDegrees = 3.14159265f / 180.0f;

std::string fixturePath(const std::string& name) {
  return koru2SourcePath("tests/engine/gfx/psp/fixtures/" + name).string();
}

// A console vertex array of `count` vertices with the given components,
// which the GE reads in place (so that rewriting it waits for the GE).
igSmartPointer<igPSPVertexArray1_1> vertexArray(uint32_t components, unsigned count, unsigned textureSets = 0,
                                                unsigned weights = 0) {
  igSmartPointer<igPSPVertexArray1_1> array;
  array.adopt(static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta())));
  igVertexFormat format;
  format._value = components;
  format.setTextureSetCount(textureSets);
  format.setWeightCount(weights);
  format.setIndexCount(weights);
  EXPECT_GT(array->configureFormat(&format, count, igVertexArray::kUsageUncached), 0);
  return array;
}

// The camera every picture uses: 60 degrees across the height of a picture
// of the given width-to-height ratio.
void setCamera(igPSPVisualContext* context, const igVec3f& eye, const igVec3f& target, float aspect = 480.0f / 272.0f) {
  igMatrix44f projection, view;
  igMatrix44f::makePerspective(projection, -1.0f, 60.0f * kDegrees, aspect, 0.5f, 100.0f);
  igMatrix44f::makeLookAt(view, eye, target, igVec3f(0, 1, 0));
  context->setMatrix(kProjection, projection);
  context->setMatrix(kModelView, view);
}

class GoldenTest : public testing::PSPContextFixture {};

// --- A lit floor with a mip-mapped palette texture ----------------------------------

constexpr int kTextureSize = 128;
constexpr int kTextureLevels = 4;
constexpr int kCheckerSquares = 8;

// A checkerboard of `kCheckerSquares` squares a side in palette indices 2n
// and 2n + 1: each level has colours of its own, so the picture shows where
// the GE changes level.
igSmartPointer<igImage> checkerLevel(int level) {
  const int side = kTextureSize >> level;
  igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  image->setWidth(static_cast<unsigned>(side));
  image->setHeight(static_cast<unsigned>(side));
  image->setFormat(IG_GFX_TEXTURE_FORMAT_X_8);
  EXPECT_TRUE(image->allocateImageData());
  image->setOrder(IG_GFX_IMAGE_ORDER_PSP);
  auto* pixels = static_cast<uint8_t*>(image->_pImage);
  const int square = side / kCheckerSquares;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels[y * side + x] = static_cast<uint8_t>(2 * level + ((x / square + y / square) & 1));
  return image;
}

// Two colours a level: white and grey, red, green, blue.
igSmartPointer<igClut> levelPalette() {
  static const uint32_t kColours[2 * kTextureLevels] = {0xFFFFFFFFu, 0xFF909090u, 0xFF4040FFu, 0xFF202080u,
                                                        0xFF40FF40u, 0xFF208020u, 0xFFFF4040u, 0xFF802020u};
  igSmartPointer<igClut> clut;
  clut.adopt(igClut::instantiateFromPool(nullptr));
  EXPECT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2 * kTextureLevels,
                               reinterpret_cast<const unsigned char*>(kColours)));
  return clut;
}

// A floor at y = -1 from x = -5 to 5 and z = 2 to -40, in a grid of
// triangles fine enough for the lights to show, its texture repeating every
// two units.
igSmartPointer<igPSPVertexArray1_1> floorArray() {
  constexpr int kColumns = 40, kRows = 84;
  igSmartPointer<igPSPVertexArray1_1> array =
      vertexArray(igVertexFormat::kPositions | igVertexFormat::kNormals, kColumns * kRows * 6, 1);
  unsigned vertex = 0;
  auto corner = [&](int column, int row) {
    const float x = -5.0f + 10.0f * static_cast<float>(column) / kColumns;
    const float z = 2.0f - 42.0f * static_cast<float>(row) / kRows;
    array->setPosition(vertex, igVec3f(x, -1.0f, z));
    array->setNormal(vertex, igVec3f(0, 1, 0));
    array->setTextureCoord(0, vertex, igVec2f(0.5f * x, -0.5f * z));
    ++vertex;
  };
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      corner(column, row);
      corner(column + 1, row);
      corner(column + 1, row + 1);
      corner(column, row);
      corner(column + 1, row + 1);
      corner(column, row + 1);
    }
  }
  return array;
}

// Four lights, one of each kind and a second point light: a dim white
// light from above, red and green point lights near the floor, and a blue
// spot light shining down on it further away. Positions are in world space
// (the model-view matrix holds the camera when they are set).
void setFourLights(igPSPVisualContext* context) {
  const int sun = context->createLight(IG_GFX_LIGHT_TYPE_DIRECTIONAL);
  context->setLightDirection(sun, igVec3f(0.3f, -1.0f, 0.2f));
  context->setLightDiffuse(sun, igVec4f(0.25f, 0.25f, 0.25f, 1));
  context->setLightAmbient(sun, igVec4f(0.1f, 0.1f, 0.1f, 1));

  const int red = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  context->setLightPosition(red, igVec3f(-2.0f, -0.6f, -0.5f));
  context->setLightDiffuse(red, igVec4f(1.0f, 0.3f, 0.2f, 1));
  context->setLightAttenuation(red, igVec3f(0.3f, 0.0f, 1.0f));

  const int green = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  context->setLightPosition(green, igVec3f(2.0f, -0.6f, -4.0f));
  context->setLightDiffuse(green, igVec4f(0.3f, 1.0f, 0.3f, 1));
  context->setLightAttenuation(green, igVec3f(0.3f, 0.0f, 0.5f));

  const int blue = context->createLight(IG_GFX_LIGHT_TYPE_SPOT);
  context->setLightPosition(blue, igVec3f(0.0f, 3.0f, -10.0f));
  context->setLightDirection(blue, igVec3f(0.0f, -1.0f, 0.0f));
  context->setLightCutoff(blue, 25.0f);
  context->setLightFalloff(blue, 0.02f);
  context->setLightDiffuse(blue, igVec4f(0.4f, 0.6f, 1.0f, 1));

  for (int light : {sun, red, green, blue}) EXPECT_TRUE(context->setLightState(light, true));
}

// The checkerboard texture of four levels, sampled nearest from the
// nearest level.
int paletteTexture(igPSPVisualContext* context) {
  const int texture = context->createTexture(kTextureSize, kTextureSize, IG_GFX_TEXTURE_FORMAT_X_8,
                                             IG_GFX_TEXTURE_SOURCE_IMAGE, IG_GFX_TEXTURE_MODE_NONE, kTextureLevels);
  EXPECT_GE(texture, 0);
  for (int level = 0; level < kTextureLevels; ++level)
    EXPECT_TRUE(context->setTextureImage(texture, checkerLevel(level).get(), level));
  igSmartPointer<igClut> palette = levelPalette();
  EXPECT_TRUE(context->setTextureClut(texture, palette.get()));
  context->setTextureMinFilter(texture, IG_GFX_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST);
  context->setTextureMagFilter(texture, IG_GFX_TEXTURE_FILTER_NEAREST);
  return texture;
}

// The camera above the floor, the four lights on, a white material and the
// texture bound.
void lightTheFloor(igPSPVisualContext* context, int texture) {
  setCamera(context, igVec3f(0, 1.0f, 3.0f), igVec3f(0, -1.0f, -8.0f));
  context->setSceneAmbientColor(igVec4f(0.15f, 0.15f, 0.15f, 1));
  context->setMaterial(igVec4f(1, 1, 1, 1), igVec4f(1, 1, 1, 1), igVec4f(0, 0, 0, 1), igVec4f(0, 0, 0, 1), 0.0f);
  setFourLights(context);
  context->setLightingState(true);
  context->bindTexture(texture, 0);
  context->setTextureState(0, true);
}

void drawAll(igPSPVisualContext* context, igPSPVertexArray1_1* array, IG_GFX_DRAW type, int primitives) {
  context->setVertexArray(array);
  context->drawPrimitives(type, primitives, 0);
}

TEST_F(GoldenTest, ALitFloorWithAPaletteTextureOfFourLevelsMatchesItsPicture) {
  ASSERT_EQ(configureResult, 0);
  const int texture = paletteTexture(context);
  igSmartPointer<igPSPVertexArray1_1> floor = floorArray();

  const std::vector<uint8_t> rgb = shownFrame(context, [&] {
    context->setClearColorPacked(0xFF402010u);
    context->clear(3);
    lightTheFloor(context, texture);
    drawAll(context, floor.get(), IG_GFX_DRAW_TRIANGLES, static_cast<int>(floor->_numVerts / 3));
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath("lit_palette_floor.png"), rgb, 480, 272));
}

// --- Render to texture ----------------------------------------------------------

// A triangle of red, green and blue corners over a square of yellow, in
// (-1, -1) .. (1, 1) at z = 0.
igSmartPointer<igPSPVertexArray1_1> colouredShapes() {
  igSmartPointer<igPSPVertexArray1_1> array = vertexArray(igVertexFormat::kPositions | igVertexFormat::kColors, 9);
  const struct {
    float x, y;
    uint32_t colour;
  } corners[9] = {{-0.6f, -0.6f, 0xFF00C0FFu}, {0.6f, -0.6f, 0xFF00C0FFu}, {0.6f, 0.6f, 0xFF00C0FFu},
                  {-0.6f, -0.6f, 0xFF00C0FFu}, {0.6f, 0.6f, 0xFF00C0FFu},  {-0.6f, 0.6f, 0xFF00C0FFu},
                  {-0.9f, -0.8f, 0xFF0000FFu}, {0.9f, -0.8f, 0xFF00FF00u}, {0.0f, 0.9f, 0xFFFF0000u}};
  for (unsigned v = 0; v < 9; ++v) {
    array->setPosition(v, igVec3f(corners[v].x, corners[v].y, 0.0f));
    array->setColor(v, corners[v].colour);
  }
  return array;
}

// A unit quad (-1, -1) .. (1, 1) at z = 0 showing the whole texture, the
// texture's first row at the top.
igSmartPointer<igPSPVertexArray1_1> texturedQuad() {
  igSmartPointer<igPSPVertexArray1_1> array = vertexArray(igVertexFormat::kPositions, 6, 1);
  const float corners[6][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0},
                               {-1, -1, 0, 1}, {1, 1, 1, 0},  {-1, 1, 0, 0}};
  for (unsigned v = 0; v < 6; ++v) {
    array->setPosition(v, igVec3f(corners[v][0], corners[v][1], 0.0f));
    array->setTextureCoord(0, v, igVec2f(corners[v][2], corners[v][3]));
  }
  return array;
}

TEST_F(GoldenTest, ASceneDrawnIntoATextureDestinationShowsOnATurnedQuad) {
  ASSERT_EQ(configureResult, 0);
  const RenderDestinationDesc description{IG_GFX_RENDERDESTINATION_TEXTURE, 128, 128, 24, 8, 16, 0, 1.0f};
  const int target = context->createRenderDestination(&description);
  ASSERT_GE(target, 0);
  igSmartPointer<igPSPVertexArray1_1> shapes = colouredShapes();
  igSmartPointer<igPSPVertexArray1_1> quad = texturedQuad();
  int texture = -1;

  const std::vector<uint8_t> rgb = shownFrame(context, [&] {
    context->setupRenderDestination(target, &texture);
    ASSERT_GE(texture, 0);
    context->setClearColorPacked(0xFF603000u);
    context->clear(3);
    setCamera(context, igVec3f(0, 0, 2.0f), igVec3f(0, 0, 0), 1.0f);
    context->setVertexArray(shapes.get());
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 3, 0);

    context->setRenderDestination(destination);
    context->setClearColorPacked(0xFF202020u);
    context->clear(3);
    setCamera(context, igVec3f(0, 0, 3.2f), igVec3f(0, 0, 0));
    igMatrix44f turn;
    igMatrix44f::makeRotation(turn, igVec3f(0, 1, 0), 35.0f * kDegrees);
    context->preMultiplyMatrix(kModelView, turn);
    context->setColorPacked(0xFFFFFFFFu);
    context->bindTexture(texture, 0);
    context->setTextureMinFilter(texture, IG_GFX_TEXTURE_FILTER_LINEAR);
    context->setTextureMagFilter(texture, IG_GFX_TEXTURE_FILTER_LINEAR);
    context->setTextureState(0, true);
    context->setVertexArray(quad.get());
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath("render_to_texture.png"), rgb, 480, 272));
}

// --- Skinned ribbons --------------------------------------------------------------

constexpr int kRibbonRows = 17;
constexpr int kBones = 4;
constexpr float kRibbonHalfHeight = 1.6f;

// Where bone k sits on the ribbon, and the weight it gives height y: tents
// that sum to one along the ribbon.
float boneCentre(int k) { return -kRibbonHalfHeight + 2.0f * kRibbonHalfHeight * static_cast<float>(k) / (kBones - 1); }
float boneWeight(int k, float y) {
  const float reach = 2.0f * kRibbonHalfHeight / (kBones - 1);
  const float w = 1.0f - std::fabs(y - boneCentre(k)) / reach;
  return w > 0.0f ? w : 0.0f;
}

// A ribbon standing along y, as a triangle strip: two vertices a row, its
// colour going from orange at the foot to cyan at the top. With
// `firstBone` 0 the bone weights sit in the GE's slots 0-3 (four weights,
// which the GE blends); otherwise the array has nine weights, which the
// processor blends, naming bones firstBone .. firstBone + 3.
igSmartPointer<igPSPVertexArray1_1> ribbon(int firstBone) {
  const unsigned weights = firstBone == 0 ? kBones : 9;
  igSmartPointer<igPSPVertexArray1_1> array =
      vertexArray(igVertexFormat::kPositions | igVertexFormat::kColors, 2 * kRibbonRows, 0, weights);
  EXPECT_EQ(array->_softwareSkinning, firstBone != 0);
  for (int row = 0; row < kRibbonRows; ++row) {
    const float t = static_cast<float>(row) / (kRibbonRows - 1);
    const float y = -kRibbonHalfHeight + 2.0f * kRibbonHalfHeight * t;
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(64 + 191 * t) << 16 |
                            static_cast<uint32_t>(128 + 100 * t) << 8 | static_cast<uint32_t>(255 * (1 - t));
    for (int side = 0; side < 2; ++side) {
      const unsigned v = static_cast<unsigned>(2 * row + side);
      array->setPosition(v, igVec3f(side ? 0.3f : -0.3f, y, 0.0f));
      array->setColor(v, colour);
      for (int k = 0; k < kBones; ++k) {
        array->setBlendWeight(static_cast<unsigned>(k), v, boneWeight(k, y));
        array->setBlendIndex(static_cast<unsigned>(k), v, static_cast<unsigned char>(firstBone + k));
      }
    }
  }
  return array;
}

// Bones bending the ribbon by `degrees` about z at each joint between two
// bones, each bone carrying the bends below it.
void bentBones(float degrees, igMatrix44f bones[kBones]) {
  bones[0] = Math::kIGIdentityMatrix;
  for (int k = 1; k < kBones; ++k) {
    const float joint = 0.5f * (boneCentre(k - 1) + boneCentre(k));
    igMatrix44f toJoint, turn, back, bend;
    igMatrix44f::makeTranslation(toJoint, igVec3f(0, -joint, 0));
    igMatrix44f::makeRotation(turn, igVec3f(0, 0, 1), degrees * kDegrees);
    igMatrix44f::makeTranslation(back, igVec3f(0, joint, 0));
    igMatrix44f::multiply(bend, toJoint, turn);
    igMatrix44f::multiply(bend, bend, back);
    igMatrix44f::multiply(bones[k], bend, bones[k - 1]);
  }
}

// Three ribbons side by side, bent 25, -20 and -40 degrees a joint. The
// blend-matrix sets hold the bones from `firstBone` on; the matrices before
// them throw anything that used them far off the screen.
std::vector<uint8_t> skinnedRibbons(igPSPVisualContext* context, int firstBone) {
  igSmartPointer<igPSPVertexArray1_1> array = ribbon(firstBone);
  constexpr float kBends[3] = {25.0f, -20.0f, -40.0f};
  igMatrix44f sets[3][12];
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < firstBone; ++i) igMatrix44f::makeTranslation(sets[r][i], igVec3f(0, 50, 0));
    bentBones(kBends[r], sets[r] + firstBone);
  }
  return shownFrame(context, [&] {
    context->setClearColorPacked(0xFF101010u);
    context->clear(3);
    setCamera(context, igVec3f(0, 0, 6.0f), igVec3f(0, 0, 0));
    context->setVertexBlendState(true);
    context->setVertexArray(array.get());
    for (int r = 0; r < 3; ++r) {
      igMatrix44f place;
      igMatrix44f::makeTranslation(place, igVec3f(-2.6f + 2.6f * static_cast<float>(r), 0, 0));
      context->pushMatrix(kModelView);
      context->preMultiplyMatrix(kModelView, place);
      context->setBlendMatrices(firstBone + kBones, sets[r]);
      context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2 * kRibbonRows - 2, 0);
      context->popMatrix(kModelView);
    }
    context->setVertexBlendState(false);
  });
}

TEST_F(GoldenTest, RibbonsSkinnedByTheGEMatchTheirPictureAndTheProcessorSkinsThemAlike) {
  ASSERT_EQ(configureResult, 0);
  const std::vector<uint8_t> byGE = skinnedRibbons(context, 0);
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath("skinned_ribbons.png"), byGE, 480, 272));

  // Eight matrices of nothing first: the set of twelve is past what the GE holds.
  const std::vector<uint8_t> byProcessor = skinnedRibbons(context, 8);
  ASSERT_EQ(byProcessor.size(), byGE.size());
  int differing = 0;
  for (size_t i = 0; i < byGE.size(); i += 3)
    if (std::memcmp(&byGE[i], &byProcessor[i], 3) != 0) ++differing;
  EXPECT_LE(differing, 16) << "pixels differ between the GE's and the processor's skinning";
}

// --- Render lists -----------------------------------------------------------------

// The lit floor with two of the coloured shapes standing on it, unlit and
// untextured, turned towards the camera. `draw` (array, type, primitives)
// draws each piece: directly, or by calling the render list recorded from it.
template <typename Draw>
void floorWithShapes(igPSPVisualContext* context, int texture, igPSPVertexArray1_1* floor, igPSPVertexArray1_1* shapes,
                     Draw draw) {
  lightTheFloor(context, texture);
  draw(floor, IG_GFX_DRAW_TRIANGLES, static_cast<int>(floor->_numVerts / 3));
  context->setLightingState(false);
  context->setTextureState(0, false);
  const struct {
    igVec3f place;
    float turn;
  } stands[2] = {{igVec3f(-1.6f, -0.2f, -3.0f), 20.0f}, {igVec3f(1.8f, 0.0f, -6.5f), -30.0f}};
  for (const auto& stand : stands) {
    igMatrix44f turn, place;
    igMatrix44f::makeRotation(turn, igVec3f(0, 1, 0), stand.turn * kDegrees);
    igMatrix44f::makeTranslation(place, stand.place);
    context->pushMatrix(kModelView);
    context->preMultiplyMatrix(kModelView, place);
    context->preMultiplyMatrix(kModelView, turn);
    draw(shapes, IG_GFX_DRAW_TRIANGLES, 3);
    context->popMatrix(kModelView);
  }
}

class RenderListGoldenTest : public GoldenTest {
 protected:
  void SetUp() override {
    GoldenTest::SetUp();
    ASSERT_EQ(configureResult, 0);
    texture = paletteTexture(context);
    floor = floorArray();
    shapes = colouredShapes();
  }

  void TearDown() override {
    floor = nullptr;
    shapes = nullptr;
    GoldenTest::TearDown();
  }

  // The frame: a clear, then `scene`.
  template <typename Scene>
  std::vector<uint8_t> frame(Scene scene) {
    return shownFrame(context, [&] {
      context->setClearColorPacked(0xFF402010u);
      context->clear(3);
      scene();
    });
  }

  static constexpr const char* kPicture = "floor_with_shapes.png";
  int texture = -1;
  igSmartPointer<igPSPVertexArray1_1> floor;
  igSmartPointer<igPSPVertexArray1_1> shapes;
};

TEST_F(RenderListGoldenTest, TheSceneDrawnDirectlyMatchesItsPicture) {
  const std::vector<uint8_t> rgb = frame([&] {
    floorWithShapes(context, texture, floor.get(), shapes.get(), [&](auto... a) { drawAll(context, a...); });
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), rgb, 480, 272));
}

TEST_F(RenderListGoldenTest, GeometryListsCalledUnderTheSameStateDrawTheSamePicture) {
  // One list a piece, holding only its draw; the state stays the frame's.
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  const int floorList = context->createRenderList();
  const int shapesList = context->createRenderList();
  ASSERT_GE(floorList, 0);
  ASSERT_GE(shapesList, 0);
  for (const auto& [list, array, count] : {std::tuple{floorList, floor.get(), static_cast<int>(floor->_numVerts / 3)},
                                           std::tuple{shapesList, shapes.get(), 3}}) {
    context->beginRenderList(list);
    drawAll(context, array, IG_GFX_DRAW_TRIANGLES, count);
    EXPECT_TRUE(context->endRenderList());
  }
  context->setVertexArray(nullptr);

  const std::vector<uint8_t> rgb = frame([&] {
    floorWithShapes(context, texture, floor.get(), shapes.get(), [&](igPSPVertexArray1_1* array, IG_GFX_DRAW, int) {
      EXPECT_EQ(context->callRenderList(array == floor.get() ? floorList : shapesList), 1);
    });
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), rgb, 480, 272));
  context->destroyRenderList(floorList);
  context->destroyRenderList(shapesList);
}

TEST_F(RenderListGoldenTest, ACommandListOfTheWholeSceneCalledInAFrameDrawsTheSamePicture) {
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  const int list = context->createRenderList();
  ASSERT_GE(list, 0);
  context->beginRenderList(list);
  floorWithShapes(context, texture, floor.get(), shapes.get(), [&](auto... a) { drawAll(context, a...); });
  ASSERT_TRUE(context->endRenderList());
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  context->setVertexArray(nullptr);

  const std::vector<uint8_t> rgb = frame([&] { EXPECT_EQ(context->callRenderList(list), 1); });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), rgb, 480, 272));
  context->destroyRenderList(list);
}

TEST_F(RenderListGoldenTest, ScaledVerticesDrawnDirectlyAfterARecordingOfThemStillMatchThePicture) {
  // The arrays hold half their positions and scale them back by 2, as
  // quantised arrays do.
  static igMatrix44f doubled = Math::kIGIdentityMatrix;
  doubled(0, 0) = doubled(1, 1) = doubled(2, 2) = 2.0f;
  for (igPSPVertexArray1_1* array : {floor.get(), shapes.get()}) {
    for (unsigned v = 0; v < array->_numVerts; ++v) {
      igVec3f position;
      array->getPosition(v, &position);
      array->setPosition(v, igVec3f(0.5f * position.x, 0.5f * position.y, 0.5f * position.z));
    }
    array->_vertScale = 2.0f;
    array->_vertScaleOffsetMatrix = &doubled;
  }
  auto direct = [&] {
    floorWithShapes(context, texture, floor.get(), shapes.get(), [&](auto... a) { drawAll(context, a...); });
  };
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), frame(direct), 480, 272)) << "before";
  // The next frame makes its four lights again.
  auto* lights = static_cast<HandlePool*>(context->_pLightList);
  for (int index = 0; index < lights->capacity; ++index)
    if (const int light = liveHandleAt(lights, index); light >= 0) context->destroyLight(light);
  // A recording of the arrays' draws leaves the scale out of what it
  // records; the same arrays drawn directly afterwards are scaled again.
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  const int list = context->createRenderList();
  ASSERT_GE(list, 0);
  context->beginRenderList(list);
  drawAll(context, floor.get(), IG_GFX_DRAW_TRIANGLES, static_cast<int>(floor->_numVerts / 3));
  drawAll(context, shapes.get(), IG_GFX_DRAW_TRIANGLES, 3);
  ASSERT_TRUE(context->endRenderList());
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), frame(direct), 480, 272)) << "after";
  context->destroyRenderList(list);
  context->setVertexArray(nullptr);
}

// The twelve data words of a world matrix, as the GE takes them: rows x,
// y, z and the translation, three columns each.
void writeWorldData(uint32_t* data, const igMatrix44f& m) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) *data++ = 0x3Bu << 24 | geFloat24(m(row, column));
}

TEST_F(RenderListGoldenTest, ACommandListWithThreeMatrixCopiesDrawsEachFrameFromTheCopyWrittenForIt) {
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  context->setTransformBufferCount(3);
  const int list = context->createRenderList();
  ASSERT_GE(list, 0);
  // The model-view matrix of each draw: what the world blocks hold.
  std::vector<igMatrix44f> worlds;
  context->beginRenderList(list);
  floorWithShapes(context, texture, floor.get(), shapes.get(),
                  [&](igPSPVertexArray1_1* array, IG_GFX_DRAW type, int primitives) {
                    worlds.emplace_back();
                    context->getMatrix(kModelView, worlds.back());
                    drawAll(context, array, type, primitives);
                  });
  ASSERT_TRUE(context->endRenderList());
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  context->setVertexArray(nullptr);

  // Copies other than the one written for the frame throw the scene off
  // the screen: a frame drawn from any of them would show nothing of it.
  igMatrix44f away;
  igMatrix44f::makeTranslation(away, igVec3f(0, 100, 0));
  constexpr int kCopyWords = 15;
  Math::igMatrix44f* decode = nullptr;
  const int firstCopy = context->getRenderListAddress(list, -1, &decode);
  for (int frameNumber = 0; frameNumber < 4; ++frameNumber) {
    SCOPED_TRACE(::testing::Message() << "frame " << frameNumber);
    const int copy = context->getRenderListAddress(list, -1, &decode);
    EXPECT_EQ(copy, (firstCopy + frameNumber) % 3);
    int blocks = 0;
    for (; uint32_t* data = context->findMatrixData(list, 1, blocks); ++blocks) {
      // Blocks past the draws (the closing flush's) draw nothing.
      igMatrix44f world = worlds[std::min<size_t>(static_cast<size_t>(blocks), worlds.size() - 1)];
      for (int c = 0; c < 3; ++c) {
        igMatrix44f written = world;
        if (c != copy) igMatrix44f::multiply(written, world, away);
        writeWorldData(data + c * kCopyWords, written);
      }
    }
    EXPECT_GE(blocks, 3);
    const std::vector<uint8_t> rgb = frame([&] {
      setCamera(context, igVec3f(0, 1.0f, 3.0f), igVec3f(0, -1.0f, -8.0f));
      EXPECT_EQ(context->callRenderList(list), 1);
    });
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(kPicture), rgb, 480, 272));
  }
  context->destroyRenderList(list);
}

}  // namespace
}  // namespace Gap::Gfx
