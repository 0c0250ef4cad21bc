#include "tools/discgen/KruSpriteSetWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'/', {0x01, 0x02, 0x02, 0x04, 0x08, 0x08, 0x10}},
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
enum class FrameStyle { kSolid, kPlate, kOutline, kLetters, kTint, kShape };

FrameStyle StyleOf(const std::string& label) {
  if (!label.empty() && label[0] == '~') return FrameStyle::kPlate;
  if (!label.empty() && label[0] == '#') return FrameStyle::kOutline;
  if (!label.empty() && label[0] == '=') return FrameStyle::kLetters;
  if (!label.empty() && label[0] == '*') return FrameStyle::kTint;
  if (!label.empty() && label[0] == '^') return FrameStyle::kShape;
  return FrameStyle::kSolid;
}

// The label without its colour suffix ("%RRGGBB"), and the colour it names
// (or `colour` unchanged when it names none).
std::string StripColour(const std::string& label, uint32_t& colour) {
  const size_t at = label.rfind('%');
  if (at == std::string::npos || label.size() - at != 7) return label;
  char* end = nullptr;
  const unsigned long value = std::strtoul(label.c_str() + at + 1, &end, 16);
  if (end != label.c_str() + label.size()) return label;
  colour = static_cast<uint32_t>(value);
  return label.substr(0, at);
}

// The letters a label shows ('_' as a space), empty for plates and outlines.
std::string ShownText(const std::string& colouredLabel) {
  uint32_t unused = 0;
  const std::string label = StripColour(colouredLabel, unused);
  std::string text;
  switch (StyleOf(label)) {
    case FrameStyle::kSolid:
      text = label;
      break;
    case FrameStyle::kLetters:
      text = label.substr(1);
      break;
    default:
      return "";
  }
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// The letters' width at scale 1: 5-pixel glyphs a pixel apart.
int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * (kGlyphWidth + 1) - 1; }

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

// Whether the letters fit the rectangle at scale 1 (else they are left out,
// so that no frame draws into its neighbours).
bool TextFits(const std::string& text, int w, int h) {
  const int width = TextWidth(text);
  return text.find_first_not_of(' ') != std::string::npos && width > 0 && width <= w && kGlyphHeight <= h;
}

// Calls plot(x, y) for each lit pixel of the text's glyphs at scale 1.
template <class Plot>
void ForEachLetterPixel(const std::string& text, Plot plot) {
  for (size_t n = 0; n < text.size(); ++n) {
    const Glyph* glyph = FindGlyph(text[n]);
    if (!glyph) continue;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (glyph->rows[row] & (0x10 >> column)) plot(static_cast<int>(n) * (kGlyphWidth + 1) + column, row);
      }
    }
  }
}

// The label centred in the rectangle at the largest whole scale that fits
// with a margin.
void DrawLabel(Canvas& canvas, const std::string& text, int x, int y, int w, int h) {
  if (!TextFits(text, w, h)) return;
  const int textWidth = TextWidth(text);
  int scale = 1;
  while ((scale + 1) * textWidth <= w - 8 && (scale + 1) * kGlyphHeight <= h - 8) ++scale;
  const int left = x + (w - scale * textWidth) / 2;
  const int top = y + (h - scale * kGlyphHeight) / 2;
  ForEachLetterPixel(text,
                     [&](int px, int py) { canvas.Fill(left + px * scale, top + py * scale, scale, scale, 0xFFFFFF); });
}

// Letters alone: centred and scaled up to the rectangle less a 1-pixel
// outline, each axis by a whole scale, the width's at most the height's and
// the height's at most twice the width's; the outline dark so that the
// letters read over any picture.
constexpr uint32_t kOutlineColour = 0x101010;
void DrawLetters(Canvas& canvas, const std::string& text, uint32_t colour, int x, int y, int w, int h) {
  if (!TextFits(text, w, h)) return;
  const int textWidth = TextWidth(text);
  const int fitY = std::max(1, (h - 2) / kGlyphHeight);
  const int scaleX = std::clamp((w - 2) / textWidth, 1, fitY);
  const int scaleY = std::min(fitY, 2 * scaleX);
  const int left = x + (w - scaleX * textWidth) / 2;
  const int top = y + (h - scaleY * kGlyphHeight) / 2;
  ForEachLetterPixel(text, [&](int px, int py) {
    canvas.Fill(left + px * scaleX - 1, top + py * scaleY - 1, scaleX + 2, scaleY + 2, kOutlineColour);
  });
  ForEachLetterPixel(
      text, [&](int px, int py) { canvas.Fill(left + px * scaleX, top + py * scaleY, scaleX, scaleY, colour); });
}

