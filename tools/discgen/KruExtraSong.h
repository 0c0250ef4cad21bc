// Extra-content packages of songs, singer modules and the edit's resources
// (motions, hand items, stages, stage effects), from their readable
// sources in data/extra/<letter><item> (package.tsv lists the entries in
// order, see data/extra/B000/package.tsv): the descriptive entries, the item
// header made from the file groups, then the files, written as the
// catalogue's packages are (KruDlcPackage.h).
#pragma once

#include <string>
#include <vector>

namespace koru2::discgen {

// One entry of a package: its group (-1 before the header) and content.
struct ExtraEntry {
  int group = -1;
  std::string name;
  std::string bytes;
};

// The entries of the package folder `folder`, the header entry included
// (byte 0 the group count, then each group's file count). False with a
// message for a row that does not parse, groups out of order or past 20, a
// group of more than 255 files, or a source that cannot be made. The IGB
// sources need the engine core and the scene-graph library started.
bool readExtraPackage(const std::string& folder, std::vector<ExtraEntry>& entries, std::string& message);

// The container of `entries`, entry i as content i; false with a message
// when an entry does not fit the container.
bool writeExtraPackageBytes(const std::vector<ExtraEntry>& entries, std::string& bytes, std::string& message);

// Songs whose package misses something, for the failure paths.
enum class BrokenExtraSong {
  kMissingTable,  // the lyric table (a required table) is not in the package
  kDamagedMusic,  // the music plays its first seconds, then its stream fails
};
// The song package of `folder` with the fault `kind`.
bool writeBrokenExtraSong(const std::string& folder, BrokenExtraSong kind, std::string& bytes, std::string& message);

// Writes the packages of the item folders (B* songs, C* modules, I*
// motions, J* hand items, K* stages, L* stage effects: every letter with an
// item header but D) of the
// folder `extraDir` (data/extra) under the memory stick's root `msRoot`,
// at the catalogue's package paths (KruDlcPackage.h). The IGB sources need
// the engine core and the scene-graph library started.
bool writeExtraSongPackages(const std::string& msRoot, const std::string& extraDir, std::string& message);

}  // namespace koru2::discgen
