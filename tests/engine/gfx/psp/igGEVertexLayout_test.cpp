// The GE vertex layout: type words, offsets and strides of component sizes,
// the format table, blend-matrix counts, and packing a vertex array's
// components into GE vertices and back.
#include "engine/gfx/psp/igGEVertexLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/psp/igGEVertexPacking.h"

namespace Gap::Gfx {
namespace {

// Checks how component sizes become a GE type word, offsets and a stride, and how vertices are
// packed by that layout and unpacked again. Sizes or a vertex array format go in, the resulting
// layout drives packVertices and unpackVertices, and the number of blend matrices decides whether
// the weights stay in the GE vertex at all. Offsets are listed in the order weight, texture,
// colour, normal, position, which is also their order in memory. Where a function could leave
// bytes untouched, buffers are filled beforehand with a value that would show it.
struct LayoutCase {
  const char* name;
  uint8_t weight, texture, colour, normal, position;
  uint32_t weightCount;
  uint16_t offset[5];
  uint16_t stride;
};

TEST(GEVertexLayout, OffsetsAndStrideOfSizes) {
  // Each component starts at a multiple of its own element size, and an absent one has offset 0.
  // In the last case the weight takes byte 0, the colour moves up to 2, the normal fills 4 to 9,
  // and the float position moves up to 12, which gives a stride of 24.
  const LayoutCase cases[] = {
      {"float position, 16-bit texture", 0, 2, 0, 0, 4, 0, {0, 0, 0, 0, 4}, 16},
      {"two weights, texture, 8888, normal, position", 4, 4, kGEColour8888, 4, 4, 2, {0, 8, 16, 20, 32}, 44},
      {"16-bit texture, 565, 16-bit position", 0, 2, kGEColour565, 0, 2, 0, {0, 0, 4, 0, 6}, 12},
      {"8-bit texture, float position", 0, 1, 0, 0, 4, 0, {0, 0, 0, 0, 4}, 16},
      {"8-bit position alone", 0, 0, 0, 0, 1, 0, {0, 0, 0, 0, 0}, 3},
      {"one 8-bit weight, 4444, 16-bit normal", 1, 0, kGEColour4444, 2, 4, 1, {0, 0, 2, 4, 12}, 24},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    igGEComponentSizes sizes;
    sizes.size[kGEWeight] = c.weight;
    sizes.size[kGETexture] = c.texture;
    sizes.size[kGEColour] = c.colour;
    sizes.size[kGENormal] = c.normal;
    sizes.size[kGEPosition] = c.position;
    // A type word of 0 asks for the word to be built from the sizes; any sizes that are already
    // described by a nonzero word would not be written into it.
    uint32_t type = 0;
    igGEVertexLayout layout;
    computeVertexLayout(&type, sizes, c.weightCount, &layout);
    EXPECT_EQ(layout.stride, c.stride);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layout.offset[i], c.offset[i]) << "component " << i;
    // The word built from the sizes describes the same sizes.
    const igGEComponentSizes back = getComponentSizes(type);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.size[i], sizes.size[i]) << "component " << i;
    // The word stores the weight count less one, so an empty count field alone would mean one
    // weight. Cases without a weight component must still answer 0.
    EXPECT_EQ(geWeightCount(type), c.weightCount);
    EXPECT_EQ(layout.type, type);
  }
}

TEST(GEVertexLayout, TypeWordBitsAndAGivenWordKept) {
  igGEComponentSizes sizes;
  sizes.size[kGEWeight] = 4;
  sizes.size[kGETexture] = 4;
  sizes.size[kGEColour] = kGEColour8888;
  sizes.size[kGENormal] = 4;
  sizes.size[kGEPosition] = 4;
  uint32_t type = 0;
  igGEVertexLayout layout;
  computeVertexLayout(&type, sizes, 2, &layout);
  // From the left: position, normal, colour, weight and texture, then the weight count. Four-byte
  // components have the code 3, and two weights are stored as 1 at bit 14, which makes 0x47FF.
  EXPECT_EQ(type, 3u << 7 | 3u << 5 | 0x1Cu | 3u << 9 | 3u | 1u << 14);
  // A word given by the caller stays as it is.
  uint32_t given = 0x123;
  computeVertexLayout(&given, sizes, 2, &layout);
  EXPECT_EQ(given, 0x123u);
  EXPECT_EQ(layout.type, 0x123u);
}