// A tint piece's edge: the game colours the piece, so the edge reads as a
// darker rim of whatever colour it is given.
constexpr uint32_t kTintEdgeColour = 0xB4B4B4;
constexpr uint32_t kGreyColour = 0x808080;

// Lit pixels in the colour, unlit pixels beside a lit one in the dark
// outline, the rest left as they are. inside(px, py) takes a pixel centre
// relative to the box's top-left.
template <class Inside>
void DrawMask(Canvas& canvas, int x, int y, int w, int h, uint32_t colour, Inside inside) {
  std::vector<uint8_t> lit(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) lit[static_cast<size_t>(j) * w + i] = inside(i + 0.5f, j + 0.5f) ? 1 : 0;
  }
  const auto isLit = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < w && j < h && lit[static_cast<size_t>(j) * w + i];
  };
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (isLit(i, j)) {
        canvas.Put(x + i, y + j, colour);
      } else if (isLit(i - 1, j) || isLit(i + 1, j) || isLit(i, j - 1) || isLit(i, j + 1) || isLit(i - 1, j - 1) ||
                 isLit(i + 1, j - 1) || isLit(i - 1, j + 1) || isLit(i + 1, j + 1)) {
        canvas.Put(x + i, y + j, kOutlineColour);
      }
    }
  }
}

// Whether (px, py) lies inside the triangle (ax, ay), (bx, by), (cx, cy).
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
  const auto side = [](float x0, float y0, float x1, float y1, float x, float y) {
    return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
  };
  const float d0 = side(ax, ay, bx, by, px, py), d1 = side(bx, by, cx, cy, px, py), d2 = side(cx, cy, ax, ay, px, py);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// A filled arrow head pointing `direction` ('L', 'R', 'U', 'D') in the box.
bool InArrow(char direction, float px, float py, float w, float h) {
  const float m = 1.5f;  // room for the outline
  switch (direction) {
    case 'L':
      return InTriangle(px, py, m, h / 2, w - m, m, w - m, h - m);
    case 'R':
      return InTriangle(px, py, w - m, h / 2, m, m, m, h - m);
    case 'U':
      return InTriangle(px, py, w / 2, m, m, h - m, w - m, h - m);
    default:
      return InTriangle(px, py, w / 2, h - m, m, m, w - m, m);
  }
}

// A button symbol ring (circle 'O', cross 'X', square 'S', triangle 'T')
// centred in a box of w x h.
bool InSymbol(char symbol, float px, float py, float w, float h) {
  const float size = std::min(w, h) - 3.0f;
  const float cx = w / 2, cy = h / 2, r = size / 2;
  const float thick = std::max(2.0f, size / 6);
  const float dx = px - cx, dy = py - cy;
  switch (symbol) {
    case 'O': {
      const float d = std::sqrt(dx * dx + dy * dy);
      return d <= r && d >= r - thick;
    }
    case 'X': {
      if (std::fabs(dx) > r * 0.85f || std::fabs(dy) > r * 0.85f) return false;
      return std::fabs(dx - dy) <= thick * 0.75f || std::fabs(dx + dy) <= thick * 0.75f;
    }
    case 'S': {
      const float e = r * 0.85f;
      const float ax = std::fabs(dx), ay = std::fabs(dy);
      return ax <= e && ay <= e && (ax >= e - thick || ay >= e - thick);
    }
    default: {
      const float top = cy - r, bottom = cy + r * 0.8f, half = r;
      const bool outer = InTriangle(px, py, cx, top, cx - half, bottom, cx + half, bottom);
      const float t = thick * 1.6f;
      const bool inner =
          InTriangle(px, py, cx, top + t, cx - half + t * 0.85f, bottom - thick, cx + half - t * 0.85f, bottom - thick);
      return outer && !inner;
    }
  }
}

