/*
 * Builds two lookup tables that map game character numbers to Unicode and back, using iconv for
 * the character set and the game's own decoder for the numbering. Table G is filled first from the
 * byte codes the decoder accepts. Table U is then filled from Unicode values, and an entry is kept
 * where G confirms it, so the two passes cannot be swapped. An entry left at zero means no
 * mapping.
 */
#include "tools/discgen/KruTextTables.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

#include "game/app/GameTextChars.h"
#include "game/app/GameTextTables.h"

namespace koru2::discgen {

namespace {

constexpr uint32_t kYenSign = 0xA5;

// One iconv descriptor, closed on leaving.
class Converter {
 public:
  Converter(const char* to, const char* from) : _cd(iconv_open(to, from)) {}
  ~Converter() {
    // A failed iconv_open returns -1 in place of a descriptor, which must not be closed.
    if (ok()) iconv_close(_cd);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return _cd != reinterpret_cast<iconv_t>(-1); }

  // `in` converted whole into at most `capacity` bytes at `out`; the byte
  // count, or -1 when iconv refuses it or leaves some of it.
  int convert(const char* in, size_t size, char* out, size_t capacity) {
    // Puts the descriptor back in its initial state, since an earlier call may have stopped in the
    // middle of a conversion.
    iconv(_cd, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in);
    char* to = out;
    size_t left = size, room = capacity;
    if (iconv(_cd, &from, &left, &to, &room) == static_cast<size_t>(-1) || left != 0) return -1;
    // A null input flushes what iconv still holds back, so that the byte count is complete.
    if (iconv(_cd, nullptr, nullptr, &to, &room) == static_cast<size_t>(-1)) return -1;
    return static_cast<int>(capacity - room);
  }

 private:
  iconv_t _cd;
};

uint32_t readUtf32(const char* bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  // The top byte is widened before its shift, as 0x80 or more would reach the sign bit of an int.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void put(std::string& table, uint32_t index, uint16_t value) {
  table[2 * index] = static_cast<char>(value & 0xFF);
  table[2 * index + 1] = static_cast<char>(value >> 8);
}

uint16_t get(const std::string& table, uint32_t index) {
  return static_cast<uint16_t>(static_cast<uint8_t>(table[2 * index]) | static_cast<uint8_t>(table[2 * index + 1])
                                                                            << 8);
}

// Every byte sequence of one character the framing gives a number.
std::vector<std::string> framedCodes() {
  std::vector<std::string> codes;
  for (int lead = 1; lead <= 0xFF; ++lead) {
    const char one[2] = {static_cast<char>(lead), 0};
    if (ui::DecodeGameTextChar(one).length == 1) codes.emplace_back(one, 1);
    // Zero is left out of both loops because it ends the string the decoder reads.
    for (int trail = 1; trail <= 0xFF; ++trail) {
      const char two[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      if (ui::DecodeGameTextChar(two).length == 2) codes.emplace_back(two, 2);
    }
  }
  return codes;
}

}  // namespace

bool WriteGameTextTables(std::string& tableG, std::string& tableU, std::string& message) {
  Converter decoder("UTF-32LE", "CP932");
  Converter encoder("CP932", "UTF-32LE");
  if (!decoder.ok() || !encoder.ok()) {
    message = "iconv has no CP932 converter";
    return false;
  }
  tableG.assign(ui::kGameTextTableBytes, '\0');
  tableU.assign(ui::kGameTextTableBytes, '\0');
  for (const std::string& code : framedCodes()) {
    char unicode[8];
    // Four bytes are exactly one UTF-32 character; the buffer has room for two, so a code that
    // decodes to a pair gives 8 and is skipped.
    if (decoder.convert(code.data(), code.size(), unicode, sizeof unicode) != 4) continue;
    const uint32_t value = readUtf32(unicode);
    if (value == 0 || value > 0xFFFF) continue;
    put(tableG, ui::DecodeGameTextChar(code.c_str()).number, static_cast<uint16_t>(value));
  }
  for (uint32_t value = 1; value <= 0xFFFF; ++value) {
    if (value == kYenSign || (value >= 0xD800 && value <= 0xDFFF)) continue;
    const char unicode[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8), 0, 0};
    // At most two bytes are written, so the third stays zero and ends the string.
    char bytes[3] = {};
    const int size = encoder.convert(unicode, sizeof unicode, bytes, 2);
    if (size < 1) continue;
    const ui::GameTextChar c = ui::DecodeGameTextChar(bytes);
    // Where several codes decode to one value, U gets the number of the code the encoder picks.
    if (c.length == size && get(tableG, c.number) == value) put(tableU, value, c.number);
  }
  return true;
}

}  // namespace koru2::discgen
