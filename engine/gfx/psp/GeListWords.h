// The GE words that point into memory, besides GeCommandShadow.h's base
// word and address pair: a command word with address bits 0-23 (vertex and
// index addresses, jumps, conditional jumps, calls) and the address such a
// word reaches. Render lists write them and read them back.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

constexpr uint32_t kGeReturnWord = 0x0B000000u;

// Command `command` with address bits 0-23.
constexpr uint32_t geAddressWord(unsigned command, uint32_t address) {
  return static_cast<uint32_t>(command) << 24 | (address & 0x00FFFFFFu);
}

// The address a word of command 0x01, 0x02, 0x08, 0x09 or 0x0A reaches
// under the last base word `base`: 28 bits, the cached view.
constexpr uint32_t geWordTarget(uint32_t base, uint32_t word) {
  return (base & 0x000F0000u) << 8 | (word & 0x00FFFFFFu);
}

}  // namespace Gap::Gfx
