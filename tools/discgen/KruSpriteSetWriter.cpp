#include "tools/discgen/KruSpriteSetWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igImage.h"
#include "game/ui/SpriteSetText.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruImagePng.h"

namespace koru2::discgen {
namespace {

using Gap::Core::igSmartPointer;
using Gap::Gfx::igImage;

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// 5 x 7 block letters, one byte a row, bit 4 the left column.
struct Glyph {
  char c;
  uint8_t rows[kGlyphHeight];
};

constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};

const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == '_') c = ' ';
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;
}

// A frame narrower or lower than this has no room for a border: it is plain
// opaque white, a piece the game stretches and tints (the UI's 1 x 1 frame).
constexpr int kPlainBelow = 5;
constexpr int kBorder = 2;
constexpr uint32_t kBorderColour = 0xF0F0F0;
// A plate's alpha: its colour shows, and so do the text over it and the
// scene under it.
constexpr uint8_t kPlateAlpha = 112;

// How a frame is drawn, from its label's first character.
enum class FrameStyle { kSolid, kPlate, kOutline };

FrameStyle StyleOf(const std::string& label) {
  if (!label.empty() && label[0] == '~') return FrameStyle::kPlate;
  if (!label.empty() && label[0] == '#') return FrameStyle::kOutline;
  return FrameStyle::kSolid;
}

// Saturated frame colours, each readable under white letters.
constexpr uint32_t kFrameColours[] = {0xC03030, 0x2F7FD0, 0x30A050, 0xD08020, 0x8040C0, 0x20A0A0, 0xC04090};

// RGBA pixels, row 0 at the top, as frames are described.
struct Canvas {
  int width;
  int height;
  std::vector<uint8_t> pixels;

  void Put(int x, int y, uint32_t rgb, uint8_t alpha = 255) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = alpha;
  }
  void Fill(int x, int y, int w, int h, uint32_t rgb, uint8_t alpha = 255) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) Put(i, j, rgb, alpha);
    }
  }
};

// The label centred in the rectangle at the largest whole scale that fits
// with a margin; left out when it does not fit the rectangle even at scale 1,
// so that no frame draws into its neighbours.
void DrawLabel(Canvas& canvas, const std::string& label, int x, int y, int w, int h) {
  const int advance = kGlyphWidth + 1;
  const int textWidth = static_cast<int>(label.size()) * advance - 1;
  if (label.empty() || textWidth <= 0 || textWidth > w || kGlyphHeight > h) return;
  int scale = 1;
  while ((scale + 1) * textWidth <= w - 8 && (scale + 1) * kGlyphHeight <= h - 8) ++scale;
  const int left = x + (w - scale * textWidth) / 2;
  const int top = y + (h - scale * kGlyphHeight) / 2;
  for (size_t n = 0; n < label.size(); ++n) {
    const Glyph* glyph = FindGlyph(label[n]);
    if (!glyph) continue;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (glyph->rows[row] & (0x10 >> column)) {
          canvas.Fill(left + (static_cast<int>(n) * advance + column) * scale, top + row * scale, scale, scale,
                      0xFFFFFF);
        }
      }
    }
  }
}

}  // namespace

std::vector<std::string> SpriteSetLabels(const std::string& description) {
  ui::SpriteSetDescription parsed;
  if (ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(description.data()), description.size(), parsed) !=
      ui::SpriteSetTextResult::kOk) {
    return {};
  }
  std::vector<std::string> labels;
  size_t at = 0;
  for (int line = 0; line < 3 + parsed.frameCount; ++line) {
    const size_t end = description.find("\r\n", at);
    if (line >= 3) labels.push_back(description.substr(at, description.find(' ', at) - at));
    at = end + 2;
  }
  return labels;
}

bool WriteSpriteSet(const std::string& description, SpriteSetFiles& out, std::string& message) {
  ui::SpriteSetDescription parsed;
  const ui::SpriteSetTextResult result =
      ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(description.data()), description.size(), parsed);
  if (result != ui::SpriteSetTextResult::kOk) {
    message = std::string("the description does not parse: ") + ui::DescribeSpriteSetTextResult(result);
    return false;
  }
  if (parsed.textureWidth <= 0 || parsed.textureHeight <= 0 || parsed.textureWidth > 512 ||
      parsed.textureHeight > 512) {
    message = "the texture size is not between 1 and 512";
    return false;
  }
  Canvas canvas{parsed.textureWidth, parsed.textureHeight, {}};
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
  const std::vector<std::string> labels = SpriteSetLabels(description);
  for (int i = 0; i < parsed.frameCount; ++i) {
    const ui::SpriteFrame& frame = parsed.frames[i];
    if (frame.w < kPlainBelow || frame.h < kPlainBelow) {
      canvas.Fill(frame.x, frame.y, frame.w, frame.h, 0xFFFFFF);
      continue;
    }
    const uint32_t colour = kFrameColours[i % std::size(kFrameColours)];
    const int innerW = frame.w - 2 * kBorder, innerH = frame.h - 2 * kBorder;
    switch (StyleOf(labels[i])) {
      case FrameStyle::kPlate:
        canvas.Fill(frame.x, frame.y, frame.w, frame.h, colour, kPlateAlpha);
        break;
      case FrameStyle::kOutline:
        // The interior keeps the border's colour at alpha 0, so that filtering
        // at the edge fades the border out instead of darkening it.
        canvas.Fill(frame.x, frame.y, frame.w, frame.h, kBorderColour);
        canvas.Fill(frame.x + kBorder, frame.y + kBorder, innerW, innerH, kBorderColour, 0);
        break;
      case FrameStyle::kSolid:
        canvas.Fill(frame.x, frame.y, frame.w, frame.h, kBorderColour);
        canvas.Fill(frame.x + kBorder, frame.y + kBorder, innerW, innerH, colour);
        DrawLabel(canvas, labels[i], frame.x, frame.y, frame.w, frame.h);
        break;
    }
  }

  // The engine's images run bottom-up: the canvas's last row comes first.
  std::vector<uint8_t> bottomUp(canvas.pixels.size());
  const size_t rowBytes = static_cast<size_t>(canvas.width) * 4;
  for (int row = 0; row < canvas.height; ++row) {
    std::copy_n(&canvas.pixels[(canvas.height - 1 - row) * rowBytes], rowBytes, &bottomUp[row * rowBytes]);
  }
  igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  if (!image.get() || !image->setImage(bottomUp.data(), Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
                                       Gap::Gfx::IG_GFX_IMAGE_ORDER_DEFAULT, canvas.width, canvas.height)) {
    message = "the texture image cannot be made";
    return false;
  }
  if (!EncodeImagePng(image.get(), out.texture, message)) return false;
  out.description = description;
  return true;
}

std::string TitleSpriteSet(const std::string& description, const std::string& title) {
  std::string label = title;
  for (char& c : label)
    if (c == ' ') c = '_';
  std::string out;
  for (size_t at = 0; at < description.size();) {
    const size_t end = std::min(description.find('\n', at), description.size() - 1) + 1;
    std::string line = description.substr(at, end - at);
    if (line.rfind("SONG_", 0) == 0) line = label + line.substr(std::min(line.find(' '), line.size()));
    out += line;
    at = end;
  }
  return out;
}

bool WriteSpriteSetFile(const std::string& path, SpriteSetFiles& out, std::string& message) {
  std::string text;
  if (!readHostFile(path, text, message)) return false;
  if (!WriteSpriteSet(text, out, message)) {
    message = path + ": " + message;
    return false;
  }
  return true;
}

}  // namespace koru2::discgen
