// The GE's interleaved vertex: weights, texture coordinates, colour, normal
// and position, in that order, each 8-bit, 16-bit or float and aligned to
// its own size, described by one vertex-type word.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

// Components of a GE vertex, in the order of the layout's offsets.
enum igGEComponent : int { kGEWeight = 0, kGETexture = 1, kGEColour = 2, kGENormal = 3, kGEPosition = 4 };

// Fields of the vertex-type word.
inline constexpr uint32_t kGETextureBits = 0x3;      // bits 0-1
inline constexpr uint32_t kGEColourBits = 0x1C;      // bits 2-4
inline constexpr uint32_t kGENormalShift = 5;        // bits 5-6
inline constexpr uint32_t kGEPositionShift = 7;      // bits 7-8
inline constexpr uint32_t kGEWeightShift = 9;        // bits 9-10
inline constexpr uint32_t kGEIndexBits = 0x1800;     // bits 11-12
inline constexpr uint32_t kGEWeightCountShift = 14;  // bits 14-16: weights minus one
// Every field above (bits 0-12 and 14-16); the GE's others (morph count,
// transform bypass) change how many bytes a vertex takes or what it means.
inline constexpr uint32_t kGELayoutBits = 0x1DFFF;
// Colour codes, in place in bits 2-4.
inline constexpr uint32_t kGEColour565 = 0x10;
inline constexpr uint32_t kGEColour5551 = 0x14;
inline constexpr uint32_t kGEColour4444 = 0x18;
inline constexpr uint32_t kGEColour8888 = 0x1C;
// The GE blends with at most this many matrices a vertex.
inline constexpr uint32_t kGEMaxWeights = 8;

// Byte size of one element of each component (0 when absent), except the
// colour, which holds the type word's colour bits in place.
struct igGEComponentSizes {
  uint8_t size[5] = {};
};

// Where each component lies in one GE vertex.
struct igGEVertexLayout {
  uint32_t type = 0;
  uint16_t offset[5] = {};  // by igGEComponent; 0 for absent components
  uint16_t stride = 0;
};

// Answers the sizes a type word describes: a format code f gives {0, 1, 2, 4}[f].
igGEComponentSizes getComponentSizes(uint32_t type);

// The offsets and stride of the sizes, with weightCount weights. When *type
// is 0 it is built from the sizes first (each size s gives the format code
// {0, 1, 2, 3, 3}[s], plus weightCount - 1 in bits 14-16).
void computeVertexLayout(uint32_t* type, const igGEComponentSizes& sizes, uint32_t weightCount,
                         igGEVertexLayout* layout);

// The number of blend matrices a vertex's weights reach: one more than the
// largest index byte of indexData (count x indexCount bytes), or without
// index data weightsPerVertex; the GE carries the weights when it is at
// most kGEMaxWeights, the processor skins otherwise.
uint32_t countBlendMatrices(const uint8_t* indexData, uint32_t count, uint32_t indexCount, uint32_t weightsPerVertex);

// The layout of a vertex array of the vertex format word `format`: float
// positions, normals and texture coordinates, 8888 colours, and blendMatrices
// float weights unless software skinning leaves the weights out.
igGEVertexLayout computeLayout(uint32_t format, uint32_t blendMatrices, bool softwareSkinning);

// Whether a vertex of this many blend matrices is skinned by the processor
// rather than by the GE.
inline bool needsSoftwareSkinning(uint32_t weightCount, uint32_t blendMatrices) {
  return weightCount > 0 && blendMatrices > kGEMaxWeights;
}

// Answers the number of weights a type word's vertices carry (0 without a weight field).
inline uint32_t geWeightCount(uint32_t type) {
  return ((type >> kGEWeightShift) & 3) ? ((type >> kGEWeightCountShift) & 7) + 1 : 0;
}

// One entry of the GE format table: the engine texture format `key`, the
// format its data is kept in, the GE pixel format code, whether it has a
// palette, whether it is swizzled, and its built-in palette kind (-1 none,
// 1 alpha ramp, 2 grey ramp, 3 4+4 ramp).
struct igGEFormatEntry {
  int key;
  int keptAs;
  int geCode;
  bool palette;
  bool swizzled;
  int builtInPalette;
};

// Looks up an engine texture format: answers the entry's index and stores its
// GE code in *geCode; answers -1 with *geCode 0 when the format has no entry
// (index 0 is a real entry, so 0 cannot mean absent).
int lookupTextureFormat(int format, int* geCode);
const igGEFormatEntry& getGEFormatEntry(int index);
inline constexpr int kGEFormatCount = 15;

// The colour bits of a 16-bit vertex colour kept in texture format
// `userID`: 565 for 0, else (4 + the format's GE code) in bits 2-4.
uint32_t geColourCodeOf(int userID);

}  // namespace Gap::Gfx
