/*
 * Steps over whole characters while they fit `limit`, so the terminator never lands inside a
 * double-byte pair.
 */
#include "game/ui/GameTextCut.h"

#include "game/app/GameTextChars.h"

namespace ui {

void CutGameText(char* text, int32_t limit) {
  int32_t at = 0;
  while (text[at] != '\0') {
    const GameTextChar c = DecodeGameTextChar(text + at);
    if (c.length <= 0 || at + c.length > limit) break;
    at += c.length;
  }
  text[at] = '\0';
}

}  // namespace ui
