/*
 * Looks up a module's or a character's row in the built-in tables and gives a neutral value for an
 * index outside them, so a caller need not check the range first.
 */
#include "game/stage/CharaTables.h"

#include "game/app/BuiltInSongRows.h"

namespace stage {
namespace {

constexpr float kSizeFactors[3] = {1.07f, 1.0f, 0.96f};
// The height of a singer of body type 0, 1 and 2 above the ground.
constexpr float kBodyHeights[3] = {0.316f, 0.0f, -0.17f};

bool IsModule(int32_t module) { return module >= 0 && module < kBuiltInModuleCount; }
bool IsCharacter(int32_t character) { return character >= 0 && character < kCharacterCount; }

}  // namespace

int32_t GetSongTableValue(int32_t module) { return IsModule(module) ? kBuiltInModuleRows[module].character : 0; }

int32_t GetSongTableValueB(int32_t module) { return IsModule(module) ? kBuiltInModuleRows[module].face : 3; }

int32_t GetCharaTableValue(int32_t character) {
  return IsCharacter(character) ? kCharacterRows[character].bodyType : 1;
}

float GetCharaTableFloat(int32_t character) {
  if (!IsCharacter(character)) return 1.0f;
  // The size class is checked too, so a row holding one outside 0 to 2 gives 1.0 instead of
  // reading past kSizeFactors.
  const int32_t size = kCharacterRows[character].sizeClass;
  return size >= 0 && size < 3 ? kSizeFactors[size] : 1.0f;
}

float GetCharaTableHeight(int32_t character) {
  const int32_t body = GetCharaTableValue(character);
  return body >= 0 && body < 3 ? kBodyHeights[body] : 0.0f;
}

}  // namespace stage
