// Extra-content packages on a generated memory stick: each is the archive
// kit's container (KruArchiveWriter.h) whose content ids are the entry
// indexes, stored at the path the game's catalogue tests,
// PSP/GAME/KRUA00012/<letter>/<nnn>.EDAT under the stick's root.
#pragma once

#include <string>
#include <vector>

namespace discgen {

// One entry of a package: the file name the container lists and its bytes.
struct DlcEntry {
  std::string name;
  std::string bytes;
};

// The host path of item `number` of `category` (0 to 11, letters "A" to
// "L") under the memory-stick root `msRoot`; empty for a category outside
// 0..11 or a number outside 0..999.
std::string dlcPackagePath(const std::string& msRoot, int category, int number);

// The container of `entries`, entry i under content id i. False with a
// message when an entry does not fit the container (an empty or too long
// name, more than 65536 entries).
bool makeDlcPackage(const std::vector<DlcEntry>& entries, std::string& bytes, std::string& message);

// makeDlcPackage written to dlcPackagePath (folders made as needed).
bool writeDlcPackage(const std::string& msRoot, int category, int number, const std::vector<DlcEntry>& entries,
                     std::string& message);

// An item header: the group count, then one byte per group's file count.
std::string dlcItemHeader(const std::vector<int>& fileCounts);

}  // namespace discgen
