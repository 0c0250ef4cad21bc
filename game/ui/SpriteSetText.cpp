/*
 * Reads a sprite-set description in one forward pass over byte spans, without copying lines or
 * needing a terminator. ParseSpriteSetText cuts lines off the remaining span with NextLine, splits
 * them with NextSpaced and converts the fields with ReadNumber. The lines have a fixed order, and
 * the count on the third decides how many frame lines are read. The first failure ends the parse
 * and may leave `out` partly filled.
 */
#include "game/ui/SpriteSetText.h"

#include <cstring>
#include <utility>

namespace ui {
namespace {

constexpr size_t kMaxFieldLength = 15;

// A view of bytes [begin, end) of the description.
struct Span {
  const uint8_t* begin;
  const uint8_t* end;
  size_t length() const { return static_cast<size_t>(end - begin); }
};

// Cuts the next CR LF terminated line off `rest`; false when none is left.
bool NextLine(Span& rest, Span& line) {
  // Both bytes of the pair must lie inside the span; a lone CR or LF stays part of the line.
  for (const uint8_t* p = rest.begin; p + 1 < rest.end; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      line = {rest.begin, p};
      rest.begin = p + 2;
      return true;
    }
  }
  return false;
}

// Cuts the text before the next space off `rest` (the space is consumed);
// false when the line has no further space.
bool NextSpaced(Span& rest, Span& field) {
  // Two spaces in a row give an empty field, which ReadNumber takes as 0.
  const void* space = std::memchr(rest.begin, ' ', rest.length());
  if (space == nullptr) return false;
  field = {rest.begin, static_cast<const uint8_t*>(space)};
  rest.begin = field.end + 1;
  return true;
}

bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The decimal value at the start of the field, as atoi reads it; fields are
// at most 15 characters, so the value fits 64 bits.
SpriteSetTextResult ReadNumber(Span field, int64_t& value) {
  // Measures the whole field, white space and trailing text included, before any digit is read,
  // which also keeps the sum below from overflowing.
  if (field.length() > kMaxFieldLength) return SpriteSetTextResult::kFieldTooLong;
  const uint8_t* p = field.begin;
  while (p < field.end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < field.end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  value = 0;
  // A field without digits gives 0 and still counts as kOk; "12ab" gives 12.
  for (; p < field.end && *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  if (negative) value = -value;
  return SpriteSetTextResult::kOk;
}

SpriteSetTextResult ReadInt16(Span field, int16_t& out) {
  int64_t value = 0;
  SpriteSetTextResult result = ReadNumber(field, value);
  // Keeps the low 16 bits, so 65537 becomes 1. After a field that is too long, 0 is stored along
  // with the error.
  out = static_cast<int16_t>(value);
  return result;
}

SpriteSetTextResult ReadFrame(Span line, SpriteFrame& frame) {
  Span label, x, y, w;
  // Each cut shortens this function's own copy of the line, so what remains after four is the
  // height: "a 0 16 32 48" leaves "48". The label is cut off but not used.
  if (!NextSpaced(line, label) || !NextSpaced(line, x) || !NextSpaced(line, y) || !NextSpaced(line, w)) {
    return SpriteSetTextResult::kMissingField;
  }
  for (auto [field, value] : {std::pair{x, &frame.x}, {y, &frame.y}, {w, &frame.w}, {line, &frame.h}}) {
    if (SpriteSetTextResult result = ReadInt16(field, *value); result != SpriteSetTextResult::kOk) return result;
  }
  return SpriteSetTextResult::kOk;
}

}  // namespace

SpriteSetTextResult ParseSpriteSetText(const uint8_t* bytes, size_t size, SpriteSetDescription& out) {
  Span rest{bytes, bytes + size};
  Span line{};
  if (!NextLine(rest, line)) return SpriteSetTextResult::kUnterminatedLine;
  // Must come before the copy, which has room for no more than this.
  if (line.length() > static_cast<size_t>(kMaxTextureNameLength)) return SpriteSetTextResult::kNameTooLong;
  // The array is one byte longer than the longest name, so a zero always remains as the
  // terminator.
  std::memset(out.textureName, 0, sizeof out.textureName);
  std::memcpy(out.textureName, line.begin, line.length());

  // The height starts three characters after the width: space, separator,
  // space.
  if (!NextLine(rest, line)) return SpriteSetTextResult::kUnterminatedLine;
  Span width{};
  if (!NextSpaced(line, width) || line.length() < 2) return SpriteSetTextResult::kMissingField;
  // For "128 x 64" the line now holds "x 64", and skipping two bytes leaves "64". Neither byte is
  // compared with anything, so any separator character will do.
  line.begin += 2;
  if (SpriteSetTextResult result = ReadInt16(width, out.textureWidth); result != SpriteSetTextResult::kOk) {
    return result;
  }
  if (SpriteSetTextResult result = ReadInt16(line, out.textureHeight); result != SpriteSetTextResult::kOk) {
    return result;
  }

  if (!NextLine(rest, line)) return SpriteSetTextResult::kUnterminatedLine;
  int64_t count = 0;
  if (SpriteSetTextResult result = ReadNumber(line, count); result != SpriteSetTextResult::kOk) return result;
  // Bounds the writes to `frames` below and lets the count fit its byte.
  if (count < 0 || count > kMaxSpriteFrames) return SpriteSetTextResult::kBadFrameCount;
  out.frameCount = static_cast<uint8_t>(count);

  for (int i = 0; i < count; ++i) {
    if (!NextLine(rest, line)) return SpriteSetTextResult::kUnterminatedLine;
    if (SpriteSetTextResult result = ReadFrame(line, out.frames[i]); result != SpriteSetTextResult::kOk) {
      return result;
    }
  }
  return SpriteSetTextResult::kOk;
}

// The texts spell out the limits as numbers, so they must be changed together with
// kMaxTextureNameLength, kMaxFieldLength and kMaxSpriteFrames.
const char* DescribeSpriteSetTextResult(SpriteSetTextResult result) {
  switch (result) {
    case SpriteSetTextResult::kOk:
      return "ok";
    case SpriteSetTextResult::kUnterminatedLine:
      return "a line does not end with CR LF before the end of the file";
    case SpriteSetTextResult::kNameTooLong:
      return "the texture name is longer than 56 characters";
    case SpriteSetTextResult::kFieldTooLong:
      return "a number is longer than 15 characters";
    case SpriteSetTextResult::kBadFrameCount:
      return "the frame count is not between 0 and 64";
    case SpriteSetTextResult::kMissingField:
      return "a line lacks a field";
  }
  return "unknown result";
}

}  // namespace ui
