/*
 * Reads a table of three-colour looks and turns each look into a body and a head database,
 * serialised to bytes in memory. The table reader accepts rows only as an unbroken run of ids from
 * 0, so a look's index in the vector is its module id. The file writer relies on that: it indexes
 * the looks by module and derives both file ids from the same number.
 */
#include "tools/discgen/KruSingerModules.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igInfo.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/igDiscWriter.h"

namespace koru2::discgen {
namespace {

using Gap::Sg::discgen::SingerLook;

// "RRGGBB" as the writer's colour; false for anything else.
bool parseColour(const std::string& text, uint32_t& colour) {
  // Length and digits are checked first because strtoul alone would also take signs, leading
  // blanks and a 0x prefix.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
  colour = Gap::Sg::discgen::rgba((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

bool sameLook(const SingerLook& a, const SingerLook& b) {
  return a.dress == b.dress && a.skirt == b.skirt && a.hair == b.hair;
}

// Pads the id to four digits: module 1's body, 157 + 1, becomes chara0158.igb.
std::string fourDigitName(const char* prefix, int id) {
  char name[24];
  std::snprintf(name, sizeof(name), "%s%04d.igb", prefix, id);
  return name;
}

// The file of one database; false with a message when it cannot be made.
bool writeActor(bool body, const SingerLook& look, int id, std::string name, std::vector<ModuleSingerFile>& files,
                std::string& message) {
  std::string bytes = WriteSingerActor(body, look);
  if (bytes.empty()) {
    message = "the IGB writer failed for " + name;
    return false;
  }
  files.push_back({id, std::move(name), std::move(bytes)});
  return true;
}

}  // namespace

bool ParseSingerLook(const std::string& text, SingerLook& look) {
  // Three colours of 6 digits and two spaces make 20 characters, with the spaces at 6 and 13. The
  // colours are stored as they parse, so a bad later one leaves the look partly changed.
  if (text.size() != 20 || text[6] != ' ' || text[13] != ' ') return false;
  return parseColour(text.substr(0, 6), look.dress) && parseColour(text.substr(7, 6), look.skirt) &&
         parseColour(text.substr(14, 6), look.hair);
}

std::string WriteSingerActor(bool body, const SingerLook& look) {
  Gap::Attrs::igRegisterAttrsClasses();
  Gap::Sg::igRegisterSgClasses();
  Gap::Utils::igRegisterUtilsClasses();
  Gap::Sg::igAnimationDatabase* actor =
      body ? Gap::Sg::discgen::buildSingerBody(look) : Gap::Sg::discgen::buildSingerHead(look);
  int written = 0;
  // A null actor leaves written at 0, so a failed build and a failed write both end as empty
  // bytes.
  std::string bytes = actor ? Gap::Sg::discgen::writeInfoBytes(actor, &written) : std::string();
  Gap::Core::igObject::releaseIfSet(actor);
  return written > 0 ? bytes : std::string();
}

bool ReadModuleLooks(const std::string& text, std::vector<SingerLook>& looks, std::string& message) {
  looks.clear();
  const bool rows = forEachTableRow(text, [&](const std::string& where, const std::string& line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      // Empty fields are kept, so a trailing tab makes a fifth field and the row is refused.
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    SingerLook look{};
    // The next id is the number of rows accepted so far, compared as text: a gap, a repeat or a
    // padded "07" all fail here.
    const std::string expected = std::to_string(looks.size());
    if (fields.size() != 4 || fields[0] != expected || !parseColour(fields[1], look.dress) ||
        !parseColour(fields[2], look.skirt) || !parseColour(fields[3], look.hair)) {
      message = where + "needs id " + expected + " and three colours RRGGBB, tab-separated";
      return false;
    }
    if (looks.empty() && !sameLook(look, Gap::Sg::discgen::kSingerLook)) {
      message = where + "module 0 is the disc's singer: its row repeats that look";
      return false;
    }
    // With 106 looks held, a well-formed row with id 106 passes the checks above and is stopped
    // here.
    if (static_cast<int>(looks.size()) == kModuleCount) {
      message = where + "modules end at " + std::to_string(kModuleCount - 1);
      return false;
    }
    looks.push_back(look);
    return true;
  });
  if (!rows) return false;
  // Rows past the end were refused above, so only a table that stops early gets in here.
  if (static_cast<int>(looks.size()) != kModuleCount) {
    message = "the modules end at " + std::to_string(looks.size()) + ", not at " + std::to_string(kModuleCount);
    return false;
  }
  return true;
}

bool WriteModuleSingerFiles(const std::vector<SingerLook>& looks, std::vector<ModuleSingerFile>& files,
                            std::string& message) {
  if (static_cast<int>(looks.size()) != kModuleCount) {
    message = "the module looks are not " + std::to_string(kModuleCount);
    return false;
  }
  // Starts at 1, giving body ids 158 to 262 and head ids 565 to 669. Files are appended, so those
  // made before a failure stay in the vector.
  for (int module = 1; module < kModuleCount; ++module) {
    const SingerLook& look = looks[static_cast<size_t>(module)];
    const int body = kModuleBodyFileBase + module;
    const int head = kModuleHeadFileBase + module;
    if (!writeActor(true, look, body, fourDigitName("chara", body), files, message) ||
        !writeActor(false, look, head, fourDigitName("head", head), files, message))
      return false;
  }
  return true;
}

}  // namespace koru2::discgen
