/*
 * Converts between text rows and length-prefixed commands, one row to one command except for rows
 * that stand for loose bytes. Assembly cuts each line into tokens, and assembleRow picks the row
 * kind and appends little-endian bytes through the put helpers. Disassembly walks the bytes by
 * each command's length and tries the named form first, then the raw one. Both directions take
 * operand kinds from the same command table, so number ranges, signedness and float formatting
 * must stay matched between the read and append helpers for a round trip to hold.
 */
#include "tools/roomscript/RoomScriptText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "game/room/script/RoomScriptCommands.h"

namespace koru2::roomscript {

namespace {

using LumisongRoom::ScriptOperand;

// Takes the whole token or fails: trailing characters, an empty token or a number beyond 64 bits
// give false. The bounds are inclusive.
bool readInteger(const std::string& token, int64_t lo, int64_t hi, int64_t& value) {
  const char* first = token.data();
  const char* last = first + token.size();
  int base = 10;
  // from_chars does not take a 0x prefix itself, so it is skipped here. A bare "0x" stays decimal
  // and fails, as parsing stops at the x.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    first += 2;
    base = 16;
  }
  const auto [end, error] = std::from_chars(first, last, value, base);
  return error == std::errc() && end == last && value >= lo && value <= hi;
}

bool readFloat(const std::string& token, float& value) {
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(token.data(), last, value);
  return error == std::errc() && end == last;
}

// Lowest byte first: 0x1234 with width 2 gives 34 12. Negative values arrive as their two's
// complement bits, so -2 with width 2 gives fe ff.
void putLittle(std::string& out, uint32_t value, int32_t width) {
  for (int32_t b = 0; b < width; ++b) out.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
}

// One operand of `kind` from `token` onto `out`; false when it does not fit.
bool putOperand(ScriptOperand kind, const std::string& token, std::string& out) {
  const int32_t width = LumisongRoom::ScriptOperandWidth(kind);
  if (kind == ScriptOperand::kF32) {
    float value = 0.0f;
    if (!readFloat(token, value)) return false;
    uint32_t raw = 0;
    // Copies the bits unchanged, so the float's sign of zero and last digit survive.
    std::memcpy(&raw, &value, sizeof raw);
    putLittle(out, raw, 4);
    return true;
  }
  const int64_t lo = width == 1 ? INT8_MIN : width == 2 ? INT16_MIN : INT32_MIN;
  // The 32-bit kind alone reaches up to the unsigned maximum, so 0xffffffff and -1 give the same
  // four bytes; an 8-bit operand stops at 127.
  const int64_t hi = width == 1 ? INT8_MAX : width == 2 ? INT16_MAX : UINT32_MAX;
  int64_t value = 0;
  if (!readInteger(token, lo, hi, value)) return false;
  putLittle(out, static_cast<uint32_t>(value), width);
  return true;
}

// Appends a command of `code` around its operand bytes; false when its
// length does not fit 16 bits.
bool putCommand(int32_t code, const std::string& operands, std::string& out) {
  // The length counts the code byte but not its own two bytes: four operand bytes give length 5
  // and 7 bytes in all. The limit is the signed maximum because the disassembler reads the field
  // as signed.
  const size_t length = operands.size() + 1;
  if (length > INT16_MAX) return false;
  putLittle(out, static_cast<uint32_t>(length), 2);
  out.push_back(static_cast<char>(code));
  out += operands;
  return true;
}

// Needs at least one token. Command operands gather in their own string, since the length goes
// before them and a bad operand must not leave half a command in `bytes`.
bool assembleRow(const std::vector<std::string>& tokens, std::string& bytes, std::string& reason) {
  const std::string& head = tokens[0];
  const size_t count = tokens.size() - 1;
  std::string operands;
  if (head == "bytes" || head == "word") {
    const bool words = head == "word";
    for (size_t n = 1; n < tokens.size(); ++n) {
      int64_t value = 0;
      if (!readInteger(tokens[n], words ? INT32_MIN : INT8_MIN, words ? UINT32_MAX : UINT8_MAX, value)) {
        reason = "\"" + tokens[n] + "\" is not a " + (words ? "32-bit word" : "byte");
        return false;
      }
      putLittle(bytes, static_cast<uint32_t>(value), words ? 4 : 1);
    }
    return true;
  }
  if (head == "raw") {
    int64_t code = 0;
    if (count < 1 || !readInteger(tokens[1], INT8_MIN, INT8_MAX, code)) {
      reason = "raw needs a code from -128 to 127";
      return false;
    }
    for (size_t n = 2; n < tokens.size(); ++n) {
      int64_t value = 0;
      if (!readInteger(tokens[n], INT8_MIN, UINT8_MAX, value)) {
        reason = "\"" + tokens[n] + "\" is not a byte";
        return false;
      }
      operands.push_back(static_cast<char>(value));
    }
    if (!putCommand(static_cast<int32_t>(code), operands, bytes)) {
      reason = "the command is longer than its length field takes";
      return false;
    }
    return true;
  }
  // A name is tried before a number. Negative codes cannot be written this way, only with raw.
  int32_t code = LumisongRoom::FindScriptCommandCode(head);
  if (code < 0) {
    int64_t number = 0;
    if (!readInteger(head, 0, LumisongRoom::kScriptCodeCount - 1, number)) {
      reason = "unknown command \"" + head + "\"";
      return false;
    }
    code = static_cast<int32_t>(number);
  }
  // The signature holds one character per operand, so its size is the operand count.
  const std::string_view signature = LumisongRoom::FindScriptCommand(code)->signature;
  if (count != signature.size()) {
    reason = std::string(LumisongRoom::FindScriptCommand(code)->name) + " takes " + std::to_string(signature.size()) +
             " operand(s), not " + std::to_string(count);
    return false;
  }
  for (size_t n = 0; n < count; ++n) {
    if (!putOperand(static_cast<ScriptOperand>(signature[n]), tokens[n + 1], operands)) {
      reason = "operand " + std::to_string(n + 1) + " \"" + tokens[n + 1] + "\" does not fit its kind";
      return false;
    }
  }
  putCommand(code, operands, bytes);
  return true;
}

// to_chars without a precision writes the shortest text that reads back as the same float.
void appendFloat(std::string& out, float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  out.append(text, error == std::errc() ? end : text);
}

void appendBytes(std::string& out, const char* head, std::string_view bytes) {
  out += head;
  // Through uint8_t, so that byte ff prints as 255 and not as a negative number.
  for (char c : bytes) out += " " + std::to_string(static_cast<uint8_t>(c));
  out += '\n';
}

// The named row of a command whose operand bytes match its signature, or
// false when one of its floats is not a number (its bits would not come
// back from the text).
bool appendNamed(std::string& out, int32_t code, std::string_view operands) {
  // The caller has checked that the code is in the table and that the operand size matches. The
  // row is built apart, so a false return leaves `out` untouched for the raw form.
  const LumisongRoom::ScriptCommandInfo& info = *LumisongRoom::FindScriptCommand(code);
  LumisongRoom::ScriptValue values[LumisongRoom::kScriptMaxOperands];
  LumisongRoom::DecodeScriptOperands(info.signature, reinterpret_cast<const uint8_t*>(operands.data()), operands.size(),
                                     values);
  std::string row = info.name;
  for (size_t n = 0; n < info.signature.size(); ++n) {
    row += ' ';
    if (static_cast<ScriptOperand>(info.signature[n]) == ScriptOperand::kF32) {
      if (std::isnan(values[n].f)) return false;
      appendFloat(row, values[n].f);
    } else {
      row += std::to_string(values[n].i);
    }
  }
  out += row + '\n';
  return true;
}

}  // namespace

