#include "engine/gfx/psp/GeCommandShadow.h"

#include <bit>

#include "engine/math/igVec4f.h"

namespace Gap::Gfx {

uint32_t GeCommandShadow[256];
uint32_t GeDirtyCommands[8];

namespace {

constexpr uint32_t kArgumentMask = 0x00FFFFFFu;

// Every state command except 0x00, 0x03-0x0F, 0x11, 0x14, 0x29, 0x2B, 0x34,
// 0x35, 0x39, 0x3B, 0x3D, 0x3F, 0x41, 0x4E, 0x4F, 0x52, 0x59, 0x5A, 0xB6,
// 0xB7, 0xD1, 0xD3, 0xEA, 0xED, 0xEF and 0xFA-0xFF.
constexpr uint32_t kInitialDirtyCommands[8] = {0xFFED0006u, 0x55CFF5FFu, 0xF9FB3FFDu, 0xFFFFFFFFu,
                                               0xFFFFFFFFu, 0xFF3FFFFFu, 0xFFF5FFFFu, 0x03FF5BFFu};

}  // namespace

void initializeCommandShadow() {
  for (unsigned c = 0; c < 256; ++c) GeCommandShadow[c] = c << 24;
  for (unsigned w = 0; w < 8; ++w) GeDirtyCommands[w] = kInitialDirtyCommands[w];
}

void markCommandDirty(unsigned command) {
  command &= 0xFFu;
  GeDirtyCommands[command >> 5] |= 1u << (command & 31u);
}

void clearCommandDirty(unsigned command) {
  command &= 0xFFu;
  GeDirtyCommands[command >> 5] &= ~(1u << (command & 31u));
}

bool isCommandDirty(unsigned command) {
  command &= 0xFFu;
  return (GeDirtyCommands[command >> 5] >> (command & 31u)) & 1u;
}

bool isStateCommand(unsigned command) {
  command &= 0xFFu;
  return (kInitialDirtyCommands[command >> 5] >> (command & 31u)) & 1u;
}

void setCommandBits(unsigned command, uint32_t mask, uint32_t bits) {
  command &= 0xFFu;
  mask &= kArgumentMask;
  GeCommandShadow[command] = (GeCommandShadow[command] & ~mask) | (bits & mask);
  markCommandDirty(command);
}

void setCommandArgument(unsigned command, uint32_t argument) { setCommandBits(command, kArgumentMask, argument); }

uint32_t commandArgument(unsigned command) { return GeCommandShadow[command & 0xFFu] & kArgumentMask; }

uint32_t geFloat24(float value) { return std::bit_cast<uint32_t>(value) >> 8; }

namespace {
// Colour words are in the GE's A B G R order.
constexpr int kGEColorLayout = 1;
}  // namespace

uint32_t gePackedColor(const Math::igVec4f& color) { return Math::igVec4f::packColor(color, kGEColorLayout); }

Math::igVec4f geUnpackedColor(uint32_t word) {
  Math::igVec4f color{0.0f, 0.0f, 0.0f, 0.0f};
  Math::igVec4f::unpackColor(color, kGEColorLayout, word);
  return color;
}

uint32_t geAddress(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

uint32_t geBaseWord(uint32_t address) { return 0x10u << 24 | ((address >> 8) & 0x000F0000u); }

uint32_t* writeGeAddress(uint32_t* out, unsigned command, uint32_t address) {
  GeCommandShadow[0x10] = (GeCommandShadow[0x10] & ~0x000F0000u) | ((address >> 8) & 0x000F0000u);
  GeCommandShadow[command & 0xFF] = (command & 0xFF) << 24 | (address & 0x00FFFFFFu);
  *out++ = GeCommandShadow[0x10];
  *out++ = GeCommandShadow[command & 0xFF];
  return out;
}

}  // namespace Gap::Gfx
