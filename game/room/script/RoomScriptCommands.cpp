/*
 * Gives each script code a name and an operand signature, and uses the signature to turn a
 * command's packed bytes into values. A row's position in the table is its code, so a lookup by
 * code is an index and a lookup by name is a scan. DecodeScriptOperands and FindOperandOutOfRange
 * walk the same signature in step, so value n belongs to letter n; decoding has to come first, as
 * the range check reads the decoded integers. Nothing here keeps state between calls.
 */
#include "game/room/script/RoomScriptCommands.h"

#include <cstring>
#include <iterator>

namespace LumisongRoom {

namespace {

// Codes 0 to 58 in order.
constexpr ScriptCommandInfo kCommands[] = {
    {"start", ""},                       // 0: opens the start block
    {"end-start", ""},                   // 1: closes it
    {"model", "cii"},                    // 2: character, module, motion set
    {"motion-set", "cbi"},               // 3: character, list id, motion set
    {"effect-group", "h"},               // 4
    {"position", "cfff"},                // 5
    {"rotation", "cfff"},                // 6
    {"motion", "cbif"},                  // 7: character, list id, motion, blend seconds
    {"visible", "cb"},                   // 8
    {"expression", "cb"},                // 9
    {"mouth", "cbf"},                    // 10
    {"part-shape-0", "cb"},              // 11
    {"part-shape-1", "cb"},              // 12
    {"eye", "cbff"},                     // 13
    {"blink", "cbf"},                    // 14
    {"camera-eye", "fff"},               // 15
    {"camera-target", "fff"},            // 16
    {"camera-angles", "fff"},            // 17
    {"camera-distance", "f"},            // 18
    {"fade-in", "if"},                   // 19: colour, seconds
    {"fade-out", "if"},                  // 20
    {"wait", "f"},                       // 21
    {"yield", ""},                       // 22
    {"camera-eye-move", "ffff"},         // 23: seconds, x, y, z
    {"camera-turn", "ffff"},             // 24: seconds, dx, dy, dz
    {"camera-turn-2", "ffff"},           // 25: as 24
    {"controller-target-move", "ffff"},  // 26
    {"free-camera", "b"},                // 27
    {"camera-mode", "b"},                // 28
    {"camera-distance-move", "ff"},      // 29: seconds, distance
    {"camera-target-head", "cfff"},      // 30
    {"move", "cffff"},                   // 31: character, seconds, x, y, z
    {"turn", "cffff"},                   // 32
    {"head-follow", "cfff"},             // 33
    {"head-follow-off", ""},             // 34
    {"limit-pitch", "bff"},              // 35
    {"limit-yaw", "bff"},                // 36
    {"limit-roll", "bff"},               // 37
    {"limit-distance", "bff"},           // 38
    {"limit-pan", "bff"},                // 39
    {"effect", "bhfff"},                 // 40: id, kind, x, y, z
    {"effect-on", "bchfff"},             // 41: id, character, kind, offset
    {"effect-stop", "b"},                // 42
    {"effect-axis", "bfff"},             // 43
    {"furniture-position", "tfff"},      // 44
    {"item-load", "kbhbb"},              // 45: slot, model, play mode, two job bytes
    {"item-show", "kb"},                 // 46
    {"item-position", "kfff"},           // 47
    {"item-rotation", "kfff"},           // 48
    {"item-left-hand", "kc"},            // 49
    {"item-right-hand", "kc"},           // 50
    {"visit-module", "cbiiii"},          // 51
    {"furniture-rotation", "tfff"},      // 52
    {"rank-condition", "rbbbb"},         // 53
    {"condition", "rbbbbbb"},            // 54
    {"sound-load", "n"},                 // 55
    {"sound-play", "n"},                 // 56
    {"item-off-left", "bc"},             // 57: the slot byte is not used
    {"item-off-right", "bc"},            // 58
};
// Catches a row added or dropped, but not two rows swapped: a row has to stay at the position of
// its code.
static_assert(std::size(kCommands) == kScriptCodeCount, "codes 0 to 58");

}  // namespace

// The default covers the one-byte kinds, ranged or plain, and also a letter that is no kind at
// all, so a mistyped signature letter counts as one byte.
int32_t ScriptOperandWidth(ScriptOperand kind) {
  switch (kind) {
    case ScriptOperand::kS16:
      return 2;
    case ScriptOperand::kS32:
    case ScriptOperand::kF32:
      return 4;
    default:
      return 1;
  }
}

// hi is written only when the result is true; on false the caller's hi keeps its old value, while
// lo is already 0.
bool ScriptOperandRange(ScriptOperand kind, int32_t& lo, int32_t& hi) {
  lo = 0;
  switch (kind) {
    case ScriptOperand::kCharacter:
      hi = 1;
      return true;
    case ScriptOperand::kItemSlot:
      hi = 3;
      return true;
    case ScriptOperand::kThemeModel:
      hi = 4;
      return true;
    case ScriptOperand::kSound:
      hi = 47;
      return true;
    case ScriptOperand::kRecord:
      hi = 67;
      return true;
    default:
      return false;
  }
}

const ScriptCommandInfo* FindScriptCommand(int32_t code) {
  return code >= 0 && code < kScriptCodeCount ? &kCommands[code] : nullptr;
}

int32_t FindScriptCommandCode(std::string_view name) {
  for (int32_t code = 0; code < kScriptCodeCount; ++code)
    if (name == kCommands[code].name) return code;
  return -1;
}

// For "cbif" this is 1 + 1 + 4 + 4 = 10; the three header bytes are not counted.
int32_t ScriptOperandBytes(std::string_view signature) {
  int32_t bytes = 0;
  for (char kind : signature) bytes += ScriptOperandWidth(static_cast<ScriptOperand>(kind));
  return bytes;
}

int32_t DecodeScriptOperands(std::string_view signature, const uint8_t* bytes, size_t size,
                             ScriptValue (&out)[kScriptMaxOperands]) {
  size_t at = 0;
  for (size_t n = 0; n < signature.size() && n < kScriptMaxOperands; ++n) {
    const auto kind = static_cast<ScriptOperand>(signature[n]);
    const int32_t width = ScriptOperandWidth(kind);
    uint32_t raw = 0;
    // Shifting byte by byte reads little-endian on any host and needs no alignment. A missing byte
    // leaves zeros, so an s16 with just FF present becomes 0x00FF, which is 255 and not -1.
    for (int32_t b = 0; b < width; ++b)
      if (at + b < size) raw |= static_cast<uint32_t>(bytes[at + b]) << (8 * b);
    at += static_cast<size_t>(width);
    if (kind == ScriptOperand::kF32) {
      // Copies the bit pattern, not the number: bytes 00 00 80 3F make 0x3F800000, which is 1.0f.
      std::memcpy(&out[n].f, &raw, sizeof raw);
    } else if (width == 1) {
      // The narrowing cast brings the sign back: 0xFF becomes -1, which a ranged kind then fails
      // because its lo is 0.
      out[n].i = static_cast<int8_t>(raw);
    } else if (width == 2) {
      out[n].i = static_cast<int16_t>(raw);
    } else {
      out[n].i = static_cast<int32_t>(raw);
    }
  }
  return static_cast<int32_t>(at);
}

// Index 0 is a possible failure result, so callers have to compare with -1 and not test for zero:
// "cbif" with character 2 returns 0.
int32_t FindOperandOutOfRange(std::string_view signature, const ScriptValue (&values)[kScriptMaxOperands]) {
  for (size_t n = 0; n < signature.size() && n < kScriptMaxOperands; ++n) {
    int32_t lo = 0, hi = 0;
    // The kind is tested before the value, so a float operand's bits are not compared as an
    // integer.
    if (ScriptOperandRange(static_cast<ScriptOperand>(signature[n]), lo, hi) && (values[n].i < lo || values[n].i > hi))
      return static_cast<int32_t>(n);
  }
  return -1;
}

}  // namespace LumisongRoom
