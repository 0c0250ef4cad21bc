// What the file calls, the device table and the drive share. Private to
// platform/io.
#pragma once

#include <string>

namespace platform::io::detail {

// The longest path a file call takes, device included.
constexpr size_t kMaxPathLength = 1023;

struct ResolvedPath {
  // "disc0:", "ms0:" or "host0:".
  std::string device;
  // The names inside the device, joined by '/', without a leading '/'
  // ("" for the root).
  std::string inside;
  // The host path: the device's root with every symbolic link resolved, then
  // the names; only the last name may be missing.
  std::string host;
};

enum class Leaf {
  kMustExist,
  // A file or folder about to be made: the last name may be missing.
  kMayBeMissing,
  // A name about to be removed: the last name must exist and is not
  // followed when it is a link (the link itself goes).
  kNotFollowed,
};

// Turns a console path into a host path confined to its device's root; 0 or
// a console error (unknown device, a ".." above the root or a link leading
// out of it, a missing name, the disc out of the drive).
int resolvePath(const char* path, Leaf leaf, ResolvedPath& out);
// True when the host path `real` (links resolved) lies inside the folder
// `root` (links resolved) or is that folder.
bool isInside(const std::string& real, const std::string& root);
// The device root of `device` with its links resolved, or "" when that
// folder does not exist.
std::string realDeviceRoot(const std::string& device);

// The console error for a host errno value.
int errorFromHostErrno(int error);

// Hooks between the parts of the layer.
void closeAllDescriptors();
void resetDrive();
void driveChanged();
// The memory stick (memory_stick.cpp): a count that grows with every pull,
// so that descriptors opened before it can tell; and back to a stick
// inserted with no callbacks registered.
unsigned int memoryStickGeneration();
void resetMemoryStick();

}  // namespace platform::io::detail
