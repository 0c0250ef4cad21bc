// Serves the console's file calls from host files through a table of numbered descriptors. An open
// resolves the console path, opens or lists it on the host and puts a shared Descriptor in a free
// slot; reads, writes and seeks find it under the table's lock, then work under the descriptor's
// own. Direct and asynchronous reads and seeks share the same helpers: an asynchronous start only
// records the request, and a poll or wait runs it. Folders use the same table, but are read whole
// when opened.
#define _FILE_OFFSET_BITS 64  // files beyond 2 GiB on the 32-bit host

#include "platform/io/io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/devices.h"
#include "platform/io/faults.h"
#include "platform/io/file_system.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::io::detail {

namespace {

constexpr int kMaxDescriptors = 64;
// Descriptors 0 to 2 are the console's standard streams.
constexpr SceUID kFirstDescriptor = 3;

// One name of a folder with its details, both taken when the folder is opened, so that sceIoDread
// needs nothing more from the host.
struct DirectoryEntry {
  std::string name;
  SceIoStat stat;
};

// An open file or folder. The table and the calls at work on it share ownership, so a close in one
// thread cannot free it under a read in another. The kind, device and access fields are set before
// addDescriptor publishes it and stay fixed, so they may be read without the mutex; the file
// position, nextEntry and the async fields need it.
struct Descriptor {
  std::mutex mutex;
  bool isDirectory = false;
  bool onDisc = false;
  bool onMemoryStick = false;
  // memoryStickGeneration() at the open: a pull since kills the descriptor.
  unsigned int stickGeneration = 0;
  // Owned by this object. Stays -1 for a folder, whose listing is held in `entries` instead.
  int hostFd = -1;
  bool readable = false;
  bool writable = false;
  std::vector<DirectoryEntry> entries;
  size_t nextEntry = 0;
  // The asynchronous operation started and not yet collected: it is
  // carried out when it completes (at a poll after its polls in flight, or
  // at a wait).
  enum class Async { kNone, kRead, kSeek } async = Async::kNone;
  // The caller's buffer, kept as a bare pointer from the start until the operation runs.
  void* asyncData = nullptr;
  SceSize asyncSize = 0;
  SceOff asyncOffset = 0;
  int asyncWhence = 0;
  // Polls still to be answered with "in flight": with 2 here, two polls return 1 and the third
  // carries the operation out. A wait ignores it.
  int asyncPollsLeft = 0;

