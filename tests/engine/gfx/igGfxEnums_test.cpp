/*
 * Checks the Gfx enumerations' runtime tables, which turn names into values and values back into
 * names. One table lists an accessor, a name, an entry count and two known pairs for each
 * enumeration, and a single test runs every row through the same checks. The first part of that
 * test compares each meta enumeration with itself, so the known pairs are what tie it to fixed
 * numbers. A second test covers values that have more than one name, where reading by name accepts
 * them all but reading by value gives only the first one listed. Both tests start the core before
 * they call an accessor.
 */
#include "engine/gfx/igGfxEnums.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igMetaEnum.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

// A name and the value it must have, written out as a plain number so that a changed constant
// can't change the expectation along with it.
struct SpotCheck {
  const char* name;
  int value;
};

// One row for each enumeration. A new enumeration needs a row here and a higher total in the size
// check of the test below.
struct EnumCase {
  Core::igMetaEnum* (*getter)();
  const char* name;
  // Counts entries, not distinct values, so second names are included. A closing COUNT entry is
  // included too: the capabilities run from 0 to 28, and IG_GFX_CAPABILITY_COUNT, with value 29,
  // makes 30.
  int count;
  // A value that is listed under two names maps back to `first`.
  SpotCheck first;
  // Checked both ways, like `first`. Each name must therefore be the earliest one listed for its
  // value: the pixel pipeline row uses the DX_PIXEL_SHADER name for 2, because the SHADER name
  // with the same value would not come back.
  SpotCheck second;
};