// Draws a shape label ("^" then words joined by '_'): ARROW_<dir> (a filled
// arrow head), CIRCLE, CROSS, SQUARE, TRIANGLE (button symbols; with HOLD a
// bar beneath, with a direction a small arrow beside), DOT (a filled disc),
// RING (a ring with a cross-hair), FLIGHT_<n> (an arrow pointing right with
// a bright chevron at step n of 5), GRID_<n> (lines every n pixels in a
// border; GRID_<x>_<y> with steps of their own), BACKDROP (a vertical gradient with soft diagonal bands). GREY
// among the words greys the shape.
void DrawShape(Canvas& canvas, const std::string& label, uint32_t colour, int x, int y, int w, int h) {
  std::vector<std::string> words;
  for (size_t at = 1; at <= label.size();) {
    const size_t end = std::min(label.find('_', at), label.size());
    words.push_back(label.substr(at, end - at));
    at = end + 1;
  }
  const auto has = [&](const char* word) { return std::find(words.begin(), words.end(), word) != words.end(); };
  if (has("GREY")) colour = kGreyColour;
  const std::string& shape = words.empty() ? label : words[0];
  char direction = 0;
  for (const std::string& word : words) {
    if (word == "LEFT") direction = 'L';
    if (word == "RIGHT") direction = 'R';
    if (word == "UP") direction = 'U';
    if (word == "DOWN") direction = 'D';
  }
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (shape == "ARROW") {
    DrawMask(canvas, x, y, w, h, colour, [&](float px, float py) { return InArrow(direction, px, py, fw, fh); });
  } else if (shape == "CIRCLE" || shape == "CROSS" || shape == "SQUARE" || shape == "TRIANGLE") {
    const char symbol = shape == "CIRCLE" ? 'O' : shape == "CROSS" ? 'X' : shape == "SQUARE" ? 'S' : 'T';
    // The symbol takes the box, less the room of a hold bar or a direction.
    const float sw = direction ? fw * 0.62f : fw;
    const float sh = has("HOLD") ? fh * 0.72f : fh;
    DrawMask(canvas, x, y, w, h, colour, [&](float px, float py) {
      if (px < sw && py < sh && InSymbol(symbol, px, py, sw, sh)) return true;
      if (has("HOLD") && py >= sh + 1 && py <= fh - 2 && px >= 3 && px <= fw - 3) return true;
      if (direction) {
        const float ax = sw - 1, aw = fw - sw, ah = std::min(aw, fh * 0.6f), ay = (fh - ah) / 2;
        if (px >= ax && py >= ay && py < ay + ah) return InArrow(direction, px - ax, py - ay, aw, ah);
      }
      return false;
    });
  } else if (shape == "DOT") {
    DrawMask(canvas, x, y, w, h, colour, [&](float px, float py) {
      const float dx = px - fw / 2, dy = py - fh / 2, r = std::min(fw, fh) / 2 - 1.5f;
      return dx * dx + dy * dy <= r * r;
    });
  } else if (shape == "RING") {
    DrawMask(canvas, x, y, w, h, colour, [&](float px, float py) {
      const float dx = px - fw / 2, dy = py - fh / 2, r = std::min(fw, fh) / 2 - 1.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      return (d <= r && d >= r - 2) || (d < r * 0.5f && (std::fabs(dx) < 1 || std::fabs(dy) < 1));
    });
  } else if (shape == "FLIGHT") {
    const int step = words.size() > 1 ? std::atoi(words[1].c_str()) : 1;
    DrawMask(canvas, x, y, w, h, colour, [&](float px, float py) {
      const float cy = fh / 2;
      const float head = fh * 0.6f;
      if (px >= fw - head) return InArrow('R', px - (fw - head), py, head, fh);
      return std::fabs(py - cy) <= 1.5f && px >= 2;
    });
    const float cx = 4 + (fw - fh) * (step - 1) / 5.0f;
    DrawMask(canvas, x, y, w, h, 0xFFE040, [&](float px, float py) {
      const float d = px - cx - std::fabs(py - fh / 2) * 0.6f;
      return d >= 0 && d <= 3 && std::fabs(py - fh / 2) <= fh / 2 - 2;
    });
  } else if (shape == "GRID") {
    const int stepX = std::max(2, words.size() > 1 ? std::atoi(words[1].c_str()) : 24);
    const int stepY = std::max(2, words.size() > 2 ? std::atoi(words[2].c_str()) : stepX);
    canvas.Fill(x, y, w, h, colour, 40);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        if (i % stepX == 0 || j % stepY == 0) canvas.Put(x + i, y + j, colour, 110);
      }
    }
    canvas.Fill(x, y, w, kBorder, kBorderColour);
    canvas.Fill(x, y + h - kBorder, w, kBorder, kBorderColour);
    canvas.Fill(x, y, kBorder, h, kBorderColour);
    canvas.Fill(x + w - kBorder, y, kBorder, h, kBorderColour);
  } else if (shape == "BACKDROP") {
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const float t = static_cast<float>(j) / static_cast<float>(std::max(1, h - 1));
        const bool band = ((i + j) / 24) % 2 == 0;
        const float shade = (1.0f - 0.55f * t) * (band ? 1.0f : 0.9f);
        const auto channel = [&](int shift) {
          return static_cast<uint32_t>(static_cast<float>((colour >> shift) & 0xFF) * shade) << shift;
        };
        canvas.Put(x + i, y + j, channel(16) | channel(8) | channel(0));
      }
    }
  }
}

