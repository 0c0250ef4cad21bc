// The last word set for every GE command and the commands changed since the
// last flush. Setters change argument bits here; the context's flush copies
// the dirty words, in ascending command order, into the display list.
// Program-wide (one context), main thread only.
#pragma once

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

// Replaces the argument bits of command under mask with bits (masked too, so
// a value never spills into its neighbours or the command byte) and marks
// the command dirty.
void setCommandBits(unsigned command, uint32_t mask, uint32_t bits);
// The whole 24-bit argument (higher bits dropped); marks the command dirty.
void setCommandArgument(unsigned command, uint32_t argument);
void markCommandDirty(unsigned command);
// Takes the command out of the next flush (its word has been written).
void clearCommandDirty(unsigned command);
bool isCommandDirty(unsigned command);
// True for a command that may go out on its own (the start-up dirty set):
// not drawing, flow, matrix data or reserved words.
bool isStateCommand(unsigned command);
// The argument bits of command's shadow word.
uint32_t commandArgument(unsigned command);

// The GE's 24-bit float: the single-precision bit pattern shifted right by 8.
uint32_t geFloat24(float value);
// The GE's colour word, A<<24 | B<<16 | G<<8 | R (channels clamped and
// rounded), and the colour of such a word.
uint32_t gePackedColor(const Math::igVec4f& color);
Math::igVec4f geUnpackedColor(uint32_t word);
// The GE address of a host pointer (the two are the same).
uint32_t geAddress(const void* pointer);
// The base word that gives an address its bits 24-27.
uint32_t geBaseWord(uint32_t address);
// Writes the pair every GE address takes at `out`: the base word, then
// `command` carrying bits 0-23 of `address`; both shadow words follow (their
// dirty bits untouched). Answers out + 2.
uint32_t* writeGeAddress(uint32_t* out, unsigned command, uint32_t address);

}  // namespace Gap::Gfx