  // Runs when the last holder lets go, so the failed paths of sceIoOpen close the host file
  // without code of their own.
  ~Descriptor() {
    if (hostFd >= 0) ::close(hostFd);
  }
};

// The mutex guards the slots alone. Lookups copy the pointer out and release it, so a slow read on
// one descriptor does not hold up calls on the others.
struct DescriptorTable {
  std::mutex mutex;
  std::shared_ptr<Descriptor> slots[kMaxDescriptors];
};

DescriptorTable& table() {
  static DescriptorTable descriptors;
  return descriptors;
}

// A new descriptor's id, or SCE_KERNEL_ERROR_MFILE when all are taken.
SceUID addDescriptor(std::shared_ptr<Descriptor> descriptor) {
  DescriptorTable& descriptors = table();
  std::lock_guard<std::mutex> lock(descriptors.mutex);
  // The lowest free slot wins, so ids are reused: with slots 0 and 1 taken the new id is 5, and
  // once 3 is closed the next open gets 3 again.
  for (int i = 0; i < kMaxDescriptors; ++i) {
    if (!descriptors.slots[i]) {
      descriptors.slots[i] = std::move(descriptor);
      return kFirstDescriptor + i;
    }
  }
  return SCE_KERNEL_ERROR_MFILE;
}

std::shared_ptr<Descriptor> findDescriptor(SceUID fd) {
  // Ids 3 to 66 map to slots 0 to 63. Id 2 gives -1 and id 67 gives 64, both refused; an id in
  // range whose slot is free yields null as well.
  const int slot = fd - kFirstDescriptor;
  if (slot < 0 || slot >= kMaxDescriptors) return nullptr;
  DescriptorTable& descriptors = table();
  std::lock_guard<std::mutex> lock(descriptors.mutex);
  return descriptors.slots[slot];
}

std::shared_ptr<Descriptor> takeDescriptor(SceUID fd) {
  const int slot = fd - kFirstDescriptor;
  if (slot < 0 || slot >= kMaxDescriptors) return nullptr;
  DescriptorTable& descriptors = table();
  std::lock_guard<std::mutex> lock(descriptors.mutex);
  // Moving from a shared_ptr leaves it null, which is what marks the slot as free. The reference
  // passes to the caller, so a host file is closed after the table's lock is released.
  return std::move(descriptors.slots[slot]);
}

ScePspDateTime dateTimeOf(const timespec& time) {
  tm local{};
  const time_t seconds = time.tv_sec;
  localtime_r(&seconds, &local);
  ScePspDateTime result{};
  // The host counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1.
  // The day needs no shift.
  result.year = static_cast<uint16_t>(local.tm_year + 1900);
  result.month = static_cast<uint16_t>(local.tm_mon + 1);
  result.day = static_cast<uint16_t>(local.tm_mday);
  result.hour = static_cast<uint16_t>(local.tm_hour);
  result.minute = static_cast<uint16_t>(local.tm_min);
  result.second = static_cast<uint16_t>(local.tm_sec);
  // Nanoseconds within the second, cut to whole microseconds: 1,500,999 becomes 1500.
  result.microsecond = static_cast<uint32_t>(time.tv_nsec / 1000);
  return result;
}

SceIoStat consoleStat(const struct stat& status) {
  SceIoStat result{};
  // Only the nine permission bits carry over, since the host's kind bits differ from the
  // console's. A folder with 0755 (0x1ED) becomes 0x11ED, a file with 0644 (0x1A4) becomes 0x21A4;
  // anything else gets no kind bit and st_attr 0.
  result.st_mode = static_cast<SceMode>(status.st_mode & 0777);
  if (S_ISDIR(status.st_mode)) {
    result.st_mode |= FIO_S_IFDIR;
    result.st_attr = FIO_SO_IFDIR;
  } else if (S_ISREG(status.st_mode)) {
    result.st_mode |= FIO_S_IFREG;
    result.st_attr = FIO_SO_IFREG;
  }
  result.st_size = static_cast<SceOff>(status.st_size);
  result.st_created = dateTimeOf(status.st_ctim);
  result.st_accessed = dateTimeOf(status.st_atim);
  result.st_modified = dateTimeOf(status.st_mtim);
  return result;
}

// The disc's descriptors stop answering while the disc is out; the memory
// stick's for good once it has been pulled.
int checkMedium(const Descriptor& descriptor) {
  if (descriptor.onDisc && !isDiscInserted()) return SCE_ERROR_ERRNO_ENODEV;
  // Compares generations instead of asking whether a stick is in: opened at 4, a pull makes it 5
  // and putting the stick back leaves it at 5, so the descriptor still fails. A disc descriptor
  // works again once the disc is back.
  if (descriptor.onMemoryStick && descriptor.stickGeneration != memoryStickGeneration()) return SCE_ERROR_ERRNO_ENODEV;
  return 0;
}

// The caller holds the descriptor's mutex, since the host file position moves with each read. Used
// by sceIoRead and, for a recorded read, by completeAsync.
int readLocked(Descriptor& descriptor, void* data, SceSize size) {
  if (descriptor.isDirectory || !descriptor.readable) return SCE_ERROR_ERRNO_EBADF;
  if (const int error = checkMedium(descriptor)) return error;
  // Comes before the null check, so an empty read succeeds without a buffer.
  if (size == 0) return 0;
  if (!data) return SCE_ERROR_ERRNO_EINVAL;
  // The count is returned as an int, so a request is capped at INT_MAX to keep it from turning
  // negative.
  const size_t wanted = std::min<size_t>(platform::io::detail::limitedTransfer(size), INT_MAX);
  platform::io::detail::chargeTransferTime();
  size_t done = 0;
  // The host may deliver less than asked, so it is asked again until the request is filled or the
  // file ends. With 30 bytes left and 100 wanted, the first read gives 30, the next 0, and the
  // result is 30.
  while (done < wanted) {
    const ssize_t n = ::read(descriptor.hostFd, static_cast<char*>(data) + done, wanted - done);
    if (n < 0) {
      // A signal interrupted the read before any data arrived; this is no failure, so it is tried
      // again.
      if (errno == EINTR) continue;
      return errorFromHostErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int>(done);
}

// The caller holds the descriptor's mutex. The origin is translated case by case, so an unknown
// value is refused here and never reaches the host.
SceOff seekLocked(Descriptor& descriptor, SceOff offset, int whence) {
  if (descriptor.isDirectory) return SCE_ERROR_ERRNO_EBADF;
  if (const int error = checkMedium(descriptor)) return error;
  int hostWhence;
  switch (whence) {
    case PSP_SEEK_SET:
      hostWhence = SEEK_SET;
      break;
    case PSP_SEEK_CUR:
      hostWhence = SEEK_CUR;
      break;
    case PSP_SEEK_END:
      hostWhence = SEEK_END;
      break;
    default:
      return SCE_ERROR_ERRNO_EINVAL;
  }
  const off_t position = ::lseek(descriptor.hostFd, static_cast<off_t>(offset), hostWhence);
  return position < 0 ? errorFromHostErrno(errno) : static_cast<SceOff>(position);
}

// The entries of a folder, "." and ".." first (not at a device's root, which
// has neither), the rest by name; links that lead out of the root are left
// out, the others appear as what they lead to.
int listFolder(const ResolvedPath& folder, std::vector<DirectoryEntry>& entries) {
  DIR* directory = ::opendir(folder.host.c_str());
  if (!directory) return errorFromHostErrno(errno);
  const std::string realRoot = realDeviceRoot(folder.device);
  // An empty inside path is the device's root itself, where ".." would describe a host folder
  // outside the device.
  const bool atRoot = folder.inside.empty();
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    const bool dots = name == "." || name == "..";
    if (dots && atRoot) continue;
    const std::string path = folder.host + "/" + name;
    struct stat status;
    if (!dots) {
      // lstat looks at the link itself, which stat would silently follow. The target is then
      // resolved in full and compared with the real root, so chains of links are judged by where
      // they end.
      if (::lstat(path.c_str(), &status) != 0) continue;
      if (S_ISLNK(status.st_mode)) {
        char* target = ::realpath(path.c_str(), nullptr);
        // realpath gives null for a broken link, which counts as outside and is left out; freeing
        // null does nothing.
        const bool inside = target && isInside(target, realRoot);
        std::free(target);
        if (!inside) continue;
      }
    }
    // Follows links, so an accepted one is listed with its target's kind and size. A name that
    // vanished since readdir returned it is skipped.
    if (::stat(path.c_str(), &status) != 0) continue;
    entries.push_back({name, consoleStat(status)});
  }
  ::closedir(directory);
  // Plain name order would not keep the dots in front, as "!a" sorts before ".". The other names
  // compare byte by byte, so "B" comes before "a".
  auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
  std::sort(entries.begin(), entries.end(), [&](const DirectoryEntry& a, const DirectoryEntry& b) {
    if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
    return a.name < b.name;
  });
  return 0;
}

// The disc, and the memory stick while its write protection is on.
bool isReadOnlyDevice(const std::string& device) {
  return device == "disc0:" || (device == "ms0:" && isMemoryStickReadOnly());
}

// Cuts a write of `wanted` bytes to the stick to the free space set: `end`
// gets the file's end before it; SCE_ERROR_ERRNO_ENOSPC when no byte fits.
int roomOnMemoryStick(const Descriptor& descriptor, size_t& wanted, off_t& end) {
  struct stat status;
  if (::fstat(descriptor.hostFd, &status) != 0) return errorFromHostErrno(errno);
  end = status.st_size;
  const SceInt64 room = memoryStickFreeBytes();
  // A negative figure means that no limit applies. `end` is already set by then, as sceIoWrite
  // needs it either way.
  if (room < 0) return 0;
  // With O_APPEND the host writes at the end wherever the position stands, so the end is where
  // this write begins.
  const bool appends = (::fcntl(descriptor.hostFd, F_GETFL) & O_APPEND) != 0;
  const off_t position = appends ? end : ::lseek(descriptor.hostFd, 0, SEEK_CUR);
  if (position < 0) return errorFromHostErrno(errno);
  // Bytes before the end overwrite what is there; beyond it they need room.
  const SceInt64 fitting = static_cast<SceInt64>(end) + room - static_cast<SceInt64>(position);
  // With the end at 1000 and 100 bytes free, a write at 900 may take 200: 100 over old data and
  // 100 new, so 300 wanted is cut to 200. At 1200 the gap alone exceeds the room and nothing fits.
  if (fitting <= 0) return SCE_ERROR_ERRNO_ENOSPC;
  if (static_cast<SceInt64>(wanted) > fitting) wanted = static_cast<size_t>(fitting);
  return 0;
}

// Carries out the operation in flight; its result.
SceInt64 completeAsync(Descriptor& descriptor) {
  // Callers hold the mutex and have ruled out kNone, which would end up in the seek below.
  const Descriptor::Async kind = descriptor.async;
  // Cleared before the work, so an operation that fails also frees the descriptor for the next
  // start.
  descriptor.async = Descriptor::Async::kNone;
  // The medium is checked now, not at the start: a stick pulled in between makes the collected
  // result SCE_ERROR_ERRNO_ENODEV.
  if (kind == Descriptor::Async::kRead) return readLocked(descriptor, descriptor.asyncData, descriptor.asyncSize);
  return seekLocked(descriptor, descriptor.asyncOffset, descriptor.asyncWhence);
}

}  // namespace

void closeAllDescriptors() {
  DescriptorTable& descriptors = table();
  std::lock_guard<std::mutex> lock(descriptors.mutex);
  // Drops the table's references only. A call still at work on a descriptor holds its own, and the
  // host file closes when that call ends.
  for (auto& slot : descriptors.slots) slot.reset();
}

}  // namespace platform::io::detail