// Values need not start at 0 or follow one another: image orders include -1 and 104, and draw
// types reach 8192. The mask -65536 is 0xFFFF0000 read as a signed 32-bit number, so values have
// to stay signed throughout.
const EnumCase kEnums[] = {
    {&getMetaEnum_IG_GFX_TEXTURE_FORMAT,
     "IG_GFX_TEXTURE_FORMAT",
     74,
     {"IG_GFX_TEXTURE_FORMAT_L_8", 0},
     {"IG_GFX_TEXTURE_FORMAT_HAS_CLUT_MASK", -65536}},
    {&getMetaEnum_IG_GFX_CAPABILITY,
     "IG_GFX_CAPABILITY",
     30,
     {"IG_GFX_CAPABILITY_MAX_SIZE_X", 0},
     {"IG_GFX_CAPABILITY_COUNT", 29}},
    {&getMetaEnum_IG_GFX_RENDERDESTINATION_TYPE,
     "IG_GFX_RENDERDESTINATION_TYPE",
     3,
     {"IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL", 1},
     {"IG_GFX_RENDERDESTINATION_TEXTURE", 2}},
    {&getMetaEnum_IG_GFX_DRAW, "IG_GFX_DRAW", 9, {"IG_GFX_DRAW_SPRITE", 4102}, {"IG_GFX_DRAW_DRAWMULTIPLE", 8192}},
    {&getMetaEnum_IG_GFX_DRAW_PATCH,
     "IG_GFX_DRAW_PATCH",
     2,
     {"IG_GFX_DRAW_PATCH_BEZIER", 0},
     {"IG_GFX_DRAW_PATCH_BSPLINE", 1}},
    {&getMetaEnum_IG_GFX_LIGHT_TYPE,
     "IG_GFX_LIGHT_TYPE",
     3,
     {"IG_GFX_LIGHT_TYPE_DIRECTIONAL", 0},
     {"IG_GFX_LIGHT_TYPE_SPOT", 2}},
    {&getMetaEnum_IG_GFX_MATERIAL_COMPONENT,
     "IG_GFX_MATERIAL_COMPONENT",
     6,
     {"IG_GFX_MATERIAL_COMPONENT_AMBIENT_AND_DIFFUSE", 3},
     {"IG_GFX_MATERIAL_COMPONENT_EMISSIVE", 5}},
    {&getMetaEnum_IG_GFX_IMAGE_ORDER,
     "IG_GFX_IMAGE_ORDER",
     9,
     {"IG_GFX_IMAGE_ORDER_INVALID", -1},
     {"IG_GFX_IMAGE_ORDER_PSP", 104}},
    {&getMetaEnum_IG_GFX_TEXTURE_FILTER,
     "IG_GFX_TEXTURE_FILTER",
     7,
     {"IG_GFX_TEXTURE_FILTER_NEAREST", 0},
     {"IG_GFX_TEXTURE_FILTER_ANISOTROPIC", 6}},
    {&getMetaEnum_IG_GFX_TEXTURE_WRAP,
     "IG_GFX_TEXTURE_WRAP",
     4,
     {"IG_GFX_TEXTURE_WRAP_REPEAT", 1},
     {"IG_GFX_TEXTURE_WRAP_REGION_REPEAT", 3}},
    {&getMetaEnum_IG_GFX_TEXTURE_SOURCE,
     "IG_GFX_TEXTURE_SOURCE",
     5,
     {"IG_GFX_TEXTURE_SOURCE_IMAGE", 0},
     {"IG_GFX_TEXTURE_SOURCE_BUFFER_REF", 4}},
    {&getMetaEnum_IG_GFX_TEXTURE_MODE,
     "IG_GFX_TEXTURE_MODE",
     5,
     {"IG_GFX_TEXTURE_MODE_SUB_IMAGE", 4},
     {"IG_GFX_TEXTURE_MODE_GENERATE_MIPMAPS_HINT", 8}},
    {&getMetaEnum_IG_GFX_VERTEX_PIPELINE_MODE,
     "IG_GFX_VERTEX_PIPELINE_MODE",
     3,
     {"IG_GFX_VERTEX_PIPELINE_MODE_DEFAULT", 0},
     {"IG_GFX_VERTEX_PIPELINE_MODE_ASP", 2}},
    {&getMetaEnum_IG_GFX_PIXEL_PIPELINE_MODE,
     "IG_GFX_PIXEL_PIPELINE_MODE",
     7,
     {"IG_GFX_PIXEL_PIPELINE_MODE_DX_PIXEL_SHADER", 2},
     {"IG_GFX_PIXEL_PIPELINE_MODE_ASP", 5}},
    {&getMetaEnum_IG_GFX_PIPELINE_MODE,
     "IG_GFX_PIPELINE_MODE",
     7,
     {"IG_GFX_PIPELINE_MODE_DEFAULT", 0},
     {"IG_GFX_PIPELINE_MODE_TEXTURE_LOOKUP_ASP", 6}},
    {&getMetaEnum_IG_GFX_STATE_MODIFIER,
     "IG_GFX_STATE_MODIFIER",
     27,
     {"IG_GFX_STATE_MODIFIER_XFORM44_VIEW", 12},
     {"IG_GFX_STATE_MODIFIER_W_ONE", 26}},
    {&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE,
     "IG_GFX_TEXTURE_COORD_SOURCE",
     9,
     {"IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP", 2},
     {"IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_TANGENT", 8}},
    {&getMetaEnum_IG_GFX_BLENDING_FUNCTION,
     "IG_GFX_BLENDING_FUNCTION",
     11,
     {"IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA", 5},
     {"IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA_SATURATE", 10}},
    {&getMetaEnum_IG_GFX_BLENDING_EQUATION,
     "IG_GFX_BLENDING_EQUATION",
     5,
     {"IG_GFX_BLENDING_EQUATION_ADD", 0},
     {"IG_GFX_BLENDING_EQUATION_MAX", 4}},
    {&getMetaEnum_IG_GFX_ALPHA_FUNCTION,
     "IG_GFX_ALPHA_FUNCTION",
     8,
     {"IG_GFX_ALPHA_FUNCTION_NEVER", 0},
     {"IG_GFX_ALPHA_FUNCTION_ALWAYS", 7}},
    {&getMetaEnum_IG_GFX_SHADING_MODE,
     "IG_GFX_SHADING_MODE",
     2,
     {"IG_GFX_SHADING_MODE_FACET", 0},
     {"IG_GFX_SHADING_MODE_SMOOTH", 1}},
    {&getMetaEnum_IG_GFX_CULL_FACE_MODE,
     "IG_GFX_CULL_FACE_MODE",
     2,
     {"IG_GFX_CULL_FACE_MODE_BACK", 0},
     {"IG_GFX_CULL_FACE_MODE_FRONT", 1}},
    {&getMetaEnum_IG_GFX_DEPTH_TEST_FUNCTION,
     "IG_GFX_DEPTH_TEST_FUNCTION",
     8,
     {"IG_GFX_DEPTH_TEST_FUNCTION_NOT_EQUAL", 5},
     {"IG_GFX_DEPTH_TEST_FUNCTION_ALWAYS", 7}},
    {&getMetaEnum_IG_GFX_RENDER_MODE,
     "IG_GFX_RENDER_MODE",
     3,
     {"IG_GFX_RENDER_MODE_FILL", 0},
     {"IG_GFX_RENDER_MODE_POINTS", 2}},
    {&getMetaEnum_IG_GFX_FOG_MODE, "IG_GFX_FOG_MODE", 3, {"IG_GFX_FOG_MODE_LINEAR", 0}, {"IG_GFX_FOG_MODE_EXP2", 2}},
    {&getMetaEnum_IG_GFX_STENCIL_FUNCTION,
     "IG_GFX_STENCIL_FUNCTION",
     8,
     {"IG_GFX_STENCIL_FUNCTION_NOTEQUAL", 5},
     {"IG_GFX_STENCIL_FUNCTION_ALWAYS", 7}},
    {&getMetaEnum_IG_GFX_STENCIL_OPERATION,
     "IG_GFX_STENCIL_OPERATION",
     8,
     {"IG_GFX_STENCIL_OPERATION_INCR_WRAP", 4},
     {"IG_GFX_STENCIL_OPERATION_INVERT", 7}},
    {&getMetaEnum_IG_GFX_SCISSOR_TYPE,
     "IG_GFX_SCISSOR_TYPE",
     2,
     {"IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT", 0},
     {"IG_GFX_SCISSOR_TYPE_INDEPENDENT", 1}},
    {&getMetaEnum_IG_GFX_INDEX_DATA_SIZE,
     "IG_GFX_INDEX_DATA_SIZE",
     3,
     {"IG_GFX_INDEX_SIZE_32_BIT", 1},
     {"IG_GFX_INDEX_SIZE_8_BIT", 2}},
    {&getMetaEnum_IG_GFX_TEXTURE_STATE,
     "IG_GFX_TEXTURE_STATE",
     6,
     {"IG_GFX_TEXTURE_STATE_NOT_DEFINED", 0},
     {"IG_GFX_TEXTURE_STATE_CHANGED", 5}},
    {&getMetaEnum_IG_GFX_MATERIAL_COMPONENT_ASP,
     "IG_GFX_MATERIAL_COMPONENT_ASP",
     4,
     {"IG_GFX_MATERIAL_COMPONENT_MATERIAL", 0},
     {"IG_GFX_MATERIAL_COMPONENT_TEXTURED", 3}},
    {&getMetaEnum_IG_GFX_COLOR_TEXTURE_FUNCTION_ASP,
     "IG_GFX_COLOR_TEXTURE_FUNCTION_ASP",
     7,
     {"IG_GFX_COLOR_TEXTURE_FUNCTION_MODULATE_RGBA", 0},
     {"IG_GFX_COLOR_TEXTURE_FUNCTION_MODULATE_DECAL_RGB_TA", 6}},
    {&getMetaEnum_IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_ASP,
     "IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_ASP",
     9,
     {"IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_DECAL_RGB_MA", 3},
     {"IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_MODULATE_DECAL_RGBA_TA", 8}},
    {&getMetaEnum_IG_GFX_NORMALMAP_TYPE_ASP,
     "IG_GFX_NORMALMAP_TYPE_ASP",
     3,
     {"IG_GFX_NORMALMAP_TYPE_LOCAL", 0},
     {"IG_GFX_NORMALMAP_TYPE_TANGENT_DXT5", 2}},
    {&getMetaEnum_IG_GFX_NORMALMAP_BASE_AXIS_ASP,
     "IG_GFX_NORMALMAP_BASE_AXIS_ASP",
     6,
     {"IG_GFX_NORMALMAP_BASE_AXIS_POS_X", 0},
     {"IG_GFX_NORMALMAP_BASE_AXIS_NEG_Z", 5}},
    {&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_ASP,
     "IG_GFX_TEXTURE_COORD_SOURCE_ASP",
     3,
     {"IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP", 0},
     {"IG_GFX_TEXTURE_COORD_SOURCE_REFRACT_MAP_ASP", 2}},
};

