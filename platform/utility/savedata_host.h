// Host file work of the save-data utility inside the memory stick's folder.
// Every write goes to a file beside its target, is synced and renamed over
// it, so a name always holds an old or a new whole file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/psptypes.h"

namespace platform::utility {

// What a host call met, as the low byte of a save-data error (0: nothing).
enum class HostOutcome : uint32_t { kOk = 0, kEjected = 0x02, kNoSpace = 0x03, kProtected = 0x04, kAccess = 0x05 };

// Writes `bytes` as `path` whole, or leaves what `path` held and answers
// why not. Writes reaching the stick stop where a pull meets them.
HostOutcome WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file when it exists and holds at most `limit` bytes; `found`
// tells a missing file from one too large or unreadable.
bool ReadBoundedFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, bool& found);
bool FolderExists(const std::string& path);
// Makes the folder and the folders above it.
HostOutcome MakeFolders(const std::string& path);
// Removes the files of a folder, then the folder.
HostOutcome RemoveFolder(const std::string& path);
// Bytes of the regular files in a folder, each rounded up to whole clusters.
uint64_t FolderClusterBytes(const std::string& path);
// Names of the folders inside `path`, in name order.
std::vector<std::string> ListFolders(const std::string& path);
// Bytes still free on the stick (the test hook's, else the host's).
uint64_t StickFreeBytes(const std::string& root);

inline constexpr uint64_t kSavedataClusterBytes = 32768;
inline uint64_t RoundToClusters(uint64_t bytes) {
  return (bytes + kSavedataClusterBytes - 1) / kSavedataClusterBytes * kSavedataClusterBytes;
}

}  // namespace platform::utility