// The codes are already shifted to the colour field's place at bit 2 of the type word, so they can
// be combined with it directly: 0x18 is 6 << 2.
TEST(GEVertexLayout, ColourCodesOfSixteenBitColours) {
  EXPECT_EQ(geColourCodeOf(9), 0x18u);   // RGBA_4444_16
  EXPECT_EQ(geColourCodeOf(8), 0x14u);   // RGBA_5551_16
  EXPECT_EQ(geColourCodeOf(10), 0x10u);  // RGB_565_16
  EXPECT_EQ(geColourCodeOf(0), 0x10u);   // no format: 565
}

TEST(GEVertexLayout, FormatTableLookup) {
  // Starts at a value no lookup answers, so the first check proves that the code was written.
  int code = -7;
  EXPECT_EQ(lookupTextureFormat(7, &code), 0);  // RGBA_8888_32, the first entry
  EXPECT_EQ(code, 3);
  EXPECT_EQ(lookupTextureFormat(5, &code), 9);  // RGB_888_24 is kept as 8888
  EXPECT_EQ(code, 3);
  // The kept-as value is a texture format number, not a row of this table: 7 is the format looked
  // up first above.
  EXPECT_EQ(getGEFormatEntry(9).keptAs, 7);
  EXPECT_EQ(lookupTextureFormat(3, &code), 10);  // LA_88_16: a 4+4 ramp
  EXPECT_EQ(getGEFormatEntry(10).builtInPalette, 3);
  EXPECT_TRUE(getGEFormatEntry(lookupTextureFormat(0x2B, &code)).swizzled);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(lookupTextureFormat(0x1234, &code), -1);
  // An unknown format also resets the code, which still held 4 from the lookup before.
  EXPECT_EQ(code, 0);
}

TEST(GEVertexLayout, VertexArrayLayoutsAndSkinning) {
  // Positions, normals, colours, one texture set and two weights.
  const uint32_t format = 0x1 | 0x2 | 0x4 | 2u << 4 | 1u << 16;
  // Two float weights take 8 bytes, the texture pair 8, the colour 4, the normal 12 and the
  // position 12: 44 in all.
  igGEVertexLayout layout = computeLayout(format, 2, false);
  EXPECT_EQ(layout.stride, 44);
  const uint16_t offsets[5] = {0, 8, 16, 20, 32};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(layout.offset[i], offsets[i]);
  EXPECT_EQ(geWeightCount(layout.type), 2u);
  // Weights that reach blend matrix 9 are the processor's: no weight field.
  const uint8_t indices[] = {0, 9, 3, 1};
  // The count is the highest index plus one, not the number of different indices: 0, 9, 3 and 1
  // give 10.
  const uint32_t matrices = countBlendMatrices(indices, 2, 2, 2);
  EXPECT_EQ(matrices, 10u);
  EXPECT_TRUE(needsSoftwareSkinning(2, matrices));
  layout = computeLayout(format, matrices, true);
  EXPECT_EQ(geWeightCount(layout.type), 0u);
  // The 8 bytes of the two weights are gone from the 44.
  EXPECT_EQ(layout.stride, 36);
  // Without index data, one matrix a weight.
  EXPECT_EQ(countBlendMatrices(nullptr, 2, 0, 3), 3u);
  EXPECT_FALSE(needsSoftwareSkinning(3, 3));
  // Without weights there is nothing to blend, however many matrices are given.
  EXPECT_FALSE(needsSoftwareSkinning(0, 12));
  // Positions alone.
  layout = computeLayout(0x1, 0, false);
  EXPECT_EQ(layout.stride, 12);
  EXPECT_EQ(layout.type, 3u << 7);
}

