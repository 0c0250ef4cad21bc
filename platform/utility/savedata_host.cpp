/*
 * Turns POSIX file calls into the answers a save needs: files written whole or read within a
 * limit, folders made, listed, measured and removed. Calls that change the host pass a failing
 * errno through one mapping, so callers see only a HostOutcome. Writes also ask the io layer how
 * many bytes the stick still takes, which is how a pull ends a file early. Nothing is kept here
 * between calls.
 */
#include "platform/utility/savedata_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/io/faults.h"

namespace platform::utility {
namespace {

// Codes not listed, such as ENOENT or EIO, count as kAccess. kEjected never comes from here, only
// from a short allowance in WriteAll.
HostOutcome FromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return HostOutcome::kNoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
      return HostOutcome::kProtected;
    default:
      return HostOutcome::kAccess;
  }
}

// Writes everything or answers why not; a pull stops the bytes short.
HostOutcome WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // At most 65536 bytes a turn: 150000 bytes go out as 65536, 65536 and 18928.
    const SceSize want = static_cast<SceSize>(std::min<size_t>(bytes.size() - done, 1u << 16));
    const SceSize allowed = io::detail::takeMemoryStickWrite(want);
    if (allowed > 0) {
      const ssize_t wrote = write(fd, bytes.data() + done, allowed);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return FromErrno(errno);
      }
      // write may take fewer bytes than it was given; counting what it took lets the next turn
      // resume there.
      done += static_cast<size_t>(wrote);
    }
    // Tested after the write, so the bytes still allowed reach the file first: with 100 wanted and
    // 40 allowed, the 40 are offered to write before the pull is answered.
    if (allowed < want) return HostOutcome::kEjected;
  }
  return HostOutcome::kOk;
}

}  // namespace

HostOutcome WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string beside = path + ".new";
  const int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FromErrno(errno);
  HostOutcome outcome = WriteAll(fd, bytes);
  // Synced before the rename, or a crash could leave the final name on data that never reached the
  // disk.
  if (outcome == HostOutcome::kOk && fsync(fd) != 0) outcome = FromErrno(errno);
  // Closed whatever happened before; its own error counts only when nothing failed earlier, so the
  // first cause is the one answered.
  if (close(fd) != 0 && outcome == HostOutcome::kOk) outcome = FromErrno(errno);
  // A stick pulled mid-write keeps the short file beside the old one, as a
  // real stick would; it is never read as the save.
  if (outcome == HostOutcome::kEjected) return outcome;
  if (outcome != HostOutcome::kOk) {
    unlink(beside.c_str());
    return outcome;
  }
  if (rename(beside.c_str(), path.c_str()) != 0) {
    const HostOutcome failed = FromErrno(errno);
    unlink(beside.c_str());
    return failed;
  }
  return HostOutcome::kOk;
}

bool ReadBoundedFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, bool& found) {
  found = false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Set before the checks below: a path that opens but is a folder, too large or cut short answers
  // false with `found` true.
  found = true;
  struct stat status {};
  // The size is checked before assign allocates for it. A file of exactly `limit` bytes passes.
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) <= limit;
  if (ok) {
    bytes.assign(static_cast<size_t>(status.st_size), 0);
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      // A read of 0 means the file shrank after fstat; it fails here rather than pass off the
      // zeros of assign as data.
      if (got <= 0)
        ok = false;
      else
        done += static_cast<size_t>(got);
    }
  }
  close(fd);
  return ok;
}

bool FolderExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

HostOutcome MakeFolders(const std::string& path) {
  // Starts at 1 to step over a leading slash: "/a/b" makes "/a", then finds no further slash,
  // takes the whole path and ends.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return FromErrno(errno);
    if (slash == std::string::npos) return HostOutcome::kOk;
  }
}

HostOutcome RemoveFolder(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return FromErrno(errno);
  // Names are gathered first, since readdir need not give steady results while entries are being
  // removed. A folder inside makes unlink fail and ends the call, with the files before it already
  // gone.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names)
    if (unlink((path + "/" + name).c_str()) != 0) return FromErrno(errno);
  return rmdir(path.c_str()) == 0 ? HostOutcome::kOk : FromErrno(errno);
}

uint64_t FolderClusterBytes(const std::string& path) {
  uint64_t total = 0;
  DIR* dir = opendir(path.c_str());
  if (!dir) return 0;
  while (const dirent* entry = readdir(dir)) {
    struct stat status {};
    // Folders and entries that cannot be examined add nothing. An empty file adds 0, one of 1 byte
    // 32768, one of 32769 bytes 65536.
    if (stat((path + "/" + entry->d_name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
      total += RoundToClusters(static_cast<uint64_t>(status.st_size));
  }
  closedir(dir);
  return total;
}

std::vector<std::string> ListFolders(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && FolderExists(path + "/" + name)) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

uint64_t StickFreeBytes(const std::string& root) {
  // 0 is a valid preset, a full stick; only a negative value asks the host.
  const SceInt64 preset = io::detail::memoryStickFreeBytes();
  if (preset >= 0) return static_cast<uint64_t>(preset);
  // The stick's folder may not exist yet: the nearest folder above it that
  // does tells the space.
  std::string path = root;
  struct statvfs status {};
  while (statvfs(path.c_str(), &status) != 0) {
    const size_t slash = path.find_last_of('/');
    // Without the test for "/" the walk would try the root forever. "/x/y" tries "/x" and then
    // "/"; a relative name with no slash left answers 0.
    if (slash == std::string::npos || path == "/") return 0;
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
  // Kilobyte counts are 32-bit words in the record.
  return std::min<uint64_t>(static_cast<uint64_t>(status.f_bavail) * status.f_frsize, 1ull << 40);
}

}  // namespace platform::utility
