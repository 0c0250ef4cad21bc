/*
 * Translates between component sizes, the vertex-type word and byte offsets, and maps engine
 * texture formats to GE codes. computeLayout picks sizes from a format word and passes them with a
 * zero type to computeVertexLayout, which builds the word and then places the components.
 * getComponentSizes goes the other way, from a word to sizes. Colour is the exception throughout:
 * its entry holds type bits, not a byte count.
 */
#include "engine/gfx/psp/igGEVertexLayout.h"

#include <algorithm>

namespace Gap::Gfx {

namespace {

constexpr uint8_t kSizeOfCode[4] = {0, 1, 2, 4};
// Size 3 has no code of its own and shares code 3 with size 4.
constexpr uint32_t kCodeOfSize[5] = {0, 1, 2, 3, 3};

// Searched by the first column. The second differs from it where data is kept in another format:
// key 5 is kept as 7 and has the same GE code, 3, as key 7.
constexpr igGEFormatEntry kGEFormats[kGEFormatCount] = {
    {7, 7, 3, false, false, -1},             // RGBA_8888_32
    {8, 8, 1, false, false, -1},             // RGBA_5551_16
    {9, 9, 2, false, false, -1},             // RGBA_4444_16
    {10, 10, 0, false, false, -1},           // RGB_565_16
    {0x10000, 0x10000, 5, true, false, -1},  // X_8
    {0x10001, 0x10001, 4, true, false, -1},  // X_4
    {0, 0, 5, true, false, 2},               // L_8
    {1, 1, 5, true, false, 1},               // A_8
    {2, 2, 5, true, false, 3},               // LA_44_8
    {5, 7, 3, false, false, -1},             // RGB_888_24
    {3, 2, 5, true, false, 3},               // LA_88_16
    {0x2A, 0x2A, 5, true, true, -1},         // tiled 8-bit
    {0x2B, 0x2B, 4, true, true, -1},         // tiled 4-bit
    {0x10003, 0x10003, 6, true, false, -1},  // 16-bit indices
    {0x10004, 0x10004, 7, true, false, -1},  // 32-bit indices
};

// An alignment of 0, which an absent component has, returns the value unchanged and so never
// reaches the division. With alignment 4, 6 becomes 8.
uint32_t alignUp(uint32_t value, uint32_t alignment) {
  return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}

}  // namespace

igGEComponentSizes getComponentSizes(uint32_t type) {
  igGEComponentSizes sizes;
  sizes.size[kGEWeight] = kSizeOfCode[(type >> kGEWeightShift) & 3];
  sizes.size[kGETexture] = kSizeOfCode[type & kGETextureBits];
  sizes.size[kGEColour] = static_cast<uint8_t>(type & kGEColourBits);
  sizes.size[kGENormal] = kSizeOfCode[(type >> kGENormalShift) & 3];
  sizes.size[kGEPosition] = kSizeOfCode[(type >> kGEPositionShift) & 3];
  return sizes;
}

void computeVertexLayout(uint32_t* type, const igGEComponentSizes& sizes, uint32_t weightCount,
                         igGEVertexLayout* layout) {
  const uint8_t* s = sizes.size;
  const uint32_t weightSize = weightCount > 0 ? s[kGEWeight] : 0;
  if (*type == 0) {
    // The sizes are clamped to 4 because kCodeOfSize has five entries.
    uint32_t word = kCodeOfSize[std::min<uint32_t>(s[kGEPosition], 4)] << kGEPositionShift |
                    kCodeOfSize[std::min<uint32_t>(s[kGENormal], 4)] << kGENormalShift |
                    (s[kGEColour] & kGEColourBits) | kCodeOfSize[std::min<uint32_t>(weightSize, 4)] << kGEWeightShift |
                    kCodeOfSize[std::min<uint32_t>(s[kGETexture], 4)];
    // weightSize is nonzero only when weightCount is, so the subtraction cannot wrap. The count
    // must not exceed 8, since 7 fills the three-bit field.
    if (weightSize > 0) word |= (weightCount - 1) << kGEWeightCountShift;
    *type = word;
  }
  *layout = igGEVertexLayout{};
  layout->type = *type;
  const uint32_t colourSize = s[kGEColour] == 0 ? 0 : (s[kGEColour] & kGEColourBits) == kGEColour8888 ? 4 : 2;
  // Each component in order: its alignment and the bytes it takes.
  const uint32_t alignments[5] = {weightSize, s[kGETexture], colourSize, s[kGENormal], s[kGEPosition]};
  const uint32_t takes[5] = {weightCount * weightSize, 2u * s[kGETexture], colourSize, 3u * s[kGENormal],
                             3u * s[kGEPosition]};
  uint32_t at = 0;
  uint32_t largest = 1;
  for (int c = kGEWeight; c <= kGEPosition; ++c) {
    // An absent component keeps offset 0, which is also the offset of the first one present, so
    // presence must be read from the type word.
    if (takes[c] == 0) continue;
    at = alignUp(at, alignments[c]);
    layout->offset[c] = static_cast<uint16_t>(at);
    at += takes[c];
    // Position can be left out because it comes last: it starts on a multiple of its own size and
    // takes three times that, so the end is already aligned for it. Only the other components can
    // require padding.
    if (c != kGEPosition) largest = std::max(largest, alignments[c]);
  }
  layout->stride = static_cast<uint16_t>(alignUp(at, largest));
}

// Each index byte counts, even one whose weight is 0. Bytes 0, 2 and 5 give 6.
uint32_t countBlendMatrices(const uint8_t* indexData, uint32_t count, uint32_t indexCount, uint32_t weightsPerVertex) {
  if (!indexData || indexCount == 0) return weightsPerVertex;
  uint32_t largest = 0;
  const uint32_t total = count * indexCount;
  for (uint32_t i = 0; i < total; ++i) largest = std::max<uint32_t>(largest, indexData[i]);
  return largest + 1;
}

// Format 0x10007 (position, normal, colour, one texture set) gives type 0x1FF, with texture at 0,
// colour at 8, normal at 12, position at 24 and stride 36.
igGEVertexLayout computeLayout(uint32_t format, uint32_t blendMatrices, bool softwareSkinning) {
  igGEComponentSizes sizes;
  sizes.size[kGEPosition] = (format & 0x1) ? 4 : 0;
  sizes.size[kGENormal] = (format & 0x2) ? 4 : 0;
  sizes.size[kGEColour] = (format & 0x4) ? kGEColour8888 : 0;
  sizes.size[kGETexture] = ((format >> 16) & 0xF) ? 4 : 0;
  const uint32_t weights = ((format >> 4) & 0xF) && !softwareSkinning ? std::max<uint32_t>(blendMatrices, 1) : 0;
  sizes.size[kGEWeight] = weights ? 4 : 0;
  uint32_t type = 0;
  igGEVertexLayout layout;
  computeVertexLayout(&type, sizes, weights, &layout);
  return layout;
}

int lookupTextureFormat(int format, int* geCode) {
  for (int i = 0; i < kGEFormatCount; ++i) {
    if (kGEFormats[i].key == format) {
      *geCode = kGEFormats[i].geCode;
      return i;
    }
  }
  *geCode = 0;
  return -1;
}

// The index is not checked: it must be 0 to 14, so test for the -1 of a failed lookup first.
const igGEFormatEntry& getGEFormatEntry(int index) { return kGEFormats[index]; }

uint32_t geColourCodeOf(int userID) {
  // 0 has to be caught before the lookup, because key 0 is L_8 in the table, whose code 5 would
  // give 0x24, outside the colour bits. Format 8 has code 1 and gives (4 + 1) * 4 = 0x14, which is
  // 5551.
  if (userID == 0) return kGEColour565;
  int geCode = 0;
  lookupTextureFormat(userID, &geCode);
  return static_cast<uint32_t>(4 + geCode) * 4;
}

}  // namespace Gap::Gfx
