#include "engine/gfx/psp/GeCommandShadow.h"

#include "engine/math/igVec4f.h"

namespace Gap::Gfx {

uint32_t GeCommandShadow[256];
uint32_t GeDirtyCommands[8];

namespace {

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

bool isStateCommand(unsigned command) {
  command &= 0xFFu;
  return (kInitialDirtyCommands[command >> 5] >> (command & 31u)) & 1u;
}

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

}  // namespace Gap::Gfx
