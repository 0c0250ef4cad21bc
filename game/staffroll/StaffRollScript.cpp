/*
 * Turns the binary staff roll script into an array of entries with their texts, timings, colours
 * and screen rectangles. StaffScriptCapacity reads the header and bounds the entry count;
 * ParseStaffRollScript then fills the caller's array one entry at a time through a ScriptReader.
 * Fields have no offsets or tags, so each read must follow the file's order exactly. Parsing stops
 * at the first entry that is cut short or of unknown kind, and the entries before it are kept.
 */
#include "game/staffroll/StaffRollScript.h"

#include <cmath>
#include <cstring>

#include "game/app/GameTextChars.h"

namespace staffroll {
namespace {

// The glyph rows start here; rows 0-9 are spaced by a glyph and 8 pixels,
// rows 10 and on by a glyph.
constexpr float kFirstRowY = 56.0f;
constexpr float kRowGap = 8.0f;
constexpr float kRandomRowLimit = 136.0f;

// A bounded little-endian reader: every read fails once the bytes run out.
class ScriptReader {
 public:
  // No read moves pos_ past size_, so size_ - pos_ cannot wrap below zero.
  ScriptReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Word(int32_t& out) {
    if (size_ - pos_ < 4) return false;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<size_t>(i)];
    out = static_cast<int32_t>(v);
    pos_ += 4;
    return true;
  }
  bool Byte(uint8_t& out) {
    if (pos_ >= size_) return false;
    out = data_[pos_++];
    return true;
  }
  // The zero-terminated text, its first 63 bytes kept; false when the
  // terminator is not within the file.
  bool Text(char (&out)[kStaffTextBytes]) {
    const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
    if (end == nullptr) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data_ + pos_));
    size_t kept = length < kStaffTextBytes - 1 ? length : kStaffTextBytes - 1;
    if (kept < length) {
      // Do not keep the first half of a two-byte character.
      size_t i = 0;
      while (i < kept) i += ui::IsSingleByteChar(data_[pos_ + i]) ? 1 : 2;
      // The walk goes by whole characters from the start. If a two-byte character covers bytes 62
      // and 63, i steps from 62 to 64, past the 63 kept, and the cut moves back to 62.
      if (i > kept) kept = i - 2;
    }
    std::memset(out, 0, sizeof(out));
    std::memcpy(out, data_ + pos_, kept);
    // Skips the full text and its terminator even when the copy was shortened, so the next field
    // is read from the right place.
    pos_ += length + 1;
    return true;
  }
  size_t Left() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A negative row gives a random height, drawn once while parsing. Rows from 10 on start again at
// the top with tighter spacing, so row 10 has the same y as row 0.
float RowY(int32_t row, float height, ui::IRandomSource& random) {
  if (row < 0) return static_cast<float>(ui::RandomRange(random, 0, StaffPixel(kRandomRowLimit - height)));
  if (row < 10) return static_cast<float>(row) * (kStaffGlyphHeight + kRowGap) + kFirstRowY;
  return static_cast<float>(row - 10) * kStaffGlyphHeight + kFirstRowY;
}

float AlignedX(int32_t alignment, float width) {
  switch (alignment) {
    case 1:
      return 136.0f;
    case 2:
      return 256.0f;
    default:
      return (kStaffScreenWidth - width) * 0.5f;
  }
}

