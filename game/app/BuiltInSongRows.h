// The built-in song, module and character rows, notice headings and play-condition lines: what data/catalogues gives of
// each built-in song, written into the program by tools/catalogues. The play scene's song table (game/play/SongTable.h)
// builds its records from them.
#pragma once

#include <cstdint>

#include "game/app/StagePropRecord.h"

namespace stage {

inline constexpr int32_t kBuiltInSongCount = 47;

struct SongTableRow {
  int32_t firstModule;
  int32_t secondModule;   // 106: one singer
  int32_t music;          // the stream of the chart it plays
  int32_t tempo;          // beats a minute of that chart
  int32_t motionSet;      // -1: by body type
  int32_t stages[2];      // -1 none
  int32_t cameras[2];     // -1 none
  int32_t eyeTargets[2];  // -1 none
  int32_t levels[4];
  const char* title;             // game text: the title of the chart it plays
  int32_t effectGroups;          // groups of effect file 1356 + id, 0 none
  int32_t handItems[20];         // hand-item model files, -1 ends
  const StagePropRecord* props;  // hung under stage slot 0; null none
};

extern const SongTableRow kBuiltInSongRows[kBuiltInSongCount];

// The songs an edit can be made to (ids 0 to 55).
inline constexpr int32_t kGameSongCount = 56;
struct GameSongRow {
  const char* name;     // game text
  int32_t measures;     // the most measures an edit of the song may have
  int32_t soundId;      // its music stream
  int32_t startOffset;  // the slot at which its music starts in an edit
};
extern const GameSongRow kGameSongRows[kGameSongCount];

// A built-in singer module and a singer character.
inline constexpr int32_t kBuiltInModuleCount = 106;
inline constexpr int32_t kCharacterCount = 9;
struct ModuleRow {
  int32_t character;  // 0 to 8
  int32_t face;       // 3: no face file
  int32_t cost;       // the capacity a second singer of it takes in an edit
  int32_t price;      // in the catalogue, in points; 0: not sold
};
struct CharacterRow {
  int32_t bodyType;   // 0 to 2
  int32_t sizeClass;  // 0 to 2
};
extern const ModuleRow kBuiltInModuleRows[kBuiltInModuleCount];
extern const CharacterRow kCharacterRows[kCharacterCount];

// The catalogue's prices of the goods of categories 0 to 5 (14 floor items,
// 51 shelf items, 49 wall items, 6 play-condition stocks, 9 singers' rooms,
// 16 themes), in category order, then candidate order; 0: not sold.
inline constexpr int32_t kGoodPriceCount = 145;
struct GoodPriceRow {
  int32_t category;
  int32_t candidate;
  int32_t price;
};
extern const GoodPriceRow kGoodPriceRows[kGoodPriceCount];

// The notice window's heading of each notice kind 0 to 10 (game text).
inline constexpr int32_t kNoticeHeadingCount = 11;
extern const char* const kNoticeHeadings[kNoticeHeadingCount];

// The songs' effect-model groups that turn to the viewer, from
// data/catalogues/billboards.tsv: rows by song, then group, each pair once,
// ended by a row of song -1.
struct SongBillboardRow {
  int32_t song;   // 0 to 46
  int32_t group;  // object-pool group, 0 to 22
  int32_t mode;   // igBillboard mode, 0 to 3
};
extern const SongBillboardRow kSongBillboardRows[];

// The first start's notice window: its first line and its last two (game
// text).
inline constexpr int32_t kBootNoticeTextCount = 3;
extern const char* const kBootNoticeTexts[kBootNoticeTextCount];
// The play condition's information, three lines a kind 0 to 5 (game text).
inline constexpr int32_t kConditionInfoLineCount = 18;
extern const char* const kConditionInfoLines[kConditionInfoLineCount];

}  // namespace stage
