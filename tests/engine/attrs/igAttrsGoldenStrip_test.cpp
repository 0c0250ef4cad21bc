// A textured, lit strip made only of attributes, drawn on the console
// context three ways: the attributes applied one by one, an attribute-mode
// display list replayed, and a low-level display list called as a render
// list. Each frame is the same picture, reviewed once by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMaterialAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace Gap::Attrs {
namespace {

using Core::igSmartPointer;
using Math::igMatrix44f;
using Math::igVec2f;
using Math::igVec3f;
using Math::igVec4f;

constexpr int kColumns = 12;
// 12 columns have 13 edges with two vertices each, which makes 26.
constexpr int kVertices = 2 * (kColumns + 1);
constexpr int kTextureSide = 32;
constexpr float kPi = 3.14159265f;

template <typename T>
igSmartPointer<T> made() {
  igSmartPointer<T> object;
  // adopt takes over the reference that comes with the new object, so callers have nothing to
  // release by hand.
  object.adopt(T::instantiateFromPool(nullptr));
  return object;
}

// A checkerboard of orange and teal squares, 4 texels a side.
igSmartPointer<Gfx::igImage> checkerImage() {
  igSmartPointer<Gfx::igImage> image = made<Gfx::igImage>();
  image->setWidth(kTextureSide);
  image->setHeight(kTextureSide);
  image->setFormat(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  // Width, height and format are set before this call because the size of the buffer depends on
  // them.
  EXPECT_TRUE(image->allocateImageData());
  image->setOrder(Gfx::IG_GFX_IMAGE_ORDER_PSP);
  auto* texels = reinterpret_cast<uint32_t*>(image->_pImage);
  // A texel's colour follows from the parity of its square: x = 5, y = 0 gives 1 + 0 = 1, orange,
  // and x = 5, y = 4 gives 1 + 1 = 2, teal. With 32 texels a side there are 8 squares each way.
  for (int y = 0; y < kTextureSide; ++y)
    for (int x = 0; x < kTextureSide; ++x)
      texels[y * kTextureSide + x] = ((x / 4 + y / 4) & 1) ? 0xFF2090F0u : 0xFFC0B020u;
  return image;
}

// A ribbon bent into a half pipe open towards the camera, as one triangle
// strip of positions, normals and texture coordinates (the texture repeats
// twice along it).
igSmartPointer<Gfx::igVertexArray2> ribbon() {
  igSmartPointer<Gfx::igVertexArray2> array;
  array.adopt(
      static_cast<Gfx::igVertexArray2*>(Core::igMetaObject::createInstance(Gfx::igVertexArray2::getClassMeta())));
  std::vector<igVec3f> positions, normals;
  std::vector<igVec2f> coords;
  for (int column = 0; column <= kColumns; ++column) {
    // The angle runs from 0 to pi. Column 0 lies at x = -2, z = 0, column 6 at x = 0, z = -2 and
    // column 12 at x = 2, z = 0. The normals point inwards, so the one at column 6 is (0, 0, 1).
    const float angle = kPi * static_cast<float>(column) / kColumns;
    // The lower and the upper vertex of an edge follow each other, which gives the zigzag order a
    // triangle strip needs. Swapping the two loops would break the strip.
    for (int row = 0; row < 2; ++row) {
      positions.emplace_back(-2.0f * std::cos(angle), row ? 0.8f : -0.8f, -2.0f * std::sin(angle));
      normals.emplace_back(std::cos(angle), 0.0f, std::sin(angle));
      coords.push_back(igVec2f{2.0f * static_cast<float>(column) / kColumns, static_cast<float>(row)});
    }
  }
  // Each of the three arrays must hold kVertices entries, since that count is passed for all of
  // them.
  Gfx::testing::addVertexData(array.get(), Gfx::IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(),
                              positions.data(), kVertices);
  Gfx::testing::addVertexData(array.get(), Gfx::IG_VERTEX_COMPONENT_NORMAL, Math::igVec3fList::getClassMeta(),
                              normals.data(), kVertices);
  Gfx::testing::addVertexData(array.get(), Gfx::IG_VERTEX_COMPONENT_TEXCOORD, Math::igVec2fList::getClassMeta(),
                              coords.data(), kVertices);
  return array;
}

// How the frame draws the strip's attributes.
enum class Way { kApplied, kAttributeStream, kRenderList };

// Builds the same attributes for each case and leaves only the way of drawing to the test body.
// The light and its switch stay out of `attributes`: frame applies them directly, so they are the
// same in all three ways and never part of a display list.
class AttrsGoldenStrip : public Gfx::testing::PSPContextFixture, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    startContext();
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn on a context
    // that wasn't configured.
    ASSERT_EQ(configureResult, 0);
    igRegisterAttrsClasses();

    igMatrix44f m;
    igSmartPointer<igProjectionMatrixAttr> projection = made<igProjectionMatrixAttr>();
    // The angle is 60 degrees in radians, and the aspect ratio is that of the 480 by 272 frame
    // compared at the end.
    igMatrix44f::makePerspective(m, -1.0f, 60.0f * kPi / 180.0f, 480.0f / 272.0f, 0.5f, 100.0f);
    projection->setMatrix(m);
    view = made<igModelViewMatrixAttr>();
    igMatrix44f::makeLookAt(m, igVec3f(0.0f, 0.6f, 2.2f), igVec3f(0.0f, 0.0f, -1.0f), igVec3f(0, 1, 0));
    view->setMatrix(m);

    igSmartPointer<igMaterialAttr> material = made<igMaterialAttr>();
    material->setDiffuse(igVec4f(1, 1, 1, 1));
    material->setAmbient(igVec4f(1, 1, 1, 1));

    igSmartPointer<igTextureAttr> texture = made<igTextureAttr>();
    // The image's smart pointer is a temporary that ends with this statement, so from here on the
    // texture is what keeps the image. The same goes for ribbon() below.
    texture->setImage(checkerImage().get(), 0);
    texture->setMinFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
    texture->setMagFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
    igSmartPointer<igTextureBindAttr> bind = made<igTextureBindAttr>();
    bind->setTexture(texture.get());
    igSmartPointer<igTextureStateAttr> texturing = made<igTextureStateAttr>();
    texturing->setEnabled(true);
    igSmartPointer<igLightingStateAttr> lighting = made<igLightingStateAttr>();
    lighting->setEnabled(true);

    // One strip of all the vertices: a strip count, then its length.
    strip = made<igGeometryAttr2>();
    strip->setVertexArray(ribbon().get());
    strip->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
    // A single strip of 26 vertices draws 24 triangles.
    strip->getStripLengths()->setLength(0, kVertices);

    // This is the order of both applying and compiling. The geometry comes last because it draws
    // with the state set by the ones before it.
    attributes = {projection.get(), view.get(),     material.get(), bind.get(),
                  texturing.get(),  lighting.get(), strip.get()};

    light = made<igLightAttr>();
    light->_lightType = Gfx::IG_GFX_LIGHT_TYPE_POINT;
    light->setPosition(igVec3f(-1.0f, 0.5f, 0.5f));
    light->setDiffuse(igVec4f(1.0f, 0.9f, 0.8f, 1));
    light->setAmbient(igVec4f(0.2f, 0.2f, 0.2f, 1));
    light->setAttenuation(igVec3f(0.6f, 0.0f, 0.25f));
    lightOn = made<igLightStateAttr>();
    // _light is assigned as a plain pointer, so the reference that lightOn holds is added by hand,
    // next to the one in `light`.
    light->addRef();
    lightOn->_light = light.get();
    lightOn->setEnabled(true);
  }

