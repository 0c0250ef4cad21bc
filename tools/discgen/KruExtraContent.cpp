/*
 * Builds the extra-content packages of a memory stick from description files. For a music track,
 * the item number comes from the file name, the text is parsed into fields, the music is
 * synthesised and encoded, and the resulting entries are packed in a fixed order. Tempo and
 * signature maps are optional and come as a pair. A separate function makes deliberately damaged
 * packages, each with one chosen defect in its check text or header.
 */
#include "tools/discgen/KruExtraContent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "game/app/CDlcCatalogue.h"
#include "tools/discgen/KruExtraSong.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSoundSynth.h"

namespace discgen {

namespace {

constexpr int kTrackCategory = 3;
constexpr size_t kNameLength = 36;
// Track music is encoded with a serial number of its own range.
constexpr int kTrackSerialBase = 0x3000;

// Category 3, number 7 gives "D", a line feed and "7": the number is not padded as it is in file
// names, and no line end follows it.
std::string checkText(int category, int number) {
  return std::string(1, CDlcCatalogue::GetLetter(category)) + "\n" + std::to_string(number);
}

bool isPrintable(const std::string& text) {
  // Tabs, control characters and every byte of a multi-byte UTF-8 character fall outside this
  // range.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The whole text must be used up: "1.5" passes and "1.5x" does not. Empty text needs its own test,
// since the end pointer would then equal the start and count as a full match.
bool isNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// The pairs {start measure, value} of `text` (whitespace-separated
// integers) appended to `out`: 1 to kMapPairs pairs, the first starting at
// measure 0, the starts ascending and below 600, the values within
// [low, high].
constexpr size_t kMapPairs = 10;
constexpr int kMeasures = 600;
// With bounds 1 to 100000, "0 120 8 140" gives two pairs, while "0 120 0 140" fails because the
// second start does not rise. The result is assigned only on success, so a refused text leaves the
// caller's vector as it was.
bool parsePairs(const std::string& text, int low, int high, std::vector<int>& out) {
  std::istringstream numbers(text);
  std::vector<int> pairs;
  std::string word;
  while (numbers >> word) {
    // The second test refuses "1.5" and "1e3", which count as numbers above but which atoi would
    // cut to 1.
    if (!isNumber(word) || word.find_first_of(".eE") != std::string::npos) return false;
    pairs.push_back(std::atoi(word.c_str()));
  }
  if (pairs.empty() || pairs.size() % 2 != 0 || pairs.size() > 2 * kMapPairs || pairs[0] != 0) return false;
  for (size_t i = 0; i < pairs.size(); i += 2) {
    // Starts sit at even indexes, so the previous one is two places back.
    if (pairs[i] >= kMeasures || (i > 0 && pairs[i] <= pairs[i - 2])) return false;
    if (pairs[i + 1] < low || pairs[i + 1] > high) return false;
  }
  out = pairs;
  return true;
}

// A map's text file: kMapPairs pairs, one cell a line (CR LF), start
// measure then value; the pairs after the given ones start at -1.
std::string pairCells(const std::vector<int>& pairs) {
  std::string cells;
  // The file has 20 lines however many pairs are given. For {0, 120} the first two are 0 and 120,
  // and nine pairs of -1 and 0 follow.
  for (size_t i = 0; i < 2 * kMapPairs; i += 2) {
    const bool given = i < pairs.size();
    cells += std::to_string(given ? pairs[i] : -1) + "\r\n" + std::to_string(given ? pairs[i + 1] : 0) + "\r\n";
  }
  return cells;
}

// Item numbers of the files "<letter><nnn>.txt" of `folder`, by number.
std::map<int, std::filesystem::path> itemFiles(const std::filesystem::path& folder, char letter) {
  std::map<int, std::filesystem::path> files;
  std::error_code error;
  // A folder that is missing or cannot be read sets the error and ends the loop, so it counts as
  // having no items and is not a failure.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // "D007.txt" has 8 characters: the letter, three digits and the extension. Other names are
    // passed over silently.
    if (name.size() != 8 || name[0] != letter || name.substr(4) != ".txt") continue;
    const std::string digits = name.substr(1, 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // Three checked digits keep stoi from throwing and the number within 0 to 999, the range a
    // package path accepts. The map also makes items come out in ascending order.
    files[std::stoi(digits)] = it->path();
  }
  return files;
}

// The music tracks of category "D".
bool writeExtraTracks(const std::string& msRoot, const std::string& extraDir, std::string& message) {
  for (const auto& [number, path] : itemFiles(extraDir, CDlcCatalogue::GetLetter(kTrackCategory))) {
    std::string text;
    ExtraTrack track;
    std::vector<DlcEntry> entries;
    if (!koru2::discgen::readHostFile(path.string(), text, message)) return false;
    track.number = number;
    // Each step runs only if the one before it succeeded, so the message belongs to the first
    // failure, and the file's name is put in front of it. Packages already written for lower
    // numbers stay on the stick.
    if (!parseExtraTrack(text, track, message) || !makeExtraTrackEntries(track, entries, message) ||
        !writeDlcPackage(msRoot, kTrackCategory, number, entries, message)) {
      message = path.filename().string() + ": " + message;
      return false;
    }
  }
  return true;
}

}  // namespace

bool parseExtraTrack(const std::string& text, ExtraTrack& track, std::string& message) {
  // Maps each key to the member it fills, so a new field needs one entry here and, if it is
  // required, a test further down.
  std::map<std::string, std::string*> fields{{"name", &track.name},
                                             {"value2", &track.value2},
                                             {"music", &track.music},
                                             {"tempos", &track.tempos},
                                             {"signatures", &track.signatures}};
  std::map<std::string, bool> seen;
  std::istringstream lines(text);
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    // Files with CR LF line ends would otherwise leave a carriage return at the end of each value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    const auto field = fields.find(key);
    // Only the first tab separates key and value; later tabs stay in the value. A repeated key is
    // an error, so no line silently replaces an earlier one.
    if (tab == std::string::npos || field == fields.end() || seen[key]) {
      message = "line " + std::to_string(lineNumber) +
                ": expected one of name, value2, music, tempos or signatures, once each";
      return false;
    }
    seen[key] = true;
    *field->second = line.substr(tab + 1);
  }
  if (!seen["name"] || !seen["value2"] || !seen["music"]) {
    message = "name, value2 and music are all needed";
    return false;
  }
  if (seen["tempos"] != seen["signatures"]) {
    message = "tempos and signatures come together";
    return false;
  }
  std::vector<int> pairs;
  // The parsed pairs serve only as a check and are dropped; the track keeps the texts, and
  // makeExtraTrackEntries parses them again. Both calls must keep the same bounds.
  if (seen["tempos"] && (!parsePairs(track.tempos, 1, 100000, pairs) || !parsePairs(track.signatures, 0, 3, pairs))) {
    message =
        "tempos and signatures are 1 to 10 pairs of a start measure (the first 0, ascending, below 600) and "
        "a value (a tempo above 0, a signature index 0 to 3)";
    return false;
  }
  if (track.name.empty() || track.name.size() > kNameLength || !isPrintable(track.name)) {
    message = "the name must be 1 to 36 characters of printable ASCII";
    return false;
  }
  if (!isNumber(track.value2)) {
    message = "value2 is not a number: " + track.value2;
    return false;
  }
  return true;
}

bool makeExtraTrackEntries(const ExtraTrack& track, std::vector<DlcEntry>& entries, std::string& message) {
  std::vector<int> tempos, signatures;
  // A track without tempos gets no maps, and its signatures are then not looked at.
  const bool maps = !track.tempos.empty();
  if (maps && (!parsePairs(track.tempos, 1, 100000, tempos) || !parsePairs(track.signatures, 0, 3, signatures))) {
    message = "the tempos or the signatures do not parse";
    return false;
  }
  std::vector<float> samples;
  if (!synthesiseSound(track.music, samples, message)) return false;
  // The item number is added to the base, so track 7 is encoded with serial 0x3007 and each track
  // number has its own.
  const std::vector<uint8_t> music = encodeVorbis(samples, kTrackSerialBase + track.number);
  char musicName[16];
  std::snprintf(musicName, sizeof musicName, "track%03d.ogg", track.number);
  // An entry's position becomes its content id, so this order is part of the format. The header
  // counts one file for the music alone, or three groups of one file when the two maps follow.
  entries = {{"check.txt", checkText(kTrackCategory, track.number)},
             {"name.txt", track.name},
             {"value2.txt", track.value2},
             {"header.bin", dlcItemHeader(maps ? std::vector<int>{1, 1, 1} : std::vector<int>{1})},
             {musicName, std::string(music.begin(), music.end())}};
  if (maps) {
    entries.push_back({"tempos.txt", pairCells(tempos)});
    entries.push_back({"signatures.txt", pairCells(signatures)});
  }
  return true;
}

bool writeExtraContent(const std::string& msRoot, const std::string& dataDir, std::string& message) {
  // One writer per kind of item, each reading its own files of data/extra/.
  using ExtraWriter = bool (*)(const std::string&, const std::string&, std::string&);
  constexpr ExtraWriter kWriters[] = {
      &writeExtraTracks,

      &koru2::discgen::writeExtraSongPackages,
  };
  const std::string extraDir = dataDir + "/extra";
  // The first writer to fail ends the run with its message; what earlier ones wrote remains.
  for (ExtraWriter writer : kWriters) {
    if (!writer(msRoot, extraDir, message)) return false;
  }
  return true;
}

bool writeBrokenDlcPackage(const std::string& msRoot, int category, int number, DlcBreak kind, std::string& message) {
  if (CDlcCatalogue::GetHeaderEntry(category) < 0) {
    message = "category " + std::to_string(category) + " has no header to break";
    return false;
  }
  std::vector<DlcEntry> entries{{"check.txt", checkText(category, number)}, {"name.txt", "broken"}};
  // Fills the entries up to the category's count so that the header follows them: with a count of
  // 3, "value2.txt" is added and the header gets index 3, as in a track package.
  while (static_cast<int>(entries.size()) < CDlcCatalogue::GetEntryCount(category))
    entries.push_back({"value" + std::to_string(entries.size()) + ".txt", "1"});
  std::string header = dlcItemHeader({1});
  switch (kind) {
    case DlcBreak::kWrongCheck:
      // The letter of the next category, with the last one wrapping to the first, so it differs
      // from the package's own while the number still matches.
      entries[0].bytes = checkText((category + 1) % CDlcCatalogue::kCategoryCount, number);
      break;
    case DlcBreak::kShortHeader:
      // The full header is 3, 1, 1, 1; cut to three bytes, it announces three groups but gives the
      // counts of only two.
      header = dlcItemHeader({1, 1, 1}).substr(0, 3);
      break;
    case DlcBreak::kOversizedHeader:
      // Announces 21 groups of one file each, 22 bytes in all, though a single file follows.
      header = dlcItemHeader(std::vector<int>(21, 1));
      break;
  }
  entries.push_back({"header.bin", header});
  entries.push_back({"file.bin", "file"});
  return writeDlcPackage(msRoot, category, number, entries, message);
}

}  // namespace discgen
