/*
 * Keeps the two registered table addresses and the unknown-character pass in one shared state,
 * without copying the tables.
 */
#include "game/app/GameTextTables.h"

namespace ui {

namespace {

struct Tables {
  const uint8_t* g = nullptr;
  const uint8_t* u = nullptr;
  UnknownCharPass unknownCharPass = nullptr;
};
Tables tables;

uint16_t Entry(const uint8_t* table, uint32_t index) {
  if (!table) return 0;
  // Joined byte by byte, low byte first, so the table needs no alignment: bytes 48 81 give 0x8148.
  return static_cast<uint16_t>(table[2 * index] | table[2 * index + 1] << 8);
}

}  // namespace

void SetGameTextTables(const uint8_t* tableG, const uint8_t* tableU) {
  tables.g = tableG;
  tables.u = tableU;
}

uint16_t LookUpUnicode(uint16_t number) { return Entry(tables.g, number); }

uint16_t LookUpGameChar(uint32_t unicode) { return unicode > 0xFFFF ? 0 : Entry(tables.u, unicode); }

void SetUnknownCharPass(UnknownCharPass pass) { tables.unknownCharPass = pass; }

UnknownCharPass GetUnknownCharPass() { return tables.unknownCharPass; }

}  // namespace ui