// One frame or box drawn by its label's rules.
void DrawStyled(Canvas& canvas, const std::string& colouredLabel, uint32_t colour, int x, int y, int w, int h) {
  // Shapes and letters are white unless their label names a colour.
  const FrameStyle style = StyleOf(colouredLabel);
  uint32_t chosen = style == FrameStyle::kShape || style == FrameStyle::kLetters ? 0xFFFFFF : colour;
  const std::string label = StripColour(colouredLabel, chosen);
  colour = chosen;
  if (w < kPlainBelow || h < kPlainBelow) {
    canvas.Fill(x, y, w, h, 0xFFFFFF);
    return;
  }
  const int innerW = w - 2 * kBorder, innerH = h - 2 * kBorder;
  switch (StyleOf(label)) {
    case FrameStyle::kTint:
      canvas.Fill(x, y, w, h, kTintEdgeColour);
      canvas.Fill(x + 1, y + 1, w - 2, h - 2, 0xFFFFFF);
      break;
    case FrameStyle::kShape:
      DrawShape(canvas, label, colour, x, y, w, h);
      break;
    case FrameStyle::kPlate:
      canvas.Fill(x, y, w, h, colour, kPlateAlpha);
      break;
    case FrameStyle::kOutline:
      // The interior keeps the border's colour at alpha 0, so that filtering
      // at the edge fades the border out instead of darkening it.
      canvas.Fill(x, y, w, h, kBorderColour);
      canvas.Fill(x + kBorder, y + kBorder, innerW, innerH, kBorderColour, 0);
      break;
    case FrameStyle::kLetters:
      DrawLetters(canvas, ShownText(label), colour, x, y, w, h);
      break;
    case FrameStyle::kSolid:
      canvas.Fill(x, y, w, h, kBorderColour);
      canvas.Fill(x + kBorder, y + kBorder, innerW, innerH, colour);
      DrawLabel(canvas, ShownText(label), x, y, w, h);
      break;
  }
}

// A box line after the frames.
struct ExtraBox {
  int frame;
  FrameBox box;
  std::string label;
};

// The description up to its last frame line (what the game reads) and the
// box lines after it; false with a message for a line that is not a box of
// an existing frame, inside it.
bool SplitBoxes(const std::string& description, const ui::SpriteSetDescription& parsed, std::string& framesPart,
                std::vector<ExtraBox>& boxes, std::string& message) {
  size_t at = 0;
  for (int line = 0; line < 3 + parsed.frameCount; ++line) at = description.find("\r\n", at) + 2;
  framesPart = description.substr(0, at);
  boxes.clear();
  while (at < description.size()) {
    size_t end = description.find("\r\n", at);
    if (end == std::string::npos) end = description.size();
    const std::string line = description.substr(at, end - at);
    at = end + 2;
    if (line.empty()) continue;
    ExtraBox extra{};
    char rest[64] = {};
    if (std::sscanf(line.c_str(), "@%d %d %d %d %d %63s", &extra.frame, &extra.box.x, &extra.box.y, &extra.box.w,
                    &extra.box.h, rest) != 6) {
      message = "a line after the frames is not a box: " + line;
      return false;
    }
    extra.label = rest;
    if (extra.frame < 0 || extra.frame >= parsed.frameCount) {
      message = "a box names no frame: " + line;
      return false;
    }
    const ui::SpriteFrame& frame = parsed.frames[extra.frame];
    if (extra.box.x < 0 || extra.box.y < 0 || extra.box.w <= 0 || extra.box.h <= 0 ||
        extra.box.x + extra.box.w > frame.w || extra.box.y + extra.box.h > frame.h) {
      message = "a box lies outside its frame: " + line;
      return false;
    }
    boxes.push_back(extra);
  }
  return true;
}

