/*
 * Turns the dialog's message into a picture once and paints it with the box over each frame.
 * Setting the text decodes the UTF-8, breaks it into lines and renders these into a coverage map
 * the size of the text area. Drawing fills the frame, panel and button bar, then blends the map
 * over the panel. The map is the state both sides share, so both hold its mutex while they use it.
 */
#include "platform/utility/msg_dialog_box.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/font/font_face.h"
#include "platform/ge/raster/pixel_format.h"
#include "platform/utility/ccc.h"

namespace platform::utility {
namespace {

// Colours as 8888, red in the low byte.
constexpr uint32_t kFrameColour = 0xFFE0E0E0u;
// Dark blue: red 0x18, green 0x28, blue 0x40. Its alpha and the text's are both 0xFF, which keeps
// blended pixels opaque.
constexpr uint32_t kPanelColour = 0xFF402818u;
constexpr uint32_t kButtonColour = 0xFFC08040u;
constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr int kFrameWidth = 2;
// The button bar: centred near the bottom of the box.
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 14;
constexpr int kButtonMargin = 10;
// Shown for a character the font lacks and for malformed UTF-8.
constexpr uint32_t kReplacement = '?';

// The message as coverage over the text area, rendered when it is set (the
// overlay draws every frame). Guarded by its mutex: the display draws on its
// own thread.
struct BoxText {
  std::mutex mutex;
  font::FontFace face;
  bool fontTried = false;
  std::vector<uint8_t> coverage;  // kMsgDialogTextArea, rows top down; empty: no text
};

BoxText& boxText() {
  static auto* instance = new BoxText;
  return *instance;
}

struct Laid {
  font::GlyphBox box;
  bool space;
};

// The code points of the UTF-8 text, through the character-code library.
std::vector<uint32_t> codePoints(const std::string& utf8) {
  // One UTF-8 byte never yields more than one UTF-16 unit, so the byte count plus one for the
  // final zero is enough room.
  std::vector<SceCccUTF16> units(utf8.size() + 1);
  std::string terminated(utf8.c_str());  // the text ends at its first zero
  sceCccUTF8toUTF16(units.data(), static_cast<SceSize>(units.size() * sizeof(SceCccUTF16)),
                    reinterpret_cast<const SceCccUTF8*>(terminated.c_str()));
  std::vector<uint32_t> points;
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    const uint32_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair and steps over its second half: 0xD83D and 0xDE00 give 0x10000 +
      // 0xF400 + 0x200 = 0x1F600. A surrogate without its partner goes through as it is.
      points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

// Breaks the text into lines of rendered characters no wider than the area.
std::vector<std::vector<Laid>> layOut(const font::FontFace& face, const std::vector<uint32_t>& points) {
  const MsgDialogBoxRect& area = kMsgDialogTextArea;
  std::vector<std::vector<Laid>> lines(1);
  int pen = 0;
  for (const uint32_t point : points) {
    if (point == '\n') {
      lines.emplace_back();
      pen = 0;
      continue;
    }
    if (point == '\r') continue;
    Laid laid{{}, point == ' '};
    // A character is dropped only when neither it nor the replacement can be rendered.
    if (!face.render(point, kMsgDialogTextSize, laid.box) && !face.render(kReplacement, kMsgDialogTextSize, laid.box))
      continue;
    // The check for an empty line lets a character wider than the area stand alone instead of
    // breaking for ever onto new lines.
    if (pen + laid.box.width > area.width && !lines.back().empty()) {
      std::vector<Laid>& line = lines.back();
      // The line's size stands for "no space found". Otherwise the part after the last space moves
      // down and the space itself goes: "one two" overflowing on its next character leaves "one"
      // and carries "two".
      size_t lastSpace = line.size();
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i].space) lastSpace = i;
      }
      std::vector<Laid> carried;
      if (lastSpace < line.size()) {
        carried.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
        line.resize(lastSpace);
      }
      lines.push_back(std::move(carried));
      // The carried characters already take up room on the new line, so the pen restarts after
      // them.
      pen = 0;
      for (const Laid& l : lines.back()) pen += l.box.width;
      if (laid.space && lines.back().empty()) continue;  // a space at the break is dropped
    }
    pen += laid.box.width;
    lines.back().push_back(std::move(laid));
  }
  return lines;
}

