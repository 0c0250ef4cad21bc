/*
 * Makes PNG files in memory from computed pictures, takes files apart into chunks and joins them
 * again, and decodes files with libpng for comparison. igPngSample is the source of the pixel
 * values: packedRows packs them for igWritePng, and a test can call it again to work out what a
 * reader should give. A chunk edit takes the list from igPngChunks, changes it and hands it to
 * igPngFile, which computes fresh CRCs. libpng reports a failure by jumping back to the setjmp in
 * igWritePng or igDecodePng, which then destroys the libpng structs and answers an empty string or
 * false.
 */
#include "tests/engine/gfx/image/igPngTestFiles.h"

#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace Gap::Gfx::testing {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed because libpng, given a null flush function, falls back to its own, which would treat the
// std::string behind the io pointer as a FILE.
void flushNothing(png_structp) {}

struct Source {
  const std::string* bytes;
  std::size_t position;
};

void takeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to igDecodePng's setjmp, so the copy below is not reached
  // when the bytes run out.
  if (source->position + length > source->bytes->size()) png_error(png, "end of file");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}

uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  // The step through uint8_t stops a signed char from spreading its sign bit over the higher
  // bytes. Bytes 00 00 01 2C give 300.
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

std::string bigEndianBytes(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// The array has a ninth byte, the closing zero, so its users pass the length 8 themselves.
const char kSignature[] = "\x89PNG\r\n\x1a\n";

// The picture's rows as PNG stores them (samples packed, 16-bit ones big-endian).
std::vector<std::vector<png_byte>> packedRows(const igPngPicture& p) {
  const int channels = igPngChannels(p.colorType);
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < p.height; ++y) {
    const std::size_t bits = static_cast<std::size_t>(p.width) * channels * p.bitDepth;
    // Rounded up to whole bytes: 5 pixels of 4 bits are 20 bits and take 3 bytes. The zero fill
    // matters because small samples are or-ed in.
    std::vector<png_byte> row((bits + 7) / 8, 0);
    std::size_t bit = 0;
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < channels; ++c, bit += p.bitDepth) {
        const unsigned int s = igPngSample(p, x, y, c);
        if (p.bitDepth == 16) {
          row[bit / 8] = static_cast<png_byte>(s >> 8);
          row[bit / 8 + 1] = static_cast<png_byte>(s);
        } else {
          // The leftmost sample goes into the highest bits. At 2 bits the third sample has bit = 4
          // and is shifted by 8 - 2 - 4 = 2; at 8 bits the shift is 0.
          row[bit / 8] |= static_cast<png_byte>(s << (8 - p.bitDepth - bit % 8));
        }
      }
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

int igPngChannels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// A fixed formula, so writer and test agree without storing pixels. Pixel (1, 0), channel 0 mixes
// to 37: 5 at 4 bits, 1 in a palette of 12 entries, and 37 * 257 + 1 = 0x2526 at 16 bits, where x
// makes the low byte differ from the high one. A palette count of 0 is taken as 1 to avoid a
// modulo by zero.
unsigned int igPngSample(const igPngPicture& p, int x, int y, int c) {
  const unsigned int mixed = static_cast<unsigned int>(x * 37 + y * 101 + c * 53 + x * y * 7);
  if (p.colorType == PNG_COLOR_TYPE_PALETTE) {
    const unsigned int limit = 1u << p.bitDepth;
    const unsigned int entries = p.paletteEntries > 0 ? static_cast<unsigned int>(p.paletteEntries) : 1;
    return mixed % (entries < limit ? entries : limit);
  }
  if (p.bitDepth == 16) return (mixed * 257u + static_cast<unsigned int>(x)) & 0xFFFFu;
  return mixed & ((1u << p.bitDepth) - 1);
}

std::string igWritePng(const igPngPicture& p) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const std::vector<std::vector<png_byte>> rows = packedRows(p);
  std::vector<png_bytep> rowPointers;
  for (const auto& row : rows) rowPointers.push_back(const_cast<png_bytep>(row.data()));
  std::vector<png_color> palette(static_cast<std::size_t>(p.paletteEntries));
  std::vector<png_byte> alphas(static_cast<std::size_t>(p.transparentCount));
  // The string and the vectors are built above this point, so a jump back from libpng skips none
  // of their destructors.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &bytes, &appendBytes, &flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.bitDepth,
               p.colorType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (p.paletteEntries > 0) {
    for (int i = 0; i < p.paletteEntries; ++i)
      palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(2 * i), static_cast<png_byte>(3 * i)};
    png_set_PLTE(png, info, palette.data(), p.paletteEntries);
  }
  if (p.transparentCount > 0) {
    if (p.colorType == PNG_COLOR_TYPE_PALETTE) {
      // The cast wraps at 256: entry 246 gets alpha 0.
      for (int i = 0; i < p.transparentCount; ++i) alphas[i] = static_cast<png_byte>(10 + i);
      png_set_tRNS(png, info, alphas.data(), p.transparentCount, nullptr);
    } else {
      png_color_16 colour = {};
      // libpng takes the transparent colour from gray for a grey file and from red, green and blue
      // for an RGB one, so channel 0 goes into both.
      colour.gray = static_cast<png_uint_16>(igPngSample(p, 0, 0, 0));
      colour.red = colour.gray;
      colour.green = static_cast<png_uint_16>(igPngSample(p, 0, 0, 1));
      colour.blue = static_cast<png_uint_16>(igPngSample(p, 0, 0, 2));
      png_set_tRNS(png, info, nullptr, 0, &colour);
    }
  }
  if (p.significantBits) {
    png_color_8 bits = *p.significantBits;
    png_set_sBIT(png, info, &bits);
  }
  png_write_info(png, info);
  png_write_image(png, rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::vector<igPngChunk> igPngChunks(const std::string& file) {
  std::vector<igPngChunk> chunks;
  if (file.size() < 8 || file.compare(0, 8, kSignature, 8) != 0) return chunks;
  std::size_t at = 8;
  // 12 is the size of a chunk without data: length, type and CRC of 4 bytes each. A shorter tail
  // ends the loop and keeps the chunks found so far, while a length that runs past the end empties
  // the list. The CRC is not compared.
  while (at + 12 <= file.size()) {
    const uint32_t length = bigEndian(file, at);
    if (at + 12 + length > file.size()) return {};
    chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

std::string igPngFile(const std::vector<igPngChunk>& chunks) {
  std::string file(kSignature, 8);
  for (const igPngChunk& chunk : chunks) {
    const std::string typed = chunk.type + chunk.data;
    // The CRC covers type and data but not the length field, hence the joined string.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    file +=
        bigEndianBytes(static_cast<uint32_t>(chunk.data.size())) + typed + bigEndianBytes(static_cast<uint32_t>(crc));
  }
  return file;
}

// Without a chunk of the type the chunks are joined again unchanged; a file igPngChunks cannot
// take apart comes back as the bare signature.
std::string igReplacePngChunk(const std::string& file, const char* type, const std::string& data) {
  std::vector<igPngChunk> chunks = igPngChunks(file);
  for (igPngChunk& chunk : chunks)
    if (chunk.type == type) {
      chunk.data = data;
      break;
    }
  return igPngFile(chunks);
}

bool igHasPngChunk(const std::string& file, const char* type) {
  for (const igPngChunk& chunk : igPngChunks(file))
    if (chunk.type == type) return true;
  return false;
}

// The palette, alphas and significant bits are assigned when the file has them; otherwise they
// keep what the caller passed in, so a reused struct can show an earlier file's values.
bool igDecodePng(const std::string& file, igDecodedPng& decoded) {
  Source source{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::vector<uint8_t>>& rows = decoded.rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, &takeBytes);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int interlace = 0;
  // Read before the transforms below are set, so bit depth and colour type are those of the file,
  // not of the decoded rows.
  png_get_IHDR(png, info, &width, &height, &decoded.bitDepth, &decoded.colorType, &interlace, nullptr, nullptr);
  decoded.width = static_cast<int>(width);
  decoded.height = static_cast<int>(height);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries)) decoded.palette.assign(palette, palette + entries);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  // For grey and RGB files tRNS holds a colour instead of alphas and the pointer stays null.
  if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) && alphas)
    decoded.alphas.assign(alphas, alphas + alphaCount);
  png_color_8p bits = nullptr;
  if (png_get_sBIT(png, info, &bits)) decoded.significantBits = *bits;
  png_set_strip_16(png);
  png_set_packing(png);
  // Has to follow the transforms and precede png_get_rowbytes, which then gives the unpacked size:
  // 5 pixels of 4 bits take 5 bytes instead of 3.
  png_read_update_info(png, info);
  rows.assign(height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  // Reads on to IEND, so a file cut after its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace Gap::Gfx::testing
