// The last word set for every GE command and the commands changed since the
// last flush. Setters change argument bits here; the context's flush copies
// the dirty words, in ascending command order, into the display list.
// Program-wide (one context), main thread only.
#pragma once

#include <bit>
#include <cstdint>

namespace Gap::Math {
struct igVec4f;
}

namespace Gap::Gfx {

// Entry c: the whole word of command c (c in the top byte) last set.
extern uint32_t GeCommandShadow[256];
// Bit c % 32 of word c / 32: command c goes out at the next flush.
extern uint32_t GeDirtyCommands[8];

// Every entry back to c << 24 and the start-up dirty bitmap: every state
// command except the ones that must not go out on their own (drawing, jumps,
// matrix data, reserved).
void initializeCommandShadow();

inline constexpr uint32_t kGeArgumentMask = 0x00FFFFFFu;

inline void markCommandDirty(unsigned command) {
  command &= 0xFFu;
  GeDirtyCommands[command >> 5] |= 1u << (command & 31u);
}
// Takes the command out of the next flush (its word has been written).
inline void clearCommandDirty(unsigned command) {
  command &= 0xFFu;
  GeDirtyCommands[command >> 5] &= ~(1u << (command & 31u));
}
inline bool isCommandDirty(unsigned command) {
  command &= 0xFFu;
  return (GeDirtyCommands[command >> 5] >> (command & 31u)) & 1u;
}
// Replaces the argument bits of command under mask with bits (masked too, so
// a value never spills into its neighbours or the command byte) and marks
// the command dirty.
inline void setCommandBits(unsigned command, uint32_t mask, uint32_t bits) {
  command &= 0xFFu;
  mask &= kGeArgumentMask;
  GeCommandShadow[command] = (GeCommandShadow[command] & ~mask) | (bits & mask);
  markCommandDirty(command);
}
// The whole 24-bit argument (higher bits dropped); marks the command dirty.
inline void setCommandArgument(unsigned command, uint32_t argument) {
  setCommandBits(command, kGeArgumentMask, argument);
}
// True for a command that may go out on its own (the start-up dirty set):
// not drawing, flow, matrix data or reserved words.
bool isStateCommand(unsigned command);
// The argument bits of command's shadow word.
inline uint32_t commandArgument(unsigned command) { return GeCommandShadow[command & 0xFFu] & kGeArgumentMask; }

// The GE's 24-bit float: the single-precision bit pattern shifted right by 8.
inline uint32_t geFloat24(float value) { return std::bit_cast<uint32_t>(value) >> 8; }
// The GE's colour word, A<<24 | B<<16 | G<<8 | R (channels clamped and
// rounded), and the colour of such a word.
uint32_t gePackedColor(const Math::igVec4f& color);
Math::igVec4f geUnpackedColor(uint32_t word);
// The GE address of a host pointer (the two are the same).
inline uint32_t geAddress(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }
// The base word that gives an address its bits 24-27.
inline uint32_t geBaseWord(uint32_t address) { return 0x10u << 24 | ((address >> 8) & 0x000F0000u); }
// Writes the pair every GE address takes at `out`: the base word, then
// `command` carrying bits 0-23 of `address`; both shadow words follow (their
// dirty bits untouched). Answers out + 2.
inline uint32_t* writeGeAddress(uint32_t* out, unsigned command, uint32_t address) {
  GeCommandShadow[0x10] = (GeCommandShadow[0x10] & ~0x000F0000u) | ((address >> 8) & 0x000F0000u);
  GeCommandShadow[command & 0xFF] = (command & 0xFF) << 24 | (address & kGeArgumentMask);
  *out++ = GeCommandShadow[0x10];
  *out++ = GeCommandShadow[command & 0xFF];
  return out;
}

}  // namespace Gap::Gfx