  void TearDown() override {
    // The fixture's references are dropped before the base class tears the context down, so no
    // attribute outlives it through them.
    attributes.clear();
    strip = nullptr;
    view = nullptr;
    lightOn = nullptr;
    light = nullptr;
    PSPContextFixture::TearDown();
  }

  // A display list of the attributes compiled in `mode` for the context.
  igSmartPointer<igDisplayListAttr> compiled(IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode) {
    igSmartPointer<igDisplayListAttr> list = made<igDisplayListAttr>();
    for (const auto& attribute : attributes) {
      igAttr* attr = attribute.get();
      list->_contents->appendArray(1, &attr);
    }
    // Set before configure, which reads it as the mode to compile for.
    list->_compileState = mode;
    list->configure(context);
    // An uncompiled list applies its attributes itself and would draw the same picture, so a
    // failed compile would go unnoticed without this check.
    EXPECT_EQ(list->_compileState, mode) << "the compile fell back";
    return list;
  }

  // One frame: cleared, the light placed in the world (under the camera's
  // model-view) and switched on, then `draw`.
  template <typename Draw>
  std::vector<uint8_t> frame(Draw draw) {
    // Everything inside the lambda belongs to one shown frame. Compiling and configuring are done
    // by the callers beforehand, so the frame itself only applies.
    return Gfx::testing::shownFrame(context, [&] {
      context->setClearColorPacked(0xFF301810u);
      context->clear(3);
      view->apply(context);
      light->apply(context);
      lightOn->apply(context);
      draw();
    });
  }

