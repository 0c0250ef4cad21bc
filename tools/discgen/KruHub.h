// The hub's files on the generated disc, all in the data archive:
//   the room's scenes 80 to 83 (KruHubScenes.h);
//   sprite sets 101 and 103 (the hub's panels, frames, marks, highlights
//     and singer faces), 699 and 701 (the free-play song pictures 0 to
//     31 and from 32) and 704, 706 and 708 (the module pictures,
//     game/app/ModulePictures.h, and after them the catalogue's pictures
//     of the room extras in 706 and of the rooms in 708), from
//     data/hub/set<number>_*.txt
//     (KruSpriteSetWriter.h);
//   the singer files the hub names for every built-in module: character c and
//     motion variant v from the module tables, motion set 263 + c (the
//     disc's motion set 1656) and, unless v is 3, head motions
//     670 + 3 c + v (the face file of set 1656 with that value); the
//     bodies and heads are the disc's (KruSingerModules.h);
//   the text table kHubTextFile from data/hub/texts.tsv,
//   data/edit/texts.tsv and data/room/texts.tsv, the game's
//   hub::kHubTextFile (its rows are the ids of game/hub/core/HubTexts.h,
//   game/edit/EditTexts.h and game/room/core/RoomTexts.h).
// The sound banks and the streams are rows of data/sounds.tsv.
//
// texts.tsv: a header, then "id<TAB>text" rows with ids 0, 1, 2, ... in
// order; '#' lines are comments. A text is UTF-8 that the game's text
// tables encode (double-byte characters welcome). The file is the game's
// text table (game/app/files/TextTable.h): u32 count, count x u32 offset
// of text i from the file's start, then the texts, each game text ending
// in a zero byte, little-endian; a text's characters are one byte when
// IsSingleByteChar holds for the first byte, else two.
#pragma once

#include <string>
#include <vector>

#include "game/hub/core/HubTexts.h"

namespace koru2::discgen {

inline constexpr int kHubTextFile = hub::kHubTextFile;
inline constexpr const char* kHubTextName = "hubtext2330.bin";

// One content of the data archive: id, name and bytes.
struct HubContent {
  int id;
  std::string name;
  std::string bytes;
};

// The text table's bytes from texts.tsv's text; false with "line N: ..."
// in `message` for a malformed row, an id out of order or a character the
// tables cannot encode. The game's text tables must be registered
// (ui::SetGameTextTables).
bool CompileHubTexts(const std::string& text, std::string& bytes, std::string& message);

// The program's whole text table: texts.tsv's rows from id 0, empty texts
// up to edit::kEditTextBase, then data/edit/texts.tsv's rows from there on
// (ids kEditTextBase, kEditTextBase + 1, ... in order); false with the
// file and "line N: ..." in `message` as CompileHubTexts, or when the hub's
// rows reach the edit's base.
bool CompileProgramTexts(const std::string& hubText, const std::string& editText, std::string& bytes,
                         std::string& message);
// The same followed by data/room/texts.tsv's rows (ids from
// LumisongRoom::kRoomTextBase on, rising); false also when the edit's rows
// reach the room's base.
bool CompileProgramTexts(const std::string& hubText, const std::string& editText, const std::string& roomText,
                         std::string& bytes, std::string& message);

// The sprite sets of a data folder's subfolder: every "set<n>_*.txt" in
// it as set n (description n - 1 "set<n>.txt", texture n "set<n>.png").
bool WriteFolderSpriteSets(const std::string& folder, std::vector<HubContent>& out, std::string& message);

// Every hub content from `dataDir`; false with a message when one cannot
// be made. Needs the engine core and the graphics library started.
bool WriteHubContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message);

}  // namespace koru2::discgen