bool AssembleRoomScript(std::string_view text, const std::string& fileName, std::string& bytes, std::string& message) {
  bytes.clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  // Blank and comment lines count too, so the number in a message matches the text. On failure
  // `bytes` keeps what earlier rows gave.
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string token; fields >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    std::string reason;
    if (!assembleRow(tokens, bytes, reason)) {
      message = fileName + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  return true;
}

std::string DisassembleRoomScript(std::string_view bytes) {
  std::string out;
  size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (rest.size() < LumisongRoom::kScriptHeaderBytes) {
      appendBytes(out, "bytes", rest);
      break;
    }
    const auto length =
        static_cast<int16_t>(static_cast<uint8_t>(rest[0]) | static_cast<uint16_t>(static_cast<uint8_t>(rest[1])) << 8);
    // Past this check the code byte and all operands lie inside `rest`. Without a usable length
    // the next command cannot be found, so everything left goes into one row.
    if (length < 1 || static_cast<size_t>(length) + 2 > rest.size()) {
      appendBytes(out, "bytes", rest);
      break;
    }
    // Signed, to match the range raw accepts: byte ff becomes "raw -1" and assembles back to ff.
    const int32_t code = static_cast<int8_t>(rest[2]);
    const std::string_view operands = rest.substr(3, static_cast<size_t>(length) - 1);
    const LumisongRoom::ScriptCommandInfo* info = LumisongRoom::FindScriptCommand(code);
    const bool fits =
        info != nullptr && LumisongRoom::ScriptOperandBytes(info->signature) == static_cast<int32_t>(operands.size());
    if (!fits || !appendNamed(out, code, operands)) appendBytes(out, ("raw " + std::to_string(code)).c_str(), operands);
    at += static_cast<size_t>(length) + 2;
  }
  return out;
}

}  // namespace koru2::roomscript