using namespace platform::io::detail;

using platform::io::IoCall;
using platform::io::detail::takeInjectedError;

SceUID sceIoOpen(const char* file, int flags, SceMode mode) {
  if (int error; takeInjectedError(IoCall::kOpen, error)) return error;
  ResolvedPath resolved;
  // A file about to be created has no last name to find yet; otherwise it must exist.
  const Leaf leaf = (flags & PSP_O_CREAT) ? Leaf::kMayBeMissing : Leaf::kMustExist;
  if (const int error = resolvePath(file, leaf, resolved)) return error;
  // The low two bits hold the access: 0x0602 gives 2, write only, with create and truncate beside
  // it.
  int access = flags & PSP_O_RDWR;
  if (access == 0) access = PSP_O_RDONLY;
  // Creating counts as a change even if the file exists, so PSP_O_CREAT on the disc is refused for
  // a plain read too.
  const bool changes = access != PSP_O_RDONLY || (flags & (PSP_O_CREAT | PSP_O_TRUNC | PSP_O_APPEND));
  auto descriptor = std::make_shared<Descriptor>();
  descriptor->onDisc = resolved.device == "disc0:";
  descriptor->onMemoryStick = resolved.device == "ms0:";
  // Taken before the host file is opened, so a pull in between leaves an outdated number and reads
  // and seeks fail.
  descriptor->stickGeneration = memoryStickGeneration();
  // Must come before the host open, which would already create or truncate the file.
  if (changes && isReadOnlyDevice(resolved.device)) return SCE_ERROR_ERRNO_EROFS;
  descriptor->readable = access != PSP_O_WRONLY;
  descriptor->writable = access != PSP_O_RDONLY;

  int hostFlags = access == PSP_O_RDWR ? O_RDWR : access == PSP_O_WRONLY ? O_WRONLY : O_RDONLY;
  if (flags & PSP_O_APPEND) hostFlags |= O_APPEND;
  if (flags & PSP_O_CREAT) hostFlags |= O_CREAT;
  if (flags & PSP_O_TRUNC) hostFlags |= O_TRUNC;
  if (flags & PSP_O_EXCL) hostFlags |= O_EXCL;
  // The resolved path holds no link; one appearing since is not followed.
  hostFlags |= O_CLOEXEC | O_NOFOLLOW;
  const int hostFd = ::open(resolved.host.c_str(), hostFlags, static_cast<mode_t>(mode & 0777));
  if (hostFd < 0) return errorFromHostErrno(errno);
  // From here the descriptor owns the host file, and each early return below closes it, a full
  // table included.
  descriptor->hostFd = hostFd;
  struct stat status;
  if (::fstat(hostFd, &status) != 0) return errorFromHostErrno(errno);
  // The host lets a folder be opened for reading, so the kind is checked afterwards. Folders go
  // through sceIoDopen.
  if (S_ISDIR(status.st_mode)) return SCE_ERROR_ERRNO_EISDIR;
  return addDescriptor(std::move(descriptor));
}