TEST(igGfxEnumsTest, EveryNameReadsAsItsValueAndEveryValueGivesItsFirstName) {
  Math::testing::igStartMathTestCore();
  // Guards against a row being dropped or added unnoticed, which the loop alone would not show.
  ASSERT_EQ(std::size(kEnums), 36u);
  for (const EnumCase& test : kEnums) {
    SCOPED_TRACE(test.name);
    Core::igMetaEnum* meta = test.getter();
    ASSERT_NE(meta, nullptr);
    // Asking twice must give the same object; a getter that built a new one on each call would
    // fail here.
    EXPECT_EQ(test.getter(), meta) << "built once and kept";
    EXPECT_STREQ(meta->_name.getString(), test.name);
    // An assertion, because the count sets how far the loop below goes.
    ASSERT_EQ(meta->getCount(), test.count);
    // Walks the entries by index, so second names are visited too. For a second name, reading by
    // name gives the shared value, and reading that value back gives the earlier entry's name,
    // which is why the last check goes through indexOfValue instead of expecting `name` itself.
    for (int i = 0; i < meta->getCount(); ++i) {
      const std::string name = meta->getNameByIndex(i).getString();
      const int value = meta->getValueByIndex(i);
      // An arbitrary start value. A getValue that reported success with 0 but stored nothing would
      // leave 12345 here and fail the comparison.
      int read = 12345;
      EXPECT_EQ(meta->getValue(name.c_str(), &read), 0) << name;
      EXPECT_EQ(read, value) << name;
      // The first entry with the value gives the name the value maps back to.
      EXPECT_STREQ(meta->getName(value).getString(), meta->getNameByIndex(meta->indexOfValue(value)).getString())
          << name;
    }
    // The loop above would still pass if the table itself held a wrong number. These pairs compare
    // it with numbers written in this file.
    for (const SpotCheck& spot : {test.first, test.second}) {
      int read = 12345;
      EXPECT_EQ(meta->getValue(spot.name, &read), 0) << spot.name;
      EXPECT_EQ(read, spot.value) << spot.name;
      // Stricter than the loop above: the value must give back exactly this name.
      EXPECT_STREQ(meta->getName(spot.value).getString(), spot.name);
    }
  }
}