bool ParseDescription(const std::string& description, ui::SpriteSetDescription& parsed, std::string& message) {
  const ui::SpriteSetTextResult result =
      ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(description.data()), description.size(), parsed);
  if (result == ui::SpriteSetTextResult::kOk) return true;
  message = std::string("the description does not parse: ") + ui::DescribeSpriteSetTextResult(result);
  return false;
}

}  // namespace

bool DrawsEveryLetter(const std::string& label) {
  const std::string text = ShownText(label);
  return std::all_of(text.begin(), text.end(), [](char c) { return FindGlyph(c) != nullptr; });
}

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

bool SpriteSetTextBoxes(const std::string& description, std::vector<std::vector<FrameBox>>& out, std::string& message) {
  out.clear();
  ui::SpriteSetDescription parsed;
  std::string framesPart;
  std::vector<ExtraBox> boxes;
  if (!ParseDescription(description, parsed, message) || !SplitBoxes(description, parsed, framesPart, boxes, message)) {
    return false;
  }
  const std::vector<std::string> labels = SpriteSetLabels(framesPart);
  out.resize(parsed.frameCount);
  std::vector<bool> boxed(parsed.frameCount, false);
  for (const ExtraBox& extra : boxes) {
    boxed[extra.frame] = true;
    if (extra.box.w >= kPlainBelow && extra.box.h >= kPlainBelow &&
        TextFits(ShownText(extra.label), extra.box.w, extra.box.h)) {
      out[extra.frame].push_back(extra.box);
    }
  }
  for (int i = 0; i < parsed.frameCount; ++i) {
    const ui::SpriteFrame& frame = parsed.frames[i];
    if (boxed[i] || frame.w < kPlainBelow || frame.h < kPlainBelow) continue;
    if (TextFits(ShownText(labels[i]), frame.w, frame.h)) out[i].push_back({0, 0, frame.w, frame.h});
  }
  return true;
}

bool WriteSpriteSet(const std::string& description, SpriteSetFiles& out, std::string& message) {
  ui::SpriteSetDescription parsed;
  if (!ParseDescription(description, parsed, message)) return false;
  std::string framesPart;
  std::vector<ExtraBox> boxes;
  if (!SplitBoxes(description, parsed, framesPart, boxes, message)) return false;
  if (parsed.textureWidth <= 0 || parsed.textureHeight <= 0 || parsed.textureWidth > 512 ||
      parsed.textureHeight > 512) {
    message = "the texture size is not between 1 and 512";
    return false;
  }
  Canvas canvas{parsed.textureWidth, parsed.textureHeight, {}};
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
  const std::vector<std::string> labels = SpriteSetLabels(framesPart);
  for (int i = 0; i < parsed.frameCount; ++i) {
    const ui::SpriteFrame& frame = parsed.frames[i];
    DrawStyled(canvas, labels[i], kFrameColours[i % std::size(kFrameColours)], frame.x, frame.y, frame.w, frame.h);
  }
  for (size_t n = 0; n < boxes.size(); ++n) {
    const ui::SpriteFrame& frame = parsed.frames[boxes[n].frame];
    const FrameBox& box = boxes[n].box;
    DrawStyled(canvas, boxes[n].label, kFrameColours[(parsed.frameCount + n) % std::size(kFrameColours)],
               frame.x + box.x, frame.y + box.y, box.w, box.h);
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
  out.description = framesPart;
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