std::vector<uint8_t> render(const font::FontFace& face, const std::string& utf8) {
  const MsgDialogBoxRect& area = kMsgDialogTextArea;
  std::vector<uint8_t> coverage(static_cast<size_t>(area.width) * area.height, 0);
  const std::vector<std::vector<Laid>> lines = layOut(face, codePoints(utf8));
  for (size_t n = 0; n < lines.size(); ++n) {
    const int top = static_cast<int>(n) * kMsgDialogLineHeight + (kMsgDialogLineHeight - kMsgDialogTextSize) / 2;
    // Line n starts at row 14n + 1. The sixth ends at 71 + 12 = 83, within the 84 rows; the
    // seventh would reach 97, so it and later lines are cut.
    if (top + kMsgDialogTextSize > area.height) break;
    int width = 0;
    for (const Laid& laid : lines[n]) width += laid.box.width;
    // Centres the line: 200 pixels of text in the 300-pixel area start at 50. A line wider than
    // the area starts below 0, hence the column check further down.
    int pen = (area.width - width) / 2;
    for (const Laid& laid : lines[n]) {
      for (int y = 0; y < laid.box.height; ++y) {
        for (int x = 0; x < laid.box.width; ++x) {
          if (pen + x >= 0 && pen + x < area.width)
            coverage[static_cast<size_t>(top + y) * area.width + pen + x] = laid.box.at(x, y);
        }
      }
      pen += laid.box.width;
    }
  }
  return coverage;
}

// The text colour over the panel at `coverage` (255: text only).
uint32_t blend(uint8_t coverage) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t under = (kPanelColour >> shift) & 0xFF, over = (kTextColour >> shift) & 0xFF;
    // Blends each byte by itself; adding 127 rounds to nearest. For red at coverage 128, (24 * 127
    // + 255 * 128 + 127) / 255 gives 140.
    colour |= ((under * (255u - coverage) + over * coverage + 127) / 255) << shift;
  }
  return colour;
}

void put(const display::Frame& frame, int x, int y, uint32_t colour) {
  const bool wide = frame.format == ge::kFormat8888;
  const uint32_t pixel = wide ? colour : ge::encodeColor16(colour, frame.format);
  const int bytes = wide ? 4 : 2;
  auto* base = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(frame.address));
  // Copies the first two or four bytes of the pixel, which for 16-bit formats relies on a
  // little-endian host. The frame's width serves as the row stride, and nothing is clipped here.
  std::memcpy(base + (static_cast<size_t>(y) * frame.width + x) * bytes, &pixel, bytes);
}

void fill(const display::Frame& frame, int x, int y, int width, int height, uint32_t colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) put(frame, column, row, colour);
  }
}

}  // namespace

void setMsgDialogBoxText(const std::string& utf8) {
  BoxText& text = boxText();
  std::lock_guard<std::mutex> lock(text.mutex);
  // The font is opened on the first message only; a failed open is not tried again.
  if (!text.fontTried) {
    text.fontTried = true;
    std::string ignored;
    text.face.open(font::kDefaultFontPath, ignored);
  }
  // Cleared first, so an empty message or a missing font does not leave the previous text showing.
  text.coverage.clear();
  if (text.face.isOpen() && !utf8.empty()) text.coverage = render(text.face, utf8);
}

// The box spans columns 80 to 399 and rows 76 to 195, so the frame must be at least 400 by 196
// pixels.
void drawMsgDialogBox(const display::Frame& frame) {
  if (frame.address == 0) return;
  const MsgDialogBoxRect& box = kMsgDialogBox;
  // Order matters: the panel covers all of this rectangle but a 2-pixel border.
  fill(frame, box.x, box.y, box.width, box.height, kFrameColour);
  fill(frame, box.x + kFrameWidth, box.y + kFrameWidth, box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth,
       kPanelColour);
  // The bar starts at x 208, y 172, below the text area, which ends at 168.
  fill(frame, box.x + (box.width - kButtonWidth) / 2, box.y + box.height - kButtonMargin - kButtonHeight, kButtonWidth,
       kButtonHeight, kButtonColour);
  BoxText& text = boxText();
  std::lock_guard<std::mutex> lock(text.mutex);
  if (text.coverage.empty()) return;
  const MsgDialogBoxRect& area = kMsgDialogTextArea;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const uint8_t coverage = text.coverage[static_cast<size_t>(y) * area.width + x];
      // Zero coverage would give the panel colour already there. The blend uses the panel constant
      // and never reads the frame back, so drawing again does not thicken the letters.
      if (coverage != 0) put(frame, area.x + x, area.y + y, blend(coverage));
    }
  }
}

}  // namespace platform::utility