// The GE ties a weight to a matrix by its slot, so packing must sort weights by index. Vertex 0
// has 0.5, 0.3 and 0.2 for matrices 2, 0 and 1, and its slots become 0.3, 0.2, 0.5.
TEST(GEVertexPacking, WeightsGoToTheSlotsOfTheirIndicesAndBack) {
  const uint32_t format = 0x1 | 0x4 | 3u << 4 | 1u << 16;
  std::vector<float> positions = {1, 2, 3, 4, 5, 6};
  std::vector<uint32_t> colours = {0x11223344, 0x55667788};
  std::vector<float> tex = {0.25f, 0.5f, 0.75f, 1.0f};
  std::vector<float> weights = {0.5f, 0.3f, 0.2f, 0.0f, 1.0f, -1.0f};
  std::vector<uint8_t> indices = {2, 0, 1, 0, 1, 2};
  const uint32_t matrices = countBlendMatrices(indices.data(), 2, 3, 3);
  ASSERT_EQ(matrices, 3u);
  const igGEVertexLayout layout = computeLayout(format, matrices, false);
  // The filler makes a slot that packing neither writes nor clears differ from the expected 0.
  std::vector<uint8_t> buffer(2 * layout.stride, 0xEE);
  igGEVertexComponents source{
      positions.data(), nullptr, colours.data(), tex.data(), weights.data(), indices.data(), 3, 3};
  packVertices(buffer.data(), 2, layout, source);

  auto weightAt = [&](uint32_t v, uint32_t slot) {
    float value;
    std::memcpy(&value, buffer.data() + v * layout.stride + layout.offset[kGEWeight] + 4 * slot, 4);
    return value;
  };
  EXPECT_EQ(weightAt(0, 0), 0.3f);
  EXPECT_EQ(weightAt(0, 1), 0.2f);
  EXPECT_EQ(weightAt(0, 2), 0.5f);
  // Weights of 0 or below leave their slot cleared.
  EXPECT_EQ(weightAt(1, 0), 0.0f);
  EXPECT_EQ(weightAt(1, 1), 1.0f);
  EXPECT_EQ(weightAt(1, 2), 0.0f);

  // Back out: the GE weights a slot, the indices the slot numbers.
  std::vector<float> outPositions(6), outTex(4), outWeights(6);
  std::vector<uint32_t> outColours(2);
  std::vector<uint8_t> outIndices(6, 0xFF);
  igGEVertexComponents target{
      outPositions.data(), nullptr, outColours.data(), outTex.data(), outWeights.data(), outIndices.data(), 3, 3};
  unpackVertices(buffer.data(), 2, layout, target);
  EXPECT_EQ(outPositions, positions);
  EXPECT_EQ(outColours, colours);
  EXPECT_EQ(outTex, tex);
  // The weights come back in slot order, not in the order they were given, and the -1 has become
  // 0. The result is therefore equivalent to the source but not identical, which is why it is
  // packed once more below.
  EXPECT_EQ(outWeights, (std::vector<float>{0.3f, 0.2f, 0.5f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(outIndices, (std::vector<uint8_t>{0, 1, 2, 0, 1, 2}));

  // Packing the unpacked form again gives the same GE vertices.
  std::vector<uint8_t> again(buffer.size(), 0xEE);
  packVertices(again.data(), 2, layout, target);
  EXPECT_EQ(again, buffer);
}

// The layout carries two weight slots, but the second index asks for slot 7. Written blindly, it
// would land at byte 28, beyond the 20-byte vertex.
TEST(GEVertexPacking, AnIndexPastTheCarriedSlotsIsSkipped) {
  const igGEVertexLayout layout = computeLayout(0x1 | 2u << 4, 2, false);
  std::vector<float> positions = {1, 2, 3};
  std::vector<float> weights = {0.5f, 0.5f};
  std::vector<uint8_t> indices = {1, 7};
  // Eight guard bytes follow the vertex and must keep their filler.
  std::vector<uint8_t> buffer(layout.stride + 8, 0xEE);
  packVertices(buffer.data(), 1, layout,
               {positions.data(), nullptr, nullptr, nullptr, weights.data(), indices.data(), 2, 2});
  float slots[2];
  std::memcpy(slots, buffer.data() + layout.offset[kGEWeight], 8);
  // No weight names slot 0, so it reads as cleared. The skipped weight is not moved into it.
  EXPECT_EQ(slots[0], 0.0f);
  EXPECT_EQ(slots[1], 0.5f);
  for (size_t i = layout.stride; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE);
}

}  // namespace
}  // namespace Gap::Gfx
