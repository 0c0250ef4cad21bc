/*
 * Runs the copy call once on good ranges, then through a table of ranges it must refuse and one
 * that just fits.
 */
#include "platform/dmac/dmac.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory/console_memory.h"

namespace {

// Console addresses serve as host pointers unchanged, so the memory must be mapped before one is
// read or written.
void* at(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

TEST(DmacTest, CopiesInsideConsoleMemoryAndRefusesOtherRanges) {
  platform::mapConsoleMemory();
  const uint32_t source = platform::kMainMemoryBase + 0x1000;
  const uint32_t target = platform::kEdramBase;
  std::memset(at(source), 0x5A, 64);
  EXPECT_EQ(sceDmacMemcpy(at(target), at(source), 64), 0);
  EXPECT_EQ(std::memcmp(at(target), at(source), 64), 0);

  char host[16] = {};
  // One past the last byte: 16 bytes from mainEnd - 16 just fit, from mainEnd - 8 they run 8 over.
  const uint32_t mainEnd = platform::kMainMemoryBase + platform::kMainMemorySize;
  struct Case {
    void* dst;
    const void* src;
    SceSize size;
    int result;
  } const cases[] = {
      {host, at(source), 16, SCE_DMAC_ERROR_INVALID_ADDRESS},
      {at(target), host, 16, SCE_DMAC_ERROR_INVALID_ADDRESS},
      {at(mainEnd - 8), at(source), 16, SCE_DMAC_ERROR_INVALID_ADDRESS},  // runs past the end
      {at(source + 8), at(source), 16, SCE_DMAC_ERROR_INVALID_ADDRESS},   // overlapping
      {at(target), at(source), 0, SCE_DMAC_ERROR_INVALID_SIZE},
      {at(mainEnd - 16), at(source), 16, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sceDmacMemcpy(c.dst, c.src, c.size), c.result) << c.dst << " " << c.size;
  // The first row named host as its target, so a zero here shows the refusal came before any
  // write.
  EXPECT_EQ(host[0], 0);
}

}  // namespace
