/*
 * Looks up the game's text for an expression or mouth value, giving an empty string when the value
 * is out of range.
 */
#include "game/edit/singer/EditSingerNames.h"

#include "game/edit/EditTexts.h"

const char* GetTableEntry23(int32_t value) {
  return value >= 0 && value < 23 ? edit::GetEditText(edit::kEditTextSingerExpression0 + value) : "";
}

const char* GetTableValue9(int32_t value) {
  return value >= 0 && value < 9 ? edit::GetEditText(edit::kEditTextSingerMouth0 + value) : "";
}
