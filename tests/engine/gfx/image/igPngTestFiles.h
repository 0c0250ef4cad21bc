// PNG files for the PNG reader's and writer's tests, written with libpng
// itself from a picture of known samples, and the chunk edits that make
// files libpng would not write (a palette longer than the bit depth allows,
// damaged chunks).
#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Gap::Gfx::testing {

struct igPngPicture {
  int width = 5;
  int height = 3;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // PLTE entries of a palette file (entry i is (i, 2i, 3i) modulo 256);
  // the samples of a palette file are indices below this count.
  int paletteEntries = 0;
  // tRNS: the alphas of the first entries of a palette file (entry i gets
  // 10 + i); for grey and RGB files, any non-zero count gives the colour of
  // pixel (0, 0) as the transparent one.
  int transparentCount = 0;
  std::optional<png_color_8> significantBits;
};

// The samples per pixel of a PNG colour type.
int igPngChannels(int colorType);
// Sample c of pixel (x, y) (y = 0 is the file's top row), below 2^bitDepth
// (below the palette's length for a palette file).
unsigned int igPngSample(const igPngPicture& picture, int x, int y, int c);
// The picture written as a PNG file.
std::string igWritePng(const igPngPicture& picture);

// One chunk of a PNG file: its type and data.
struct igPngChunk {
  std::string type;
  std::string data;
};
// The chunks of a PNG file after its 8-byte signature (an empty list when it
// is not a whole file).
std::vector<igPngChunk> igPngChunks(const std::string& file);
// A PNG file of the chunks (each with its CRC).
std::string igPngFile(const std::vector<igPngChunk>& chunks);
// The file with the data of its first chunk of the type replaced (CRC made
// anew).
std::string igReplacePngChunk(const std::string& file, const char* type, const std::string& data);
// Whether the file has a chunk of the type.
bool igHasPngChunk(const std::string& file, const char* type);

// A PNG file decoded by libpng: rows top first, samples of 8 bits (16-bit
// samples cut to their high byte, smaller ones one a byte, palette files as
// indices), with the palette and its tRNS alphas; false when libpng
// refuses it.
struct igDecodedPng {
  int width = 0;
  int height = 0;
  int colorType = 0;
  int bitDepth = 0;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette;
  std::vector<uint8_t> alphas;
  std::optional<png_color_8> significantBits;
};
bool igDecodePng(const std::string& file, igDecodedPng& decoded);

}  // namespace Gap::Gfx::testing
