/*
 * Trims a song's text through a zero-filled copy one byte longer than the field, so that strlen
 * stays in bounds even when all 37 bytes are used.
 */
#include "game/edit/screens/CutSongText.h"

#include <cstdint>
#include <cstring>

#include "game/app/GameTextChars.h"

void CutSongText(char* field) {
  char text[kSongTextField + 1] = {};
  std::memcpy(text, field, kSongTextField);
  std::memset(field, 0, kSongTextField);
  if (std::strlen(text) > kSongTextField - 1) {
    const bool splits =
        ui::IsSingleByteChar(static_cast<uint8_t>(text[34])) && !ui::IsSingleByteChar(static_cast<uint8_t>(text[35]));
    text[splits ? 35 : 36] = '\0';
  }
  std::memcpy(field, text, std::strlen(text));
}
