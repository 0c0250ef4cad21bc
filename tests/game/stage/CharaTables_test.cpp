/*
 * Checks the lookups that give a module its character and face, and a character its body and
 * scale, including numbers that fall back to defaults.
 */
#include "game/stage/CharaTables.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

TEST(CharaTablesTest, ModulesAndCharactersByTheirTables) {
  struct ModuleCase {
    int32_t module, character, face;
  };
  // Module 0 is the disc's singer: character 0, face motions of value 0.
  const ModuleCase modules[] = {{0, 0, 0}, {10, 1, 1}, {105, 6, 0}, {-1, 0, 3}, {106, 0, 3}};
  // Modules -1 and 106 both answer character 0 with face 3; module 0 also has character 0, so only
  // the face tells the fallback apart.
  for (const ModuleCase& c : modules) {
    EXPECT_EQ(GetSongTableValue(c.module), c.character) << c.module;
    EXPECT_EQ(GetSongTableValueB(c.module), c.face) << c.module;
  }
  struct CharacterCase {
    int32_t character, body;
    float scale;
  };
  // Size classes 1, 2, 2, 1, 0, 0, 2, 1, 1 scale by 1.0, 0.96 or 1.07.
  const CharacterCase characters[] = {{0, 1, 1.0f},  {1, 2, 0.96f}, {4, 2, 1.07f}, {5, 0, 1.07f},
                                      {6, 1, 0.96f}, {8, 0, 1.0f},  {9, 1, 1.0f},  {-1, 1, 1.0f}};
  for (const CharacterCase& c : characters) {
    EXPECT_EQ(GetCharaTableValue(c.character), c.body) << c.character;
    EXPECT_FLOAT_EQ(GetCharaTableFloat(c.character), c.scale) << c.character;
  }
}

}  // namespace
}  // namespace stage
