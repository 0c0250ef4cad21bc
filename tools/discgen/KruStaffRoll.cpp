/*
 * Turns the staff roll's text script into a binary one and gathers it with the models and sprite
 * sets the roll uses into one list of named disc contents. The compiler reads a line at a time,
 * looks its first word up in a keyword table and writes the numbers that follow in the byte order
 * of that kind. The collecting function compiles the script first, then adds singer, stages,
 * effect and sprite sets, stopping at the first failure with a message. It expects an empty list,
 * since it ends by checking the list's total size.
 */
#include "tools/discgen/KruStaffRoll.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>

#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/KruStaffRollStages.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscStage.h"

namespace koru2::discgen {
namespace {

// The fields after the delay, by keyword: the kind and how many numbers
// follow; a text kind takes the rest of the line after them.
struct ScriptKeyword {
  const char* word;
  int kind;
  int numbers;
  bool text;
};
// Each count must equal the number of values putEntry takes for that kind: texthold takes
// alignment, row, hold, scale, three bytes and speed, which makes 8. Changing one side means
// changing the other.
constexpr ScriptKeyword kKeywords[] = {
    {"texthold", 0, 8, true}, {"text", 1, 7, true},        {"picturehold", 2, 5, false},
    {"picture", 3, 4, false}, {"background", 4, 2, false}, {"effect", 5, 1, false},
    {"motion", 6, 1, false},  {"speed", 7, 1, false},      {"end", 8, 0, false},
};

// Low byte first, keeping the low 32 bits: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
void putWord(std::string& out, int64_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The entry's bytes in file order from the keyword's numbers.
void putEntry(std::string& out, int kind, const std::vector<int64_t>& n, const std::string& text) {
  // Values are taken strictly in script order with no bounds check, so the caller must pass as
  // many as the keyword table states.
  size_t i = 0;
  auto next = [&] { return n[i++]; };
  if (kind <= 3) {
    putWord(out, next());  // alignment
    putWord(out, next());  // row
  }
  if (kind == 2 || kind == 3) putWord(out, next());  // picture
  if (kind == 0 || kind == 1) {
    out += text;
    // The terminator marks where a text of any length ends; the words after it are not padded to a
    // boundary.
    out.push_back('\0');
  }
  if (kind == 0 || kind == 2) putWord(out, next());  // hold
  if (kind == 0 || kind == 1) {
    putWord(out, next());  // scale
    for (int c = 0; c < 3; ++c) out.push_back(static_cast<char>(next()));
  }
  // One signed byte, so -1 is stored as FF and only -128 to 127 keep their value.
  if (kind <= 3) out.push_back(static_cast<char>(static_cast<int8_t>(next())));  // speed
  if (kind >= 4 && kind <= 7) putWord(out, next());
  if (kind == 4) putWord(out, next());  // fade
}

struct StaffSpriteSet {
  int number;
  const char* file;
};
constexpr StaffSpriteSet kStaffSpriteSets[] = {
    {2315, "set2315_background0.txt"}, {2317, "set2317_background1.txt"}, {2319, "set2319_background2.txt"},
    {2321, "set2321_background3.txt"}, {2323, "set2323_end.txt"},         {2325, "set2325_picture1.txt"},
    {2327, "set2327_picture2.txt"},    {2329, "set2329_picture3.txt"},
};

std::string igbName(const char* prefix, int id) {
  char name[32];
  std::snprintf(name, sizeof(name), "%s%04d.igb", prefix, id);
  return name;
}

}  // namespace

// Leaves `bytes` untouched on failure, as the entries gather in a string of their own until their
// count is known.
bool CompileStaffRollScript(const std::string& text, std::string& bytes, std::string& message) {
  std::string entries;
  int count = 0;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines count too, so the number in a message is the line's place in the
  // script.
  for (int number = 1; std::getline(lines, line); ++number) {
    // A CR left on the line would be refused below, as an unprintable character in a text or as an
    // unexpected rest elsewhere.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    const ScriptKeyword* keyword = nullptr;
    for (const ScriptKeyword& k : kKeywords)
      if (word == k.word) keyword = &k;
    if (keyword == nullptr) {
      message = where + "unknown entry \"" + word + "\"";
      return false;
    }
    std::vector<int64_t> numbers;
    int64_t delay = 0;
    if (!(fields >> delay)) {
      message = where + "needs a delay";
      return false;
    }
    for (int i = 0; i < keyword->numbers; ++i) {
      int64_t value = 0;
      if (!(fields >> value)) {
        message = where + word + " needs " + std::to_string(keyword->numbers) + " numbers after the delay";
        return false;
      }
      numbers.push_back(value);
    }
    std::string rest;
    std::getline(fields, rest);
    const size_t first = rest.find_first_not_of(" \t");
    // Blanks before the text are dropped, but those at its end stay part of it.
    rest = first == std::string::npos ? "" : rest.substr(first);
    if (keyword->text) {
      if (rest.empty()) {
        message = where + word + " needs a text";
        return false;
      }
      for (char c : rest) {
        // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they
        // exceed 0x7E).
        if (c < 0x20 || c > 0x7E) {
          message = where + "the text must be printable ASCII";
          return false;
        }
      }
    } else if (!rest.empty()) {
      message = where + "unexpected \"" + rest + "\"";
      return false;
    }
    // Delay and kind lead each entry: "speed 30 2" gives the words 30, 7 and 2, twelve bytes in
    // all.
    putWord(entries, delay);
    putWord(entries, keyword->kind);
    putEntry(entries, keyword->kind, numbers, rest);
    ++count;
  }
  bytes.clear();
  putWord(bytes, 0);
  putWord(bytes, count);
  bytes += entries;
  return true;
}

bool WriteStaffRollContents(const std::string& dataDir, std::vector<StaffRollContent>& out, std::string& message) {
  std::string text, script;
  if (!readHostFile(dataDir + "/staffroll/script.txt", text, message)) return false;
  if (!CompileStaffRollScript(text, script, message)) {
    message = "staffroll/script.txt: " + message;
    return false;
  }
  out.push_back({"script", kStaffRollScriptId, kStaffRollScriptName, std::move(script)});

  // The singer is the disc's module 0 body with its first motion set.
  std::vector<Gap::Sg::discgen::DiscSceneFile> singer;
  if (!Gap::Sg::discgen::writeSingerFiles(singer, message)) return false;
  // The singer's files are picked by their own ids and stored under the roll's ids; one that is
  // not found is passed over here and shows up in the size check at the end.
  for (Gap::Sg::discgen::DiscSceneFile& file : singer) {
    if (file.id == Gap::Sg::discgen::kSingerBodyFile) out.push_back({"data", 2306, igbName("actor", 2306), file.bytes});
    if (file.id == Gap::Sg::discgen::kSingerMotionSets[0])
      out.push_back({"data", 2307, igbName("motion", 2307), file.bytes});
  }
  // Its four stage models and the effect model (the disc's prop that fades
  // once).
  for (int i = 0; i < Gap::Sg::discgen::kStaffStages; ++i) {
    const int id = Gap::Sg::discgen::kStaffStageFirstFile + i;
    out.push_back({"data", id, igbName("stage", id), Gap::Sg::discgen::writeStaffStageBytes(i)});
  }
  out.push_back({"data", 2313, igbName("effect", 2313), Gap::Sg::discgen::writeOncePropBytes()});
  // Runs before the sprite sets are added, so an empty entry here is a model: the compiled script
  // has at least its two header words.
  for (const StaffRollContent& content : out) {
    if (content.bytes.empty()) {
      message = "the staff roll's models cannot be made";
      return false;
    }
  }

  for (const StaffSpriteSet& set : kStaffSpriteSets) {
    SpriteSetFiles files;
    if (!WriteSpriteSetFile(dataDir + "/staffroll/" + set.file, files, message)) {
      message = std::string("staffroll/") + set.file + ": " + message;
      return false;
    }
    char name[24];
    std::snprintf(name, sizeof(name), "set%04d.txt", set.number);
    // A set takes two neighbouring ids: for 2315 the description is file 2314 and the texture
    // 2315, while both names carry 2315.
    out.push_back({"data", set.number - 1, name, std::move(files.description)});
    std::snprintf(name, sizeof(name), "set%04d.png", set.number);
    out.push_back({"data", set.number, name, std::move(files.texture)});
  }
  // The script, the singer's two files, five models and eight sets.
  if (out.size() != 1 + 2 + 5 + 2 * std::size(kStaffSpriteSets)) {
    message = "the staff roll's singer files are missing";
    return false;
  }
  return true;
}

}  // namespace koru2::discgen
