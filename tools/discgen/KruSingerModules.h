// The built-in modules' singer files on the generated disc: for modules 1
// to 105 a body "chara<157 + m>.igb" and a head "head<564 + m>.igb", the
// disc's singer (igDiscSinger.h) in the module's colours from
// data/singers/modules.tsv. Module 0 is the disc's singer itself
// (igDiscSingerFiles.h), so its row repeats that look. An extra-content
// module's package takes the same figure in a look of its own
// (KruExtraSong.h).
//
// modules.tsv: a header, then "id<TAB>dress<TAB>skirt<TAB>hair" rows for
// ids 0 to 105 in order, each colour six hexadecimal digits RRGGBB; '#'
// lines are comments.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscSinger.h"

namespace koru2::discgen {

inline constexpr int kModuleCount = 106;
inline constexpr int kModuleBodyFileBase = 157;
inline constexpr int kModuleHeadFileBase = 564;

// One file of a module: its data archive id, name and bytes.
struct ModuleSingerFile {
  int id;
  std::string name;
  std::string bytes;
};

// The looks of modules 0 to 105 from modules.tsv's text; false with "line
// N: ..." in `message` for a malformed row, an id out of order, a missing
// module, or a row 0 that is not the disc singer's look.
bool ReadModuleLooks(const std::string& text, std::vector<Gap::Sg::discgen::SingerLook>& looks, std::string& message);

// "RRGGBB RRGGBB RRGGBB" (dress, skirt, hair) as a look; false for
// anything else.
bool ParseSingerLook(const std::string& text, Gap::Sg::discgen::SingerLook& look);

// The disc singer's body (or head) in the look, as the bytes of its IGB
// file; empty when the writer fails.
std::string WriteSingerActor(bool body, const Gap::Sg::discgen::SingerLook& look);

// The body and head of modules 1 to 105 in their looks (`looks` holds
// modules 0 to 105), in module order; false with a message when the IGB
// writer fails.
bool WriteModuleSingerFiles(const std::vector<Gap::Sg::discgen::SingerLook>& looks,
                            std::vector<ModuleSingerFile>& files, std::string& message);

}  // namespace koru2::discgen