// Several texture formats share a value. Since the first entry listed wins, reordering the table
// would change the names that values turn into, even with every number unchanged.
TEST(igGfxEnumsTest, SecondNamesMapBackToTheFirst) {
  Math::testing::igStartMathTestCore();
  Core::igMetaEnum* formats = getMetaEnum_IG_GFX_TEXTURE_FORMAT();
  // INTENSITY_8 and L_8 are both 0, and L_8 is listed first.
  EXPECT_STREQ(formats->getName(IG_GFX_TEXTURE_FORMAT_INTENSITY_8).getString(), "IG_GFX_TEXTURE_FORMAT_L_8");
  // 0x10000 is given as a bare number, 65536, so this lookup does not depend on a constant.
  EXPECT_STREQ(formats->getName(0x10000).getString(), "IG_GFX_TEXTURE_FORMAT_X_8");
  EXPECT_STREQ(formats->getName(IG_GFX_TEXTURE_FORMAT_R5G5B5A3_16).getString(), "IG_GFX_TEXTURE_FORMAT_RGBA_5553_16");
  // The last of the 74 entries has index 73, so this pins the end of the table as well as its
  // length.
  EXPECT_STREQ(formats->getNameByIndex(73).getString(), "IG_GFX_TEXTURE_FORMAT_CLUT_INDEX_ALPHA_16");
  int value = 0;
  // The opposite direction: a second name is still accepted as input and gives the value that X_4
  // has.
  EXPECT_EQ(formats->getValue("IG_GFX_TEXTURE_FORMAT_CLUT_INDEX4", &value), 0);
  EXPECT_EQ(value, IG_GFX_TEXTURE_FORMAT_X_4);
  EXPECT_STREQ(getMetaEnum_IG_GFX_PIXEL_PIPELINE_MODE()->getName(IG_GFX_PIXEL_PIPELINE_MODE_SHADER).getString(),
               "IG_GFX_PIXEL_PIPELINE_MODE_DX_PIXEL_SHADER");
  // The constants carry the same values as the tables.
  static_assert(IG_GFX_TEXTURE_FORMAT_DDS == 0x8001 && IG_GFX_TEXTURE_FORMAT_HAS_CLUT_MASK == -65536);
  // Checked when compiling, so a changed constant stops the build before a test runs. Together
  // with the spot checks, which expect -65536 for the mask and 2 for the 8-bit index size, this
  // holds constants and tables to the same numbers.
  static_assert(IG_GFX_IMAGE_ORDER_DEFAULT == 100 && IG_GFX_INDEX_SIZE_8_BIT == 2);
}

}  // namespace
