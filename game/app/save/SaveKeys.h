// The save classes' 16-byte protection keys: K for this game's saves, P for
// the predecessor title's. A save read with another key is broken data.
#pragma once

#include <cstdint>

inline constexpr uint8_t kSaveKeyK[16] = {0x4B, 0x72, 0x75, 0x32, 0x9E, 0x11, 0x5A, 0xC3,
                                          0x07, 0xD4, 0x68, 0x2F, 0xB1, 0x3C, 0xE9, 0x50};
inline constexpr uint8_t kSaveKeyP[16] = {0x4B, 0x72, 0x75, 0x31, 0x21, 0x8D, 0xF0, 0x16,
                                          0x93, 0x4E, 0xA7, 0x0B, 0x5C, 0xE2, 0x38, 0x71};
// Parental level of every save class.
inline constexpr uint8_t kSaveParentalLevel = 5;
// Texts of the saves (game text).
inline constexpr char kSaveGameTitleText[] = "koru2";
inline constexpr char kSystemSaveTitleText[] = "System data";
inline constexpr char kEditSaveTitleText[] = "Edit data";
