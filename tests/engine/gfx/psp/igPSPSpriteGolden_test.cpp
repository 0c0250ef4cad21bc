// Sprites drawn through the console context and its GE, compared with a
// picture reviewed once by eye: seen by a camera off the sprites' axis, a
// row of sprites of their own sizes, a row of one global size moved by two
// blend matrices, and a row of oblong sprites turned by 0, 30, 60 and 90
// degrees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/geometry/igSpriteTestSupport.h"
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
using testing::addSpriteData;

constexpr int kProjection = igPSPVisualContext::kMatrixStackProjection;
constexpr int kModelView = igPSPVisualContext::kMatrixStackModelView;
constexpr float kDegrees = 3.14159265f / 180.0f;

// Four sprites in a row at height y, spread across the screen.
std::vector<igVec3f> row(float y) { return {{-4.5f, y, 0}, {-1.5f, y, 0}, {1.5f, y, 0}, {4.5f, y, 0}}; }

// Sprites at the positions in the colours (A B G R), with the extra data
// added by `extra`, configured for the context with two vertex arrays.
template <typename Extra>
igSmartPointer<igPSPSpriteArray2> sprites(igPSPVisualContext* context, const std::vector<igVec3f>& positions,
                                          const std::vector<unsigned int>& colours, Extra extra) {
  igSmartPointer<igPSPSpriteArray2> array;
  array.adopt(igPSPSpriteArray2::instantiateFromPool(nullptr));
  addSpriteData<Math::igVec3fList>(array.get(), IG_VERTEX_COMPONENT_POSITION, 0, positions);
  addSpriteData<Core::igUnsignedIntList>(array.get(), IG_VERTEX_COMPONENT_COLOR, 0, colours);
  extra(array.get());
  EXPECT_EQ(array->configure(0, 2, context), 1);
  return array;
}

class SpriteGoldenTest : public testing::PSPContextFixture {};

TEST_F(SpriteGoldenTest, SizedGloballySizedAndTurnedSpritesMatchTheirPicture) {
  igSmartPointer<igPSPSpriteArray2> sized =
      sprites(context, row(2.5f), {0xFF3030F0u, 0xFF30F030u, 0xFFF03030u, 0xFF30F0F0u}, [](igPSPSpriteArray2* s) {
        addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_SIZE, 0,
                                         std::vector<igVec2f>{{0.4f, 0.4f}, {0.8f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.3f}});
      });
  igSmartPointer<igPSPSpriteArray2> global =
      sprites(context, row(0.0f), {0xFFF0F030u, 0xFFF030F0u, 0xFFF0F0F0u, 0xFF3090F0u},
              [](igPSPSpriteArray2* s) { s->_spriteSize = 0.6f; });
  igSmartPointer<igPSPSpriteArray2> turned =
      sprites(context, row(-2.5f), {0xFF80C0FFu, 0xFF80FFC0u, 0xFFFFC080u, 0xFFC080FFu}, [](igPSPSpriteArray2* s) {
        addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>(4, {1.0f, 0.35f}));
        addSpriteData<Core::igFloatList>(
            s, IG_VERTEX_COMPONENT_RADIAN, 0,
            std::vector<float>{0.0f, 30.0f * kDegrees, 60.0f * kDegrees, 90.0f * kDegrees});
      });
  ASSERT_EQ(sized->_internalPrimitive, IG_GFX_DRAW_SPRITE);
  ASSERT_EQ(global->_internalFormat & igSpriteArray2::kFormatVec2Size, 0u);
  ASSERT_EQ(turned->_internalPrimitive, IG_GFX_DRAW_TRIANGLES);

  const std::vector<uint8_t> rgb = testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF302010u);
    context->clear(3);
    igMatrix44f projection, view;
    igMatrix44f::makePerspective(projection, -1.0f, 60.0f * kDegrees, 480.0f / 272.0f, 0.5f, 100.0f);
    igMatrix44f::makeLookAt(view, igVec3f(3, 2, 8), igVec3f(0, 0, 0), igVec3f(0, 1, 0));
    context->setMatrix(kProjection, projection);
    context->setMatrix(kModelView, view);
    for (igPSPSpriteArray2* array : {sized.get(), global.get(), turned.get()}) {
      context->setSpriteArray(array);
      context->drawSprites(0, array->getSpriteCount());
    }
    context->setSpriteArray(nullptr);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/engine/gfx/psp/fixtures/sprites.png").string(),
                                               rgb, 480, 272));
}

}  // namespace
}  // namespace Gap::Gfx
