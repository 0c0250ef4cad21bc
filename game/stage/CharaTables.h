// The singer tables the play reads by module and character: program tables
// written from data/catalogues (modules.tsv, characters.tsv).
#pragma once

#include <cstdint>

namespace stage {

// A built-in module's actor files on the disc: its body and its head.
inline constexpr int32_t kModuleBodyFileBase = 157;
inline constexpr int32_t kModuleHeadFileBase = 564;
// The face value of a module without a face file.
inline constexpr int32_t kNoModuleFace = 3;

// The built-in module's (0 to 105) character index 0 to 8; 0 outside.
int32_t GetSongTableValue(int32_t module);
// The built-in module's face value (3: no face file); 3 outside.
int32_t GetSongTableValueB(int32_t module);
// The character's (0 to 8) body type 0 to 2; 1 (unscaled) outside.
int32_t GetCharaTableValue(int32_t character);
// The character's body size factor: 1.07, 1.0 or 0.96 by its size class;
// 1.0 outside.
float GetCharaTableFloat(int32_t character);
// The character's height offset by its body type: 0.316, 0.0 or -0.17;
// 0.0 outside.
float GetCharaTableHeight(int32_t character);

}  // namespace stage
