// The generated disc: the tree "disc0:" maps to, made from the files of
// data/. Under PSP_GAME/USRDIR/media:
//   afs/Koru2Data.cpk    every "data" row of contents.tsv under its id
//   afs/Koru2Script.cpk  every "script" row of contents.tsv under its id (a
//                        missing archive unbinds all archives)
//   afs/Koru2Sound.cpk   every "sound" row of contents.tsv under its id (the
//                        charts' backing tracks among them, KruSongCharts.h)
//   movie/Opening.pmf    the opening movie (KruMovieWriter.h)
// contents.tsv is the one source of ids and names: sounds.tsv must name each
// of its sounds as contents.tsv does, and every content must have a source
// (a sound of sounds.tsv, a chart's backing track, a sprite set of KruSpriteSetWriter.h, a text
// table of KruTextTables.h, a glyph file of KruGlyphFont.h, whose glyphs
// cover the characters of data/'s texts, a stage scene of igDiscStage.h, a singer
// file of igDiscSingerFiles.h (a body "chara<id>.igb" or head "head<id>.igb"
// of modules 1 to 105 is module 0's), an effect file of igDiscEffects.h, a hand item
// or song effect file of igDiscHandItems.h, a note file of
// igDiscNotes.h, a hub, title or new-game file of KruHub.h or KruTitle.h,
// the room model of KruRoomModel.h
// or, for every script row "<s>.bin", the script text
// data/scripts/<s>.pvs of PvScriptText.h, or the text that
// data/scripts/reuse.tsv names for <s>).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace koru2::discgen {

// Paths of the disc's files, relative to its root.
inline constexpr const char* kDiscDataArchive = "PSP_GAME/USRDIR/media/afs/Koru2Data.cpk";
inline constexpr const char* kDiscScriptArchive = "PSP_GAME/USRDIR/media/afs/Koru2Script.cpk";
inline constexpr const char* kDiscSoundArchive = "PSP_GAME/USRDIR/media/afs/Koru2Sound.cpk";
inline constexpr const char* kDiscOpeningMovie = "PSP_GAME/USRDIR/media/movie/Opening.pmf";

// One row of contents.tsv.
struct ContentRow {
  std::string archive;  // "data", "script" or "sound"
  int id = 0;
  std::string name;
};

// The rows of contents.tsv: a header line, then
// "archive<TAB>id<TAB>name<TAB>kind<TAB>what"; empty lines and lines
// starting with '#' are skipped. False with a message naming the line for a
// malformed row, an unknown archive, an id outside 0..65535 or an id
// repeated within one archive.
bool parseContentsTable(const std::string& text, std::vector<ContentRow>& rows, std::string& message);

// data/scripts/reuse.tsv of `dataDir`: "script<TAB>source" rows naming
// scripts compiled from another script's text, script to source; '#' lines
// and the header are skipped. No file: no reuse.
std::map<std::string, std::string> readScriptReuse(const std::string& dataDir);

// Told a line of progress as each archive is written.
using DiscProgress = std::function<void(const std::string& line)>;

// Writes the disc under `root` (folders made as needed) from the folder
// `dataDir` (contents.tsv, sounds.tsv, sprites/, scripts/charts.tsv). False
// with a message when a table does not parse, the tables disagree, a content
// has no source or a file cannot be made or written. Needs the engine core
// and the graphics library started (the sprite textures are drawn).
bool writeDisc(const std::string& root, const std::string& dataDir, std::string& message,
               const DiscProgress& progress = {});

}  // namespace koru2::discgen
