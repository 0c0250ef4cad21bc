// Maps console paths such as "ms0:/a/b" onto host directories and confines them there. One
// mutex-guarded table, built on first use, holds the three device roots, the virtual current
// directory and the disc override. resolvePath copies what it needs from the table under the lock,
// reduces the path to plain names, then walks those on the host one by one with the lock released.
// sceIoChdir stores the device and names that this yields, and later paths without a device start
// from them. Host failures come back as console errors through errorFromHostErrno.
#define _FILE_OFFSET_BITS 64  // files beyond 2 GiB on the 32-bit host

#include "platform/io/devices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/io/faults.h"
#include "platform/io/file_system.h"
#include "platform/io/io.h"
#include "platform/io/memory_stick.h"
#include "platform/kernel/errors.h"

namespace platform::io {

namespace {

// The position of a name here is its index in Devices::roots, and discInsertedLocked relies on
// disc0: being entry 0. The names must stay lower case, because deviceIndex compares them with a
// lowered copy.
constexpr const char* kDeviceNames[] = {"disc0:", "ms0:", "host0:"};
constexpr const char* kDiscDevice = "disc0:";

std::string currentHostDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string absoluteHostPath(const char* directory) {
  if (directory[0] == '/') return directory;
  return currentHostDirectory() + "/" + directory;
}

struct Devices {
  std::mutex mutex;
  std::string roots[3];
  // The virtual current directory.
  std::string currentDevice = "host0:";
  std::string currentInside;
  std::optional<bool> discInserted;

