// An image class that reflects the field `_ddsHeader` in which the DDS
// reader keeps the file's 124-byte header (the platform's image class has
// none), and DDS files as byte strings, for the reader's tests and fuzz
// harness.
//
// A program that uses the class defines its field table and meta object
// once, with IG_DEFINE_DDS_HEADER_IMAGE() inside namespace Gap::Gfx.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

class igDdsHeaderImage : public igImage {
  IG_DECLARE_META(igDdsHeaderImage)

 public:
  igDdsHeaderImage() = default;

  unsigned char _ddsHeader[124];
};

// Inside namespace Gap::Gfx.
#define IG_DEFINE_DDS_HEADER_IMAGE()                                   \
  IG_FIELDS(igDdsHeaderImage) = {                                      \
      IG_FIELD(::Gap::Core::igUnsignedCharArrayMetaField, _ddsHeader), \
  };                                                                   \
  IG_DEFINE_META(igDdsHeaderImage, igImage, .fields = &igDdsHeaderImage::_fields, .libraryGuard = &igGfxLibraryGuard)

namespace testing {

// The fields of a DDS file's header that the reader looks at.
struct DdsHeader {
  uint32_t size = 124;
  uint32_t flags = 0x1007;
  uint32_t height = 0;
  uint32_t width = 0;
  uint32_t pixelFlags = 0x4;
  uint32_t fourCC = 0;
  uint32_t bitCount = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
};

inline uint32_t ddsFourCC(const char* code) {
  return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// The 31 header words, in file order.
inline void ddsHeaderWords(const DdsHeader& h, uint32_t* words) {
  for (int i = 0; i < 31; ++i) words[i] = 0;
  words[0] = h.size;
  words[1] = h.flags;
  words[2] = h.height;
  words[3] = h.width;
  words[18] = 32;
  words[19] = h.pixelFlags;
  words[20] = h.fourCC;
  words[21] = h.bitCount;
  for (int i = 0; i < 4; ++i) words[22 + i] = h.masks[i];
}

// "DDS ", the header and the data; `swapped` writes every number with the
// other byte order.
inline std::string ddsFile(const DdsHeader& h, const std::string& data, bool swapped = false) {
  uint32_t words[31];
  ddsHeaderWords(h, words);
  auto put = [swapped](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * (swapped ? 3 - i : i)) & 0xFF);
  };
  std::string bytes;
  put(bytes, ddsFourCC("DDS "));
  for (uint32_t word : words) put(bytes, word);
  return bytes + data;
}

}  // namespace testing
}  // namespace Gap::Gfx
