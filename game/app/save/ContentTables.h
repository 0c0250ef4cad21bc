// The fixed tables of built-in content that the save record's bit sets are
// indexed by: modules (costumes) 0..105 in runs per singer 0..8, extra
// modules from 106; built-in songs 0..46, extra songs 47..146. Singer-indexed
// lookups take -1 too. An index outside a table reads 0 (a list reads -1).
#pragma once

#include <cstdint>

inline constexpr int32_t kBuiltInModules = 106;
inline constexpr int32_t kLastExtraModule = 361;
inline constexpr int32_t kBuiltInSongs = 47;
inline constexpr int32_t kPredecessorBonusPoints = 5000;

int32_t ModuleSinger(int32_t module);
int32_t ModuleGroup(int32_t module);  // singer for 0..105, 9 for 106..361
int32_t FirstModuleOfSinger(int32_t singer);
int32_t ModuleSingerIndex(int32_t module);
int32_t FirstModuleForSinger(int32_t singer);
int32_t ModuleSizeClass(int32_t module);
int32_t SingerSizeClass(int32_t singer);
float SizeClassScale(int32_t sizeClass);
float SizeClassHeight(int32_t sizeClass);

int32_t ModulePrice(int32_t module);
int32_t SingerPrice(int32_t singer);
int32_t LayoutCategoryPrice(int32_t category);
int32_t LayoutTypePrice(int32_t type);
int32_t LayoutTypeMaxCount(int32_t type);
int32_t RoomItemPrice(int32_t item);
int32_t RoomItemValue(int32_t item);
int32_t SecondRoomItemPrice(int32_t item);
int32_t SecondRoomItemValue(int32_t item);
int32_t SixKindPrice(int32_t entry);

// Song lists: 47 entries with song 46 first, 46 without it, the one-entry
// song-46 list and the 56-entry list with the extra songs 47..55 after.
int32_t SongListWith46(int32_t n);
int32_t SongList(int32_t n);
int32_t Song46List(int32_t n);
int32_t ExtendedSongList(int32_t n);
// 0 for song 46, 1 for the songs of SongList, 2 otherwise.
int32_t SongGroup(int32_t song);
bool IsSpecialSongA(int32_t song);
bool IsSpecialSongB(int32_t song);
float SongValue1(int32_t song);
float SongValue2(int32_t song);

// The module display order (the per-singer lists concatenated) and the
// per-singer lists: their lengths and entries.
int32_t ModuleDisplayOrder(int32_t n);
int32_t SingerModuleCount(int32_t singer);
int32_t SingerModuleAt(int32_t singer, int32_t n);

// "EASY", "NORMAL", "HARD", "EXTREME"; "" outside 0..3.
const char* DifficultyName(int32_t difficulty);