int sceIoClose(SceUID fd) {
  if (int error; takeInjectedError(IoCall::kClose, error)) return error;
  const auto descriptor = findDescriptor(fd);
  // Folder ids are left to sceIoDclose. An asynchronous operation not yet collected is dropped
  // with the descriptor and never runs.
  if (!descriptor || descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  takeDescriptor(fd);
  return 0;
}

int sceIoRead(SceUID fd, void* data, SceSize size) {
  if (int error; takeInjectedError(IoCall::kRead, error)) return error;
  // Declared before the lock so that it is destroyed after it: if this is the last reference, the
  // mutex is released before it goes away with the descriptor.
  const auto descriptor = findDescriptor(fd);
  if (!descriptor) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  return readLocked(*descriptor, data, size);
}

int sceIoWrite(SceUID fd, const void* data, SceSize size) {
  if (int error; takeInjectedError(IoCall::kWrite, error)) return error;
  const auto descriptor = findDescriptor(fd);
  if (!descriptor) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  if (descriptor->isDirectory || !descriptor->writable) return SCE_ERROR_ERRNO_EBADF;
  if (size == 0) return 0;
  if (!data) return SCE_ERROR_ERRNO_EINVAL;
  size_t wanted = std::min<size_t>(platform::io::detail::limitedTransfer(size), INT_MAX);
  // The stick's conditions: its write protection and the free space set.
  off_t end = 0;
  if (descriptor->onMemoryStick) {
    if (isMemoryStickReadOnly()) return SCE_ERROR_ERRNO_EROFS;
    if (const int error = roomOnMemoryStick(*descriptor, wanted, end)) return error;
  }
  platform::io::detail::chargeTransferTime();
  size_t done = 0;
  while (done < wanted) {
    const ssize_t n = ::write(descriptor->hostFd, static_cast<const char*>(data) + done, wanted - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already written stay in the file, so a failure after the first part returns their
      // count; the error is returned only when nothing was written.
      if (done == 0) return errorFromHostErrno(errno);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (descriptor->onMemoryStick) {
    // Only growth uses up free space. With the old end at 1000, 200 bytes written from 900 finish
    // at 1100 and cost 100; a write that stays below 1000 costs nothing.
    const off_t written = ::lseek(descriptor->hostFd, 0, SEEK_CUR);
    if (written > end) useMemoryStickSpace(static_cast<SceInt64>(written - end));
  }
  return static_cast<int>(done);
}

SceOff sceIoLseek(SceUID fd, SceOff offset, int whence) {
  if (int error; takeInjectedError(IoCall::kSeek, error)) return error;
  const auto descriptor = findDescriptor(fd);
  if (!descriptor) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  return seekLocked(*descriptor, offset, whence);
}

int sceIoRemove(const char* file) {
  ResolvedPath resolved;
  // The last name is not followed, so removing a link removes the link and leaves its target.
  if (const int error = resolvePath(file, Leaf::kNotFollowed, resolved)) return error;
  if (isReadOnlyDevice(resolved.device)) return SCE_ERROR_ERRNO_EROFS;
  return ::unlink(resolved.host.c_str()) == 0 ? 0 : errorFromHostErrno(errno);
}

int sceIoRename(const char* oldname, const char* newname) {
  if (int error; takeInjectedError(IoCall::kRename, error)) return error;
  ResolvedPath from, to;
  if (const int error = resolvePath(oldname, Leaf::kNotFollowed, from)) return error;
  if (const int error = resolvePath(newname, Leaf::kMayBeMissing, to)) return error;
  // Checked here because the host could well rename between two devices whose folders share one
  // file system. It precedes the read-only check, so disc to stick answers EXDEV, not EROFS.
  if (from.device != to.device) return SCE_ERROR_ERRNO_EXDEV;
  if (isReadOnlyDevice(from.device)) return SCE_ERROR_ERRNO_EROFS;
  // A device's root keeps its name.
  if (from.inside.empty() || to.inside.empty()) return SCE_ERROR_ERRNO_EACCES;
  return ::rename(from.host.c_str(), to.host.c_str()) == 0 ? 0 : errorFromHostErrno(errno);
}

int sceIoMkdir(const char* dir, SceMode mode) {
  ResolvedPath resolved;
  if (const int error = resolvePath(dir, Leaf::kMayBeMissing, resolved)) return error;
  if (isReadOnlyDevice(resolved.device)) return SCE_ERROR_ERRNO_EROFS;
  // A root is there as soon as its path resolves, so making it is answered as a duplicate.
  if (resolved.inside.empty()) return SCE_ERROR_ERRNO_EEXIST;
  return ::mkdir(resolved.host.c_str(), static_cast<mode_t>(mode & 0777)) == 0 ? 0 : errorFromHostErrno(errno);
}

int sceIoRmdir(const char* dir) {
  ResolvedPath resolved;
  if (const int error = resolvePath(dir, Leaf::kNotFollowed, resolved)) return error;
  if (isReadOnlyDevice(resolved.device)) return SCE_ERROR_ERRNO_EROFS;
  // A device's root stays.
  if (resolved.inside.empty()) return SCE_ERROR_ERRNO_EACCES;
  return ::rmdir(resolved.host.c_str()) == 0 ? 0 : errorFromHostErrno(errno);
}

int sceIoGetstat(const char* file, SceIoStat* stat) {
  if (int error; takeInjectedError(IoCall::kGetstat, error)) return error;
  if (!stat) return SCE_ERROR_ERRNO_EINVAL;
  ResolvedPath resolved;
  if (const int error = resolvePath(file, Leaf::kMustExist, resolved)) return error;
  struct stat status;
  if (::stat(resolved.host.c_str(), &status) != 0) return errorFromHostErrno(errno);
  *stat = consoleStat(status);
  return 0;
}

SceUID sceIoDopen(const char* dirname) {
  ResolvedPath resolved;
  if (const int error = resolvePath(dirname, Leaf::kMustExist, resolved)) return error;
  auto descriptor = std::make_shared<Descriptor>();
  descriptor->isDirectory = true;
  // The whole listing is taken now, so later changes to the folder do not show up in it.
  if (const int error = listFolder(resolved, descriptor->entries)) return error;
  return addDescriptor(std::move(descriptor));
}

int sceIoDread(SceUID fd, SceIoDirent* dir) {
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || !descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  if (!dir) return SCE_ERROR_ERRNO_EINVAL;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  if (descriptor->nextEntry >= descriptor->entries.size()) return 0;
  // The step forward happens with the read, so each entry is handed out once; there is no way back
  // but to open the folder again.
  const DirectoryEntry& entry = descriptor->entries[descriptor->nextEntry++];
  dir->d_stat = entry.stat;
  // Clearing all 256 bytes and copying at most 255 keeps the name terminated, as strncpy adds no
  // terminator to a name that fills its limit. Longer names are cut.
  std::memset(dir->d_name, 0, sizeof dir->d_name);
  std::strncpy(dir->d_name, entry.name.c_str(), sizeof dir->d_name - 1);
  return 1;
}

int sceIoDclose(SceUID fd) {
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || !descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  takeDescriptor(fd);
  return 0;
}

int sceIoReadAsync(SceUID fd, void* data, SceSize size) {
  if (int error; takeInjectedError(IoCall::kReadAsync, error)) return error;
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  // An operation stays pending until it is collected, even with no polls left in flight, so its
  // recorded arguments are never overwritten.
  if (descriptor->async != Descriptor::Async::kNone) return SCE_KERNEL_ERROR_ASYNC_BUSY;
  descriptor->async = Descriptor::Async::kRead;
  // The arguments are recorded unchecked: a null buffer or an unreadable file shows up as the
  // result of the poll or wait, not here.
  descriptor->asyncData = data;
  descriptor->asyncSize = size;
  descriptor->asyncPollsLeft = platform::io::detail::asyncPollsInFlight();
  return 0;
}

int sceIoLseekAsync(SceUID fd, SceOff offset, int whence) {
  if (int error; takeInjectedError(IoCall::kSeekAsync, error)) return error;
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  if (descriptor->async != Descriptor::Async::kNone) return SCE_KERNEL_ERROR_ASYNC_BUSY;
  descriptor->async = Descriptor::Async::kSeek;
  descriptor->asyncOffset = offset;
  descriptor->asyncWhence = whence;
  descriptor->asyncPollsLeft = platform::io::detail::asyncPollsInFlight();
  return 0;
}

int sceIoPollAsync(SceUID fd, SceInt64* result) {
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  if (descriptor->async == Descriptor::Async::kNone) return SCE_KERNEL_ERROR_NOASYNC;
  // Asked only once an operation is known to wait, so an injected error is not used up by a poll
  // with nothing to collect. The operation is dropped without being run.
  if (int error; takeInjectedError(IoCall::kPollAsync, error)) {
    descriptor->async = Descriptor::Async::kNone;
    return error;
  }
  if (descriptor->asyncPollsLeft > 0) {
    --descriptor->asyncPollsLeft;
    return 1;
  }
  // A failed operation still makes the poll return 0, with its negative code in `result`. With a
  // null `result` it is collected all the same and its outcome is lost.
  const SceInt64 done = completeAsync(*descriptor);
  if (result) *result = done;
  return 0;
}

// The callbacks run before sceIoWaitAsync takes the descriptor's lock, so one of them may use the
// same descriptor. If it collects the operation itself, the wait answers SCE_KERNEL_ERROR_NOASYNC.
int sceIoWaitAsyncCB(SceUID fd, SceInt64* result) {
  // The operation completes within the wait: the callbacks due run first.
  sceKernelCheckCallback();
  return sceIoWaitAsync(fd, result);
}

int sceIoWaitAsync(SceUID fd, SceInt64* result) {
  const auto descriptor = findDescriptor(fd);
  if (!descriptor || descriptor->isDirectory) return SCE_KERNEL_ERROR_BADF;
  std::lock_guard<std::mutex> lock(descriptor->mutex);
  if (descriptor->async == Descriptor::Async::kNone) return SCE_KERNEL_ERROR_NOASYNC;
  // Runs at once in the calling thread, whatever number of polls is left in flight.
  const SceInt64 done = completeAsync(*descriptor);
  if (result) *result = done;
  return 0;
}
