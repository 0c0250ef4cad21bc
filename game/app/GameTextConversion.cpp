#include "game/app/GameTextConversion.h"

#include <cstring>

#include "game/app/GameTextChars.h"
#include "game/app/GameTextTables.h"
#include "game/app/Utf8Chars.h"

namespace ui {

namespace {

// The game-text bytes of one UTF-8 character through table U: 0 bytes when
// it is ill-formed, beyond 0xFFFF, or its entry is 0 or frames no character.
int32_t ConvertUtf8Char(const char* bytes, int32_t length, char out[2]) {
  const uint32_t unicode = DecodeUtf8Char(bytes, length);
  if (unicode == kNotUtf8) return 0;
  const uint16_t number = LookUpGameChar(unicode);
  return number == 0 ? 0 : EncodeGameTextChar(number, out);
}

}  // namespace

int32_t Utf8ToGameText(char* out, int32_t capacity, const char* text) {
  int32_t p = 0, written = 0, count = 0;
  for (;;) {
    const int32_t length = Utf8CharLength(static_cast<uint8_t>(text[p]));
    if (length == 0) break;
    // A character cut by the terminator ends the text there.
    int32_t present = 1;
    while (present < length && text[p + present] != 0) ++present;
    if (present < length) break;
    char scratch[2];
    int32_t size = ConvertUtf8Char(text + p, length, scratch);
    if (size == 0) {
      const bool yen = length == 2 && text[p] == '\xC2' && text[p + 1] == '\xA5';
      scratch[0] = yen ? '\x5C' : kSubstituteChar[0];
      scratch[1] = yen ? '\x5C' : kSubstituteChar[1];
      size = 2;
    }
    if (size > capacity - written) break;
    std::memcpy(out + written, scratch, size);
    written += size;
    ++count;
    p += length;
  }
  if (const UnknownCharPass pass = GetUnknownCharPass()) pass(out, written);
  return count;
}

int32_t GameTextToUtf8(char* out, int32_t capacity, const char* text) {
  if (capacity < 1) return 0;
  const int32_t room = capacity - 1;  // the terminator's byte
  int32_t p = 0, written = 0, count = 0;
  for (;;) {
    const GameTextChar c = DecodeGameTextChar(text + p);
    if (c.number == 0) break;
    const uint16_t unicode = LookUpUnicode(c.number);
    if (unicode == 0) break;
    char bytes[4];
    const int32_t size = EncodeUtf8Char(unicode, bytes);
    if (size == 0 || size > room - written) break;
    std::memcpy(out + written, bytes, size);
    written += size;
    ++count;
    p += c.length;
  }
  out[written] = 0;
  return count;
}

}  // namespace ui
