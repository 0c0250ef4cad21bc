// The room script's byte format and its command table: each command is a
// signed 16-bit length (the bytes after it), a signed 8-bit code and the
// code's operands, packed little-endian without alignment. The table names
// every code 0 to 58 with its operand kinds; the interpreter decodes by it
// and the assembler in tools/roomscript writes by it, so the two cannot
// disagree on a layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace LumisongRoom {

inline constexpr int32_t kScriptCodeCount = 59;
inline constexpr int8_t kScriptStartBlock = 0;
inline constexpr int8_t kScriptEndBlock = 1;
// The header before a command's operands: length (2) and code (1).
inline constexpr int32_t kScriptHeaderBytes = 3;
// The most operands of one command (command 54: record and six bytes).
inline constexpr int32_t kScriptMaxOperands = 7;

// Operand kinds, one letter each in a signature. The ranged kinds are s8
// values that name something of a fixed count; a command with one outside
// its range is skipped.
enum class ScriptOperand : char {
  kS8 = 'b',
  kS16 = 'h',
  kS32 = 'i',
  kF32 = 'f',
  kCharacter = 'c',   // s8, 0 or 1
  kItemSlot = 'k',    // s8, hand-item model 0 to 3
  kThemeModel = 't',  // s8, theme model operand 0 to 4
  kSound = 'n',       // s8, room sound 0 to 47
  kRecord = 'r',      // s8, condition record 0 to 67
};

// Byte width of a kind: 1, 2 or 4.
int32_t ScriptOperandWidth(ScriptOperand kind);
// The s8 range a ranged kind takes (lo..hi); false for other kinds.
bool ScriptOperandRange(ScriptOperand kind, int32_t& lo, int32_t& hi);

struct ScriptCommandInfo {
  const char* name;            // the assembler's name
  std::string_view signature;  // one ScriptOperand letter per operand
};

// Codes 0 to 58; null for any other code.
const ScriptCommandInfo* FindScriptCommand(int32_t code);
// The code of an assembler name, or -1.
int32_t FindScriptCommandCode(std::string_view name);
// Sum of the signature's widths.
int32_t ScriptOperandBytes(std::string_view signature);

// One decoded operand: integers sign-extended, floats as read.
union ScriptValue {
  int32_t i;
  float f;
};

// A command's operands decoded from `bytes` (available bytes `size`) by
// `signature`: bytes past `size` read as 0. Returns the bytes the operands
// span (the signature's width), whether or not they were all present.
int32_t DecodeScriptOperands(std::string_view signature, const uint8_t* bytes, size_t size,
                             ScriptValue (&out)[kScriptMaxOperands]);
// The first operand of a ranged kind outside its range, or -1 when all hold.
int32_t FindOperandOutOfRange(std::string_view signature, const ScriptValue (&values)[kScriptMaxOperands]);

}  // namespace LumisongRoom
