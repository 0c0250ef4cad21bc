/*
 * Performs an archive's device work through the console's I/O calls and records the outcome in the
 * request. Activation runs mountDevice first, because it settles the device prefix, the disc drive
 * and the working directory. A request then passes through open, openDevice, the transfer (write,
 * or finishChunk for each arrived piece) and closeDevice, with its `_fileHandle` linking the
 * steps. Failures noticed here mostly go through fail, which marks the request, while the return
 * value tells the caller.
 */
#include "engine/core/io/igPSPDeviceArchive.h"

#include <cctype>
#include <cstring>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringRefPool.h"
#include "platform/io/io.h"
#include "platform/io/umd.h"
#include "platform/kernel/errors.h"

namespace Gap::Core {

namespace {

// The device set-up builds its names in texts of this size, the listing
// its folder paths in texts of kListingPathSize; longer ones are refused.
constexpr std::size_t kMountTextSize = 32;
constexpr std::size_t kListingPathSize = 256;
constexpr char kDiscPrefix[] = "disc0:/";
constexpr char kHostPrefix[] = "host0:";
constexpr char kDiscWorkingDirectory[] = "disc0:/PSP_GAME/USRDIR/";
constexpr char kDiscGameFolder[] = "PSP_GAME/USRDIR/";

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A mount text too long for its 32 bytes fails the set-up with a status.
bool mountNameFits(igDeviceArchive& archive, std::size_t length) {
  // The length excludes the ending zero, so 31 characters fit and 32 are refused.
  if (length < kMountTextSize) return true;
  // The archive's own request may be absent; the false result is then the only sign of the
  // failure.
  if (archive._fileSizeFileDescriptor)
    igPSPDeviceArchive::fail(archive._fileSizeFileDescriptor, "mountDevice(): name too long!");
  return false;
}

}  // namespace

void igPSPDeviceArchive::fail(igFileDescriptor* descriptor, const char* text) {
  // Only the state and the text change: `_status`, the byte count and the handle stay as they
  // were, so a failed request can still hold an open handle.
  descriptor->_state = igFileDescriptor::kError;
  descriptor->_errorStatus.adopt(igInternShared(text));
}

int igPSPDeviceArchive::readHandle(igFileDescriptor* descriptor) {
  if (!descriptor) return -1;
  if (!isValidHandle(descriptor->_fileHandle)) {
    fail(descriptor, "read(): invalid handle!");
    return -1;
  }
  return toFd(descriptor->_fileHandle);
}

void igPSPDeviceArchive::finishChunk(igDeviceArchive& archive, igWorkItem* item, const void* source, uint64_t arrived) {
  igFileDescriptor* descriptor = item->getDescriptor();
  // Counted with the chunk's planned size, not with what arrived. For a 5000-byte request in
  // 2048-byte chunks, the chunk at 2048 reaches 4096 and must arrive whole; the one at 4096
  // reaches 6144 and may bring just the remaining 904.
  const bool lastChunk = descriptor->_bytesProcessed + item->_size >= descriptor->_size;
  if (arrived != item->_size && !lastChunk) {
    fail(descriptor, "read(): unexpected number of bytes read!");
    return;
  }
  if (!descriptor->_buffer)
    archive._lock = true;
  else if (source)
    std::memcpy(static_cast<char*>(descriptor->_buffer) + descriptor->_writeOffset + descriptor->_bytesProcessed,
                source, static_cast<unsigned int>(arrived));
  // Advanced only after the copy, which uses the old count as its place in the buffer. Chunks must
  // therefore be handed over in file order.
  descriptor->_bytesProcessed += arrived;
  if (descriptor->_bytesProcessed == descriptor->_size) {
    descriptor->_status = igFileDescriptor::kComplete;
    descriptor->_state = igFileDescriptor::kReady;
  } else {
    descriptor->_status = igFileDescriptor::kPartial;
    // The file ended before the request: nothing more will come.
    if (lastChunk) descriptor->_state = igFileDescriptor::kReady;
  }
}

bool igPSPDeviceArchive::mountDevice(igDeviceArchive& archive) {
  archive._bufferAlignment = 64;
  // The floor matters for 0, which the rounding below would leave at 0 (2047 / 2048 is 0).
  if (archive._alignment < 2048) archive._alignment = 2048;
  // Rounds up to whole 2048-byte units: 3000 gives 5047 / 2048 = 2, so 4096, while 2048 stays
  // 2048.
  archive._alignment = (archive._alignment + 2047) / 2048 * 2048;
  // Zero means not set; a rate or seek time chosen before activation is kept.
  if (archive._readDataRate == 0) archive._readDataRate = 1408000;
  if (archive._seekTime == 0) archive._seekTime = 125;

  const int kind = igPSPFolder::getDeviceKind();
  const char* prefix = kind == igPSPFolder::kDeviceHost ? kHostPrefix : kDiscPrefix;
  const char* preName = archive._preName.getString();
  if (preName && *preName) {
    // A pre-name that already carries the prefix is left alone, so mounting again does not add a
    // second one. On the disc "data/" becomes "disc0:/data/" once.
    if (!startsWith(preName, prefix)) {
      if (!mountNameFits(archive, std::strlen(prefix) + std::strlen(preName))) return false;
      char joined[kMountTextSize];
      std::strcpy(joined, prefix);
      std::strcat(joined, preName);
      archive._preName.adopt(igInternShared(joined));
    }
  } else {
    archive._preName.adopt(igInternShared(prefix));
  }
  // Fetched again because both branches above can replace the string the earlier pointer came
  // from.
  preName = archive._preName.getString();

  if (igFileContext* context = igFileContext::getFileContext()) context->finishAll();

  char directory[kMountTextSize];
  if (kind == igPSPFolder::kDeviceDisc) {
    // The wait starts only if the activation was accepted, and it holds the calling thread until
    // the drive reports ready.
    if (sceUmdActivate(1, "disc0:") < 0 || sceUmdWaitDriveStat(PSP_UMD_READY) < 0) return false;
    archive._canWrite = false;
    if (std::strcmp(preName, kDiscPrefix) == 0) {
      std::strcpy(directory, kDiscWorkingDirectory);
    } else {
      if (!startsWith(preName, kDiscPrefix)) return false;
      // The rest keeps its leading slash, which counts towards the limit: the working directory
      // takes 23 characters, leaving 8 for the rest.
      const char* rest = preName + std::strlen("disc0:");
      if (!mountNameFits(archive, std::strlen(kDiscWorkingDirectory) + std::strlen(rest))) return false;
      std::strcpy(directory, kDiscWorkingDirectory);
      std::strcat(directory, rest);
    }
  } else {
    archive._canWrite = true;
    const char* chosen = std::strcmp(preName, kHostPrefix) == 0 ? "host0:." : preName;
    if (!mountNameFits(archive, std::strlen(chosen))) return false;
    std::strcpy(directory, chosen);
  }
  // When the directory is refused, the pre-name, the alignments and `_canWrite` set above keep
  // their new values.
  return sceIoChdir(directory) == 0;
}

// Recursion keeps the root and lengthens only the sub-path, which is why names come out relative
// to the root: under "host0:/data", folder "a" with file "b.txt" yields "a/b.txt".
igStringRefList* igPSPDeviceArchive::listDirectory(igDeviceArchive& archive, const char* root, const char* subPath,
                                                   bool recursive, igStringRefList* list, igMemoryPool* pool) {
  const std::size_t rootLength = std::strlen(root);
  // A sub-folder joins a root that does not end a device or a folder with
  // a separator, so that "host0:/data" lists "host0:/data/sub".
  const bool separate = subPath && rootLength > 0 && root[rootLength - 1] != '/' && root[rootLength - 1] != ':';
  const std::size_t length = rootLength + (separate ? 1 : 0) + (subPath ? std::strlen(subPath) : 0);
  if (length >= kListingPathSize) return list;
  char path[kListingPathSize];
  std::strcpy(path, root);
  if (separate) std::strcat(path, "/");
  if (subPath) std::strcat(path, subPath);

  const SceUID folder = sceIoDopen(path);
  if (folder < 0) return list;
  // Made only once the folder is open, so an empty folder gives an empty list and an unreadable
  // one gives null.
  igStringRefList* names = list ? list : igStringRefList::instantiateFromPool(pool);
  const bool onDisc = igPSPFolder::getDeviceKind() == igPSPFolder::kDeviceDisc;
  SceIoDirent entry{};
  while (names && sceIoDread(folder, &entry) > 0) {
    const std::size_t relativeLength = (subPath ? std::strlen(subPath) + 1 : 0) + std::strlen(entry.d_name);
    // Skips just this entry; the listing goes on with the next.
    if (relativeLength >= kListingPathSize) continue;
    char relative[kListingPathSize];
    relative[0] = '\0';
    if (subPath) {
      std::strcpy(relative, subPath);
      std::strcat(relative, "/");
    }
    std::strcat(relative, entry.d_name);
    if (entry.d_stat.st_mode & FIO_S_IFREG) {
      const char* kept = relative;
      if (onDisc) {
        // On the disc "PSP_GAME/USRDIR/a.txt" is listed as "a.txt", and files outside that folder
        // are dropped.
        if (!startsWith(relative, kDiscGameFolder)) continue;
        kept = relative + std::strlen(kDiscGameFolder);
      }
      igStringRef name;
      name.adopt(igInternShared(kept));
      names->append(name);
    } else if ((entry.d_stat.st_mode & FIO_S_IFDIR) && recursive && std::strcmp(entry.d_name, ".") != 0 &&
               std::strcmp(entry.d_name, "..") != 0) {
      // The result can be ignored because the call appends to the same list, even if the
      // sub-folder cannot be opened. Each level keeps its folder open and its path texts on the
      // stack until it returns. Without the test for "." and ".." the walk would re-enter the same
      // folders.
      listDirectory(archive, root, relative, true, names, pool);
    }
  }
  sceIoDclose(folder);
  return names;
}

void igPSPDeviceArchive::convertPath(char* destination, const char* source) {
  // Converting in place is allowed; strcpy must not be given overlapping texts. The destination
  // has to hold the whole source, as no size is passed.
  if (destination != source) std::strcpy(destination, source);
  for (char* c = destination; *c; ++c)
    if (*c == '\\') *c = '/';
  // "HOST0:\Data\A.TXT" becomes "host0:/Data/A.TXT": the case after the colon is kept, and a path
  // without a colon keeps all of its case.
  if (char* colon = std::strchr(destination, ':'))
    for (char* c = destination; c != colon; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

igFileDescriptor* igPSPDeviceArchive::open(igDeviceArchive& archive, igFileDescriptor* descriptor, const char* name,
                                           int mode) {
  // The qualified call bypasses virtual dispatch, which would lead back here through
  // igPSPDeviceArchiveOf::open.
  igFileDescriptor* opened = archive.igDeviceArchive::open(descriptor, name, mode);
  // Must be -1 rather than null, since descriptor 0 counts as valid.
  if (opened && mode == igFileDescriptor::kRead) opened->_fileHandle = toHandle(-1);
  return opened;
}

void* igPSPDeviceArchive::openDevice(igFileDescriptor* descriptor) {
  const char* path = descriptor->_qualifiedFilename.getString();
  if (!path) return toHandle(-1);
  const bool reading = descriptor->_mode == igFileDescriptor::kRead;
  // A failed open returns the negative error code as the handle, which isValidHandle rejects like
  // -1. Writing does not truncate: bytes of an existing file outside the written range remain.
  return toHandle(sceIoOpen(path, reading ? PSP_O_RDONLY : PSP_O_WRONLY | PSP_O_CREAT, reading ? 0755 : 0644));
}

bool igPSPDeviceArchive::closeDevice(igFileDescriptor* descriptor) {
  if (!isValidHandle(descriptor->_fileHandle)) {
    fail(descriptor, "closeDevice(): invalid handle!");
    return false;
  }
  if (sceIoClose(toFd(descriptor->_fileHandle)) != 0) return false;
  // Cleared only after a successful close, so a second close is refused instead of reaching a
  // descriptor that may have been reused.
  descriptor->_fileHandle = toHandle(-1);
  return true;
}

bool igPSPDeviceArchive::getFileSize(igFileDescriptor* descriptor, uint64_t& size, const char* failure) {
  size = 0;
  if (!isValidHandle(descriptor->_fileHandle)) {
    fail(descriptor, "getFileSize(): invalid handle!");
    return false;
  }
  SceIoStat status{};
  const char* path = descriptor->_qualifiedFilename.getString();
  // The size is looked up by name; the handle is only checked, and its file position does not
  // move.
  if (!path || sceIoGetstat(path, &status) < 0) {
    fail(descriptor, failure);
    return false;
  }
  size = static_cast<uint64_t>(status.st_size);
  return true;
}

bool igPSPDeviceArchive::renameDevice(const char* from, const char* to) {
  return from && to && sceIoRename(from, to) == 0;
}

bool igPSPDeviceArchive::removeDevice(const char* path) { return path && sceIoRemove(path) == 0; }

bool igPSPDeviceArchive::write(igFileDescriptor* descriptor, const void* data, uint64_t size, uint64_t position) {
  if (!isValidHandle(descriptor->_fileHandle)) {
    fail(descriptor, "write(): invalid handle!");
    return false;
  }
  const int fd = toFd(descriptor->_fileHandle);
  if (sceIoLseek(fd, static_cast<SceOff>(position), PSP_SEEK_SET) < 0) {
    fail(descriptor, "write(): sceIoLseek() failed!");
    return false;
  }
  // One call moves at most what its 32-bit size can say.
  const int written = size > 0xFFFFFFFFu ? SCE_ERROR_ERRNO_EINVAL : sceIoWrite(fd, data, static_cast<SceSize>(size));
  // A size beyond 32 bits arrives here as EINVAL without any write, and is reported as the unknown
  // error.
  if (written < 0) {
    fail(descriptor, written == SCE_KERNEL_ERROR_ASYNC_BUSY ? "write(): sceIoWrite() - Async System Busy!"
                     : written == SCE_KERNEL_ERROR_BADF     ? "write(): sceIoWrite() - BadF!"
                                                            : "write(): sceIoWrite() - unknown error!");
    return false;
  }
  // A short write lost data: not complete.
  if (static_cast<uint64_t>(written) != size) {
    fail(descriptor, "write(): unexpected number of bytes written!");
    return false;
  }
  descriptor->_state = igFileDescriptor::kReady;
  descriptor->_status = igFileDescriptor::kComplete;
  return true;
}

}  // namespace Gap::Core