  // Also an element of `attributes`; kept by name because frame applies it ahead of the light.
  igSmartPointer<igModelViewMatrixAttr> view;
  igSmartPointer<igGeometryAttr2> strip;
  std::vector<igSmartPointer<igVisualAttribute>> attributes;
  igSmartPointer<igLightAttr> light;
  igSmartPointer<igLightStateAttr> lightOn;
};

TEST_P(AttrsGoldenStrip, DrawsTheTexturedLitStripsPicture) {
  std::vector<uint8_t> rgb;
  switch (GetParam()) {
    case Way::kApplied:
      // Here each attribute is configured by itself, while in the other two ways the list's
      // configure does the work.
      for (const auto& attribute : attributes) attribute->configure(context);
      rgb = frame([&] {
        for (const auto& attribute : attributes) attribute->apply(context);
      });
      break;
    case Way::kAttributeStream: {
      igSmartPointer<igDisplayListAttr> list = compiled(IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
      rgb = frame([&] { list->apply(context); });
      break;
    }
    case Way::kRenderList: {
      // The strip's stream is built, so the geometry records: the whole list
      // becomes one render list.
      igSmartPointer<igDisplayListAttr> list = compiled(IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL);
      // These two checks tell the render list apart from a replayed stream, which would draw the
      // same picture.
      EXPECT_NE(list->_renderListHandle, -1);
      EXPECT_EQ(list->_attributeArray, nullptr);
      rgb = frame([&] { list->apply(context); });
      break;
    }
  }
  // All three cases are compared with one image file, so passing them means that the three ways
  // agree with each other as well.
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(
      koru2SourcePath("tests/engine/attrs/fixtures/textured_lit_strip.png").string(), rgb, 480, 272));
}

INSTANTIATE_TEST_SUITE_P(ThreeWays, AttrsGoldenStrip,
                         ::testing::Values(Way::kApplied, Way::kAttributeStream, Way::kRenderList),
                         [](const ::testing::TestParamInfo<Way>& info) -> std::string {
                           // The names returned here become the last part of the test's name, as
                           // in "/Applied". The default branch covers kRenderList and makes every
                           // path return a string.
                           switch (info.param) {
                             case Way::kApplied:
                               return "Applied";
                             case Way::kAttributeStream:
                               return "AttributeStream";
                             default:
                               return "RenderList";
                           }
                         });

}  // namespace
}  // namespace Gap::Attrs
