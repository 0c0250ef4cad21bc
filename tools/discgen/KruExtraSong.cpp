/*
 * Builds memory-stick packages from source folders: package.tsv names the entries row by row, and
 * a row's bytes are read, synthesised or generated according to its source text. The item header
 * is then counted from the rows' groups and put before the first file, and only after that is the
 * container made, which sees the order of the entries but not their groups. Broken songs take the
 * same path, with the fault put in between the rows and the header.
 */
#include "tools/discgen/KruExtraSong.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSingerModules.h"
#include "tools/discgen/KruSoundSynth.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/PvScriptText.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscStage.h"

namespace koru2::discgen {
namespace {

constexpr int kMaxGroups = 20;
// The item header stores a group's file count in one byte, hence this limit.
constexpr int kMaxGroupFiles = 255;
// The serial of the packages' Vorbis streams.
constexpr int kMusicSerial = 4700;
constexpr int kSongEffectId = 1356;

// The disc's IGB files the packages take, by id.
using IgbFiles = std::map<int, std::string>;

// Fills the map on the first call and returns at once when it holds files, so the rows of one
// package share the work. The map lives in readRows, so a package without an igb row generates
// none.
bool collectIgbFiles(IgbFiles& igb, std::string& message) {
  if (!igb.empty()) return true;
  std::vector<Gap::Sg::discgen::DiscSceneFile> files;
  if (!Gap::Sg::discgen::writeStageFiles(files, message) || !Gap::Sg::discgen::writeSingerFiles(files, message) ||
      !Gap::Sg::discgen::writeHandItemFiles(files, message))
    return false;
  for (auto& file : files) igb[file.id] = std::move(file.bytes);
  std::string effect;
  if (!Gap::Sg::discgen::writeSongEffectBytes(kSongEffectId, effect, message)) return false;
  igb[kSongEffectId] = std::move(effect);
  return true;
}

// Splits the source at its first space into a kind and an argument: "sound tone 440 2" gives
// "sound" and the recipe "tone 440 2". File arguments are relative to the package folder. On
// failure the message lacks the row, which readRows puts in front.
bool makeSource(const std::string& folder, const std::string& source, IgbFiles& igb, std::string& bytes,
                std::string& message) {
  const size_t space = source.find(' ');
  const std::string kind = source.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : source.substr(space + 1);
  if (kind == "text") return readHostFile(folder + "/" + argument, bytes, message);
  if (kind == "number") {
    bytes = argument;
    return true;
  }
  if (kind == "script") {
    std::string text;
    std::vector<int32_t> words;
    if (!readHostFile(folder + "/" + argument, text, message) ||
        !CompilePvScriptText(text, folder + "/" + argument, words, message))
      return false;
    bytes = PvScriptBytes(words);
    return true;
  }
  if (kind == "sound") {
    std::vector<float> samples;
    if (!::discgen::synthesiseSound(argument, samples, message)) return false;
    const std::vector<uint8_t> vorbis = ::discgen::encodeVorbis(samples, kMusicSerial);
    bytes.assign(vorbis.begin(), vorbis.end());
    return true;
  }
  if (kind == "igb") {
    if (!collectIgbFiles(igb, message)) return false;
    const auto file = igb.find(std::atoi(argument.c_str()));
    if (file == igb.end()) {
      message = "no IGB file " + argument + " for a package";
      return false;
    }
    // Copied, not moved, as a later row may name the same id.
    bytes = file->second;
    return true;
  }
  if (kind == "singerbody" || kind == "singerhead") {
    Gap::Sg::discgen::SingerLook look{};
    if (!ParseSingerLook(argument, look)) {
      message = "a singer's look is three colours RRGGBB: dress, skirt and hair";
      return false;
    }
    bytes = WriteSingerActor(kind == "singerbody", look);
    if (bytes.empty()) message = "the IGB writer failed for the singer of \"" + source + "\"";
    return !bytes.empty();
  }
  if (kind == "spritetext" || kind == "spritepng") {
    std::string description;
    SpriteSetFiles set;
    if (!readHostFile(folder + "/" + argument, description, message) || !WriteSpriteSet(description, set, message))
      return false;
    // The whole set is made for either kind and one half is kept, so a set that needs both takes
    // two rows.
    bytes = kind == "spritetext" ? set.description : set.texture;
    return true;
  }
  message = "unknown source \"" + source + "\"";
  return false;
}

// Reads the rows of package.tsv into entries, the header left out.
bool readRows(const std::string& folder, std::vector<ExtraEntry>& entries, std::string& message) {
  std::string text;
  if (!readHostFile(folder + "/package.tsv", text, message)) return false;
  std::istringstream lines(text);
  std::string line;
  bool header = true;
  int lastGroup = -1;
  IgbFiles igb;
  // Skipped lines are counted too, so that the number in a message is the line in the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    const std::string where = folder + "/package.tsv line " + std::to_string(number) + ": ";
    std::istringstream fields(line);
    std::string group, name, source;
    std::getline(fields, group, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, source, '\t');
    ExtraEntry entry;
    entry.group = group == "-" ? -1 : std::atoi(group.c_str());
    entry.name = name;
    // The group may stay or rise from row to row: "-", 0, 0, 2 passes and leaves group 1 empty,
    // while "-" after 0 fails because -1 is below 0. insertHeader relies on this order, as it
    // looks only for the first file.
    if (name.empty() || entry.group >= kMaxGroups || (group != "-" && (group.empty() || entry.group < 0)) ||
        entry.group < lastGroup) {
      message = where + "needs a group (\"-\" or 0 to 19, ascending) and a name";
      return false;
    }
    lastGroup = entry.group;
    if (!makeSource(folder, source, igb, entry.bytes, message)) {
      message = where + message;
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

// Inserts the header entry after the descriptive entries.
bool insertHeader(std::vector<ExtraEntry>& entries, std::string& message) {
  // Counts the files by group. For groups -1, -1, 0, 0, 2 the first file is entry 2, and the
  // header bytes 3, 2, 0, 1 go in at index 2. Without files the header is the single byte 0 at the
  // end.
  int counts[kMaxGroups] = {};
  int groups = 0;
  size_t first = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].group < 0) continue;
    if (first == entries.size()) first = i;
    if (++counts[entries[i].group] > kMaxGroupFiles) {
      message = "a group of more than 255 files";
      return false;
    }
    // The highest group plus one, so that an empty group in between keeps its place in the header.
    groups = std::max(groups, entries[i].group + 1);
  }
  ExtraEntry header{-1, "header.bin", std::string(1, static_cast<char>(groups))};
  for (int g = 0; g < groups; ++g) header.bytes += static_cast<char>(counts[g]);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(first), std::move(header));
  return true;
}

}  // namespace

