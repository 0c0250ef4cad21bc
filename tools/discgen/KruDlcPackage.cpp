/*
 * Derives where a package of extra content lies and fills it. Entries go one by one into an
 * archive writer, which either hands its bytes back or is written to the stick. Both routes fill
 * it through the same helper, so they take and refuse the same entries.
 */
#include "tools/discgen/KruDlcPackage.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/discgen/KruArchiveWriter.h"

namespace discgen {

namespace {

constexpr const char* kPackageFolder = "PSP/GAME/KRUA00012";
constexpr int kCategoryCount = 12;
// Entry indexes become 16-bit content ids, so 65536 entries use ids 0 to 65535 and one more would
// wrap to 0.
constexpr int kEntryLimit = 65536;

}  // namespace

std::string dlcPackagePath(const std::string& msRoot, int category, int number) {
  if (category < 0 || category >= kCategoryCount || number < 0 || number > 999) return "";
  char file[16];
  // Category 3, number 7 gives "D/007.EDAT"; the range check above holds the text to 10
  // characters, which fits the buffer.
  std::snprintf(file, sizeof file, "%c/%03d.EDAT", 'A' + category, number);
  return msRoot + "/" + kPackageFolder + "/" + file;
}

namespace {

// Entry i under content id i.
bool fillPackage(const std::vector<DlcEntry>& entries, KruArchiveWriter& writer, std::string& message) {
  if (entries.size() > static_cast<size_t>(kEntryLimit)) {
    message = "a package holds at most 65536 entries";
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!writer.add(static_cast<uint16_t>(i), entries[i].name, entries[i].bytes)) {
      message = "package entry " + std::to_string(i) + " \"" + entries[i].name + "\" does not fit the container";
      return false;
    }
  }
  return true;
}

}  // namespace

bool makeDlcPackage(const std::vector<DlcEntry>& entries, std::string& bytes, std::string& message) {
  KruArchiveWriter writer;
  if (!fillPackage(entries, writer, message)) return false;
  bytes = writer.bytes();
  return true;
}

bool writeDlcPackage(const std::string& msRoot, int category, int number, const std::vector<DlcEntry>& entries,
                     std::string& message) {
  const std::string path = dlcPackagePath(msRoot, category, number);
  if (path.empty()) {
    message = "no package path for category " + std::to_string(category) + " item " + std::to_string(number);
    return false;
  }
  KruArchiveWriter writer;
  if (!fillPackage(entries, writer, message)) return false;
  std::error_code error;
  // This overload does not throw, and its error is not read: whether the write below succeeds
  // decides the result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (!writer.write(path)) {
    message = "cannot write " + path;
    return false;
  }
  return true;
}

// Counts of {1, 1, 1} give the four bytes 3, 1, 1, 1.
std::string dlcItemHeader(const std::vector<int>& fileCounts) {
  std::string header(1, static_cast<char>(fileCounts.size()));
  for (int count : fileCounts) header += static_cast<char>(count);
  return header;
}

}  // namespace discgen