// The fields after the kind; false when the entry does not fit.
bool ReadEntry(ScriptReader& in, const StaffPictureSizes& pictures, ui::IRandomSource& random, tagStaffEntry& e) {
  const uint8_t kind = e.kind;
  // Relies on the order of the kind values: those up to kEntryPicture are drawn and have a place
  // on screen, the later ones are commands.
  const bool solid = kind <= kEntryPicture;
  const bool text = kind == kEntryTextHold || kind == kEntryText;
  const bool picture = kind == kEntryPictureHold || kind == kEntryPicture;
  int32_t alignment = 0, row = 0, value = 0;
  if (solid && !(in.Word(alignment) && in.Word(row))) return false;
  if (picture && !in.Word(e.parameter)) return false;
  if (text && !in.Text(e.text)) return false;
  if ((kind == kEntryTextHold || kind == kEntryPictureHold) && !in.Word(value)) return false;
  if (kind == kEntryTextHold || kind == kEntryPictureHold) e.hold = static_cast<float>(value) / 1000.0f;
  if (text) {
    uint8_t rgb[3];
    if (!(in.Word(value) && in.Byte(rgb[0]) && in.Byte(rgb[1]) && in.Byte(rgb[2]))) return false;
    e.scale = static_cast<float>(value) / 1000.0f;
    for (int i = 0; i < 3; ++i) e.colour[i] = static_cast<float>(rgb[i]) / 255.0f;
  }
  if (solid) {
    uint8_t speed = 0;
    if (!in.Byte(speed)) return false;
    // The byte is signed and works in tenths of a doubling: 10 gives factor 2, 0 gives 1 and -10
    // gives 0.5.
    e.speedFactor = std::pow(2.0f, static_cast<float>(static_cast<int8_t>(speed)) / 10.0f);
  }
  if (kind >= kEntryBackground && kind <= kEntryMotion && !in.Word(e.parameter)) return false;
  if (kind == kEntryBackground) {
    if (!in.Word(value)) return false;
    e.hold = static_cast<float>(value) / 1000.0f;
  }
  if (kind == kEntryScrollSpeed) {
    if (!in.Word(value)) return false;
    // For this kind hold carries the raw scroll speed, not milliseconds turned into seconds as for
    // the others.
    e.hold = static_cast<float>(value);
  }
  if (!solid) return true;

  float width = 0.0f, height = 0.0f;
  if (text) {
    width = StaffTextWidth(e.text, e.scale);
    height = e.scale * kStaffGlyphHeight;
  } else if (e.parameter >= 0 && e.parameter < kStaffPictureCount) {
    width = pictures.width[e.parameter];
    height = pictures.height[e.parameter];
  }
  e.home = {AlignedX(alignment, width), RowY(row, height, random), width, height};
  // Entries begin one screen width to the right of their home position, with target, shown and
  // previous all equal.
  StaffRect start = e.home;
  start.x += kStaffScreenWidth;
  e.target = e.shown = e.previous = start;
  return true;
}

}  // namespace

void ResetStaffEntry(tagStaffEntry& entry) {
  std::memset(&entry, 0, sizeof(entry));
  entry.parameter = -1;
  entry.speedFactor = 1.0f;
  entry.colour[0] = entry.colour[1] = entry.colour[2] = 1.0f;
  entry.scale = 1.0f;
}

float StaffTextWidth(const char* text, float scale) {
  // Counts bytes at half a glyph each, so a two-byte character takes a full glyph width: ten bytes
  // at scale 1 are five glyphs wide.
  return scale * (static_cast<float>(std::strlen(text)) * kStaffGlyphWidth * 0.5f);
}

int32_t StaffPixel(float value) {
  constexpr float kLimit = 1000000.0f;
  // Only NaN differs from itself. NaN and values too large for an int32_t must not reach the cast,
  // whose result would be undefined.
  if (!(value == value)) return 0;
  return static_cast<int32_t>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

int32_t StaffScriptCapacity(const uint8_t* data, size_t size) {
  ScriptReader in(data, size);
  int32_t unused = 0, count = 0;
  if (data == nullptr || !in.Word(unused) || !in.Word(count) || count <= 0) return 0;
  // The stored count is not relied on alone: if it says 1000 but the remaining bytes hold at most
  // 40 entries of minimum size, the result is 40.
  const size_t fit = in.Left() / kStaffEntryMinBytes;
  return static_cast<size_t>(count) < fit ? count : static_cast<int32_t>(fit);
}

int32_t ParseStaffRollScript(const uint8_t* data, size_t size, const StaffPictureSizes& pictures,
                             ui::IRandomSource& random, tagStaffEntry* entries, int32_t capacity) {
  const int32_t count = StaffScriptCapacity(data, size);
  ScriptReader in(data, size);
  int32_t skip = 0;
  in.Word(skip);
  in.Word(skip);
  int32_t filled = 0;
  while (filled < count && filled < capacity) {
    tagStaffEntry& e = entries[filled];
    ResetStaffEntry(e);
    int32_t delay = 0, kind = 0;
    if (!in.Word(delay) || !in.Word(kind)) break;
    // The kind is stored in a byte.
    e.kind = static_cast<uint8_t>(kind);
    // The length of an unknown kind's fields cannot be known, so nothing after it could be read.
    if (e.kind > kEntryEnd) break;
    e.delay = static_cast<float>(delay) / 1000.0f;
    // The slot may be partly written, but filled does not count it.
    if (!ReadEntry(in, pictures, random, e)) break;
    ++filled;
  }
  return filled;
}

}  // namespace staffroll