bool readExtraPackage(const std::string& folder, std::vector<ExtraEntry>& entries, std::string& message) {
  entries.clear();
  return readRows(folder, entries, message) && insertHeader(entries, message);
}

bool writeExtraPackageBytes(const std::vector<ExtraEntry>& entries, std::string& bytes, std::string& message) {
  std::vector<::discgen::DlcEntry> package;
  // The group is dropped here, so the header entry must already be in the list.
  for (const ExtraEntry& entry : entries) package.push_back({entry.name, entry.bytes});
  return ::discgen::makeDlcPackage(package, bytes, message);
}

namespace {

// Music that starts to play and then fails: two seconds of a tone, then a
// chained stream at another sample rate, which the player refuses once it
// reaches it.
bool damagedMusic(std::string& bytes, std::string& message) {
  constexpr int kOtherRate = 22050;
  std::vector<float> opening, rest;
  if (!::discgen::synthesiseSound("tone 440 2", opening, message) ||
      !::discgen::synthesiseSound("tone 440 1", rest, message))
    return false;
  const std::vector<uint8_t> first = ::discgen::encodeVorbis(opening, kMusicSerial);
  // The serial must differ from the first stream's, as Ogg tells chained streams apart by it.
  const std::vector<uint8_t> second = ::discgen::encodeVorbis(rest, kMusicSerial + 1, kOtherRate);
  bytes.assign(first.begin(), first.end());
  bytes.append(second.begin(), second.end());
  return true;
}

}  // namespace

bool writeBrokenExtraSong(const std::string& folder, BrokenExtraSong kind, std::string& bytes, std::string& message) {
  std::vector<ExtraEntry> entries;
  // Stops short of the header, which is counted after the change: without its table the lyric
  // group loses one from its count, and later groups keep their numbers.
  if (!readRows(folder, entries, message)) return false;
  constexpr int kMusicGroup = 0;
  constexpr int kLyricGroup = 10;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (kind == BrokenExtraSong::kMissingTable && entry->group == kLyricGroup) {
      // The erase invalidates the loop's iterator, so the loop must end here.
      entries.erase(entry);
      break;
    }
    if (kind == BrokenExtraSong::kDamagedMusic && entry->group == kMusicGroup) {
      if (!damagedMusic(entry->bytes, message)) return false;
      break;
    }
  }
  return insertHeader(entries, message) && writeExtraPackageBytes(entries, bytes, message);
}

bool writeExtraSongPackages(const std::string& msRoot, const std::string& extraDir, std::string& message) {
  std::error_code error;
  for (const auto& folder : std::filesystem::directory_iterator(extraDir, error)) {
    const std::string name = folder.path().filename().string();
    // Every category with an item header but the tracks ("D", written from
    // their text files).
    if (!folder.is_directory() || name.size() != 4 || name[0] < 'B' || name[0] > 'L' || name[0] == 'D') continue;
    std::vector<ExtraEntry> entries;
    std::string bytes;
    // Folder B007 is category 1, item 7.
    const int category = name[0] - 'A';
    // A step fills what the next one takes, so the order is fixed; the first failure ends the run
    // and leaves the packages already written.
    if (!readExtraPackage(folder.path().string(), entries, message) ||
        !writeExtraPackageBytes(entries, bytes, message) ||
        !writeHostFile(::discgen::dlcPackagePath(msRoot, category, std::atoi(name.c_str() + 1)), bytes, message))
      return false;
  }
  return true;
}

}  // namespace koru2::discgen