  // Runs at the first call of devices(), so the working directory of that moment fixes the
  // defaults: from /work, "disc0:" loses its colon and becomes /work/disc0.
  Devices() {
    const std::string base = currentHostDirectory();
    for (int i = 0; i < 3; ++i) {
      std::string name = kDeviceNames[i];
      roots[i] = base + "/" + name.substr(0, name.size() - 1);
    }
  }
};

Devices& devices() {
  static Devices table;
  return table;
}

// The index of a device name given with its ':' (any case), or -1.
int deviceIndex(const std::string& device) {
  std::string lower = device;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < 3; ++i)
    if (lower == kDeviceNames[i]) return i;
  return -1;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Applies the names of `text` to `names`: "." and empty names are skipped,
// ".." drops the last name. False when a ".." would climb above the root.
bool applyNames(const char* text, std::vector<std::string>& names) {
  const char* p = text;
  while (*p) {
    while (isSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !isSeparator(*p)) ++p;
    // Repeated or trailing separators give an empty name here, which is skipped: "a//b/../c/" ends
    // as a, c.
    const std::string name(start, p);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (names.empty()) return false;
      names.pop_back();
    } else {
      names.push_back(name);
    }
  }
  return true;
}

// The caller holds table.mutex, which one thread can't lock twice. A value from setDiscInserted
// wins; without one the host directory is looked up afresh on every call.
bool discInsertedLocked(Devices& table) {
  if (table.discInserted) return *table.discInserted;
  struct stat status;
  return stat(table.roots[0].c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Given a null buffer, realpath allocates its result, hence the free. An empty answer means the
// path could not be resolved, for instance because it does not exist.
std::string realPathOf(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string result(real);
  std::free(real);
  return result;
}

}  // namespace

bool setDeviceRoot(const char* device, const char* hostDirectory) {
  if (!device || !hostDirectory) return false;
  const int index = deviceIndex(device);
  if (index < 0) return false;
  const std::string root = absoluteHostPath(hostDirectory);
  Devices& table = devices();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.roots[index] = root;
  return true;
}

std::string getDeviceRoot(const char* device) {
  const int index = device ? deviceIndex(device) : -1;
  if (index < 0) return {};
  Devices& table = devices();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.roots[index];
}

void setDeviceRootsUnder(const char* base) {
  // Made absolute once, so that all three roots start from the same working directory.
  const std::string root = absoluteHostPath(base);
  for (const char* device : kDeviceNames) {
    const std::string name(device, std::strlen(device) - 1);
    setDeviceRoot(device, (root + "/" + name).c_str());
  }
}

void setDiscInserted(bool inserted) {
  {
    Devices& table = devices();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.discInserted = inserted;
  }
  // Called once the block above has released the mutex, so the hook is free to ask isDiscInserted,
  // which locks it.
  detail::driveChanged();
}

bool isDiscInserted() {
  Devices& table = devices();
  std::lock_guard<std::mutex> lock(table.mutex);
  return discInsertedLocked(table);
}

void resetFileSystem() {
  detail::closeAllDescriptors();
  {
    Devices& table = devices();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.currentDevice = "host0:";
    table.currentInside.clear();
    // With the override gone, the disc's presence follows disc0:'s directory again.
    table.discInserted.reset();
  }
  detail::resetDrive();
  detail::resetMemoryStick();
  clearFaults();
}

namespace detail {

// The character after the prefix must be '/': with root /data/ms0, /data/ms0/save is inside but
// /data/ms01 is not. Root "/" needs its own case because its only character is already that slash.
bool isInside(const std::string& real, const std::string& root) {
  if (real == root || root == "/") return true;
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

std::string realDeviceRoot(const std::string& device) {
  const int index = deviceIndex(device);
  if (index < 0) return {};
  Devices& table = devices();
  std::string root;
  {
    std::lock_guard<std::mutex> lock(table.mutex);
    root = table.roots[index];
  }
  return realPathOf(root);
}

// `out` is complete only when the answer is 0: `inside` grows during the walk, while `device` and
// `host` are set at its end.
int resolvePath(const char* path, Leaf leaf, ResolvedPath& out) {
  if (!path) return SCE_ERROR_ERRNO_EINVAL;
  if (std::strlen(path) > kMaxPathLength) return SCE_ERROR_ERRNO_ENAMETOOLONG;
  if (!*path) return SCE_ERROR_ERRNO_ENOENT;

  std::vector<std::string> names;
  std::string device;
  std::string root;
  bool discInserted;
  const char* rest = path;
  {
    Devices& table = devices();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Everything up to the first ':' must be a device name, wherever that colon stands, so "a/b:c"
    // answers SCE_KERNEL_ERROR_NODEV. After a device the path starts at its root: "ms0:x" and
    // "ms0:/x" are the same.
    if (const char* colon = std::strchr(path, ':')) {
      const int index = deviceIndex(std::string(path, colon + 1));
      if (index < 0) return SCE_KERNEL_ERROR_NODEV;
      device = kDeviceNames[index];
      rest = colon + 1;
    } else {
      device = table.currentDevice;
      // Only a relative path starts from the stored names: with a/b current, "../c" becomes a/c,
      // while "/c" is just c. The stored names come from an earlier resolve and hold no "..", so
      // this call can't fail.
      if (!isSeparator(*rest)) applyNames(table.currentInside.c_str(), names);
    }
    root = table.roots[deviceIndex(device)];
    discInserted = discInsertedLocked(table);
  }
  // ".." is worked out on the names alone, before the host is asked, so "x/../y" resolves even
  // when x does not exist.
  if (!applyNames(rest, names)) return SCE_ERROR_ERRNO_EACCES;
  if (device == kDiscDevice && !discInserted) return SCE_ERROR_ERRNO_ENODEV;
  if (device == "ms0:" && !isMemoryStickInserted()) return SCE_ERROR_ERRNO_ENODEV;

  const std::string realRoot = realPathOf(root);
  if (realRoot.empty()) return SCE_ERROR_ERRNO_ENOENT;

  // Each name is looked at on the host before the next: a link is followed
  // only while it stays inside the root, and the host path handed on holds
  // no link that a later host call could follow elsewhere.
  std::string current = realRoot;
  out.inside.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    // A root of "/" is dropped here, or the candidate would begin with two slashes.
    const std::string candidate = (current == "/" ? "" : current) + "/" + names[i];
    struct stat status;
    if (lstat(candidate.c_str(), &status) != 0) {
      if (errno == ENOENT && last && leaf == Leaf::kMayBeMissing) {
        current = candidate;
      } else {
        return errorFromHostErrno(errno);
      }
    } else if (S_ISLNK(status.st_mode) && !(last && leaf == Leaf::kNotFollowed)) {
      // realpath follows a whole chain of links at once, so the one check below covers links that
      // lead to further links.
      const std::string target = realPathOf(candidate);
      // A dangling link: what it names could only be made outside the check.
      if (target.empty()) return leaf == Leaf::kMayBeMissing && last ? SCE_ERROR_ERRNO_EACCES : SCE_ERROR_ERRNO_ENOENT;
      if (!isInside(target, realRoot)) return SCE_ERROR_ERRNO_EACCES;
      current = target;
    } else {
      current = candidate;
    }
    // `inside` keeps the names as the console gave them, even where `current` has moved on to a
    // link's target.
    if (i) out.inside += '/';
    out.inside += names[i];
  }
  out.device = device;
  out.host = current;
  return 0;
}

// Several host errors can share one console error, such as a full disk, an exceeded quota and an
// oversized file. A value not listed becomes SCE_ERROR_ERRNO_EIO.
int errorFromHostErrno(int error) {
  switch (error) {
    case ENOENT:
      return SCE_ERROR_ERRNO_ENOENT;
    case EBADF:
      return SCE_ERROR_ERRNO_EBADF;
    case EACCES:
    case EPERM:
    case ELOOP:
      return SCE_ERROR_ERRNO_EACCES;
    case EEXIST:
      return SCE_ERROR_ERRNO_EEXIST;
    case EXDEV:
      return SCE_ERROR_ERRNO_EXDEV;
    case ENODEV:
      return SCE_ERROR_ERRNO_ENODEV;
    case ENOTDIR:
      return SCE_ERROR_ERRNO_ENOTDIR;
    case EISDIR:
      return SCE_ERROR_ERRNO_EISDIR;
    case EINVAL:
      return SCE_ERROR_ERRNO_EINVAL;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return SCE_ERROR_ERRNO_ENOSPC;
    case EROFS:
      return SCE_ERROR_ERRNO_EROFS;
    case ENOTEMPTY:
      return SCE_ERROR_ERRNO_ENOTEMPTY;
    case ENAMETOOLONG:
      return SCE_ERROR_ERRNO_ENAMETOOLONG;
    case EMFILE:
    case ENFILE:
      return SCE_KERNEL_ERROR_MFILE;
    default:
      return SCE_ERROR_ERRNO_EIO;
  }
}

}  // namespace detail

}  // namespace platform::io

// The lock is taken only after resolvePath, which locks the same mutex itself. Since the table is
// written last, a failure leaves the current directory as it was.
int sceIoChdir(const char* dir) {
  using namespace platform::io;
  detail::ResolvedPath resolved;
  if (const int error = detail::resolvePath(dir, detail::Leaf::kMustExist, resolved)) return error;
  struct stat status;
  if (stat(resolved.host.c_str(), &status) != 0) return detail::errorFromHostErrno(errno);
  // resolvePath accepts plain files as well, so the folder check has to be made here.
  if (!S_ISDIR(status.st_mode)) return SCE_ERROR_ERRNO_ENOTDIR;
  Devices& table = devices();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.currentDevice = resolved.device;
  table.currentInside = resolved.inside;
  return 0;
}
