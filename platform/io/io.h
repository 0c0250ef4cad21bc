// The console's file calls over host directories.
//
// Paths name a device ("disc0:", "ms0:", "host0:"; see devices.h) followed by
// a path inside it; a path after the device is taken from the device's root
// whether or not it starts with '/'. A path without a device is taken from
// the virtual current directory that sceIoChdir sets ("host0:/" until then),
// or from the current device's root when it starts with '/'. Both '/' and
// '\\' separate names. No path leaves its device's root: a ".." above the
// root, or a symbolic link on the host that leads out of it, answers
// SCE_ERROR_ERRNO_EACCES.
//
// Results are the console's: a descriptor or count (>= 0), or a negative
// error code of platform/kernel/errors.h.
#pragma once

#include "platform/psptypes.h"

using SceMode = int;
using SceOff = SceInt64;

// Open flags.
constexpr int PSP_O_RDONLY = 0x0001;
constexpr int PSP_O_WRONLY = 0x0002;
constexpr int PSP_O_RDWR = 0x0003;
constexpr int PSP_O_APPEND = 0x0100;
constexpr int PSP_O_CREAT = 0x0200;
constexpr int PSP_O_TRUNC = 0x0400;
constexpr int PSP_O_EXCL = 0x0800;

// Seek origins.
constexpr int PSP_SEEK_SET = 0;
constexpr int PSP_SEEK_CUR = 1;
constexpr int PSP_SEEK_END = 2;

// Kind bits of SceIoStat::st_mode; the low nine bits are the permissions.
constexpr SceMode FIO_S_IFLNK = 0x4000;
constexpr SceMode FIO_S_IFDIR = 0x1000;
constexpr SceMode FIO_S_IFREG = 0x2000;
// Kind bits of SceIoStat::st_attr.
constexpr unsigned int FIO_SO_IFDIR = 0x0010;
constexpr unsigned int FIO_SO_IFREG = 0x0020;

// A moment in the local time of the host.
struct ScePspDateTime {
  uint16_t year;
  uint16_t month;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint32_t microsecond;
};

struct SceIoStat {
  SceMode st_mode;
  unsigned int st_attr;
  // The console aligns 64-bit members to 8.
  alignas(8) SceOff st_size;
  // Made, last read, last changed (named apart from the host's stat macros).
  ScePspDateTime st_created;
  ScePspDateTime st_accessed;
  ScePspDateTime st_modified;
  unsigned int st_private[6];
};
static_assert(sizeof(SceIoStat) == 88 && alignof(SceIoStat) == 8, "console layout");

struct SceIoDirent {
  SceIoStat d_stat;
  char d_name[256];
  void* d_private;
  int dummy;
};

// A descriptor (> 0); `mode` gives the permissions of a file it creates.
// Without an access bit in `flags` the file is opened for reading. The disc
// takes no write flags (SCE_ERROR_ERRNO_EROFS). At most 64 descriptors
// (files and folders) are open at once (SCE_KERNEL_ERROR_MFILE).
SceUID sceIoOpen(const char* file, int flags, SceMode mode);
int sceIoClose(SceUID fd);
// Bytes read, 0 at the end.
int sceIoRead(SceUID fd, void* data, SceSize size);
int sceIoWrite(SceUID fd, const void* data, SceSize size);
// The new position.
SceOff sceIoLseek(SceUID fd, SceOff offset, int whence);
int sceIoRemove(const char* file);
// Gives the file or folder `oldname` the name `newname` on the same device
// (SCE_ERROR_ERRNO_EXDEV across devices), replacing a file already there in
// one step: the name always names the old file or the new one.
int sceIoRename(const char* oldname, const char* newname);
int sceIoMkdir(const char* dir, SceMode mode);
int sceIoRmdir(const char* dir);
// Sets the virtual current directory (an existing folder).
int sceIoChdir(const char* dir);
int sceIoGetstat(const char* file, SceIoStat* stat);

// Folder listing: the entries in name order, "." and ".." first where the
// host gives them. A symbolic link appears as what it leads to, and not at
// all when that is outside the device's root.
SceUID sceIoDopen(const char* dirname);
// 1 with the next entry, 0 after the last.
int sceIoDread(SceUID fd, SceIoDirent* dir);
int sceIoDclose(SceUID fd);

// Asynchronous forms: the operation is carried out when a poll or wait
// collects it (a test may keep it in flight for some polls, faults.h) and
// the buffer must stay until then. A second start before that answers
// SCE_KERNEL_ERROR_ASYNC_BUSY.
int sceIoReadAsync(SceUID fd, void* data, SceSize size);
int sceIoLseekAsync(SceUID fd, SceOff offset, int whence);
// 0 and the operation's result, 1 while it is still in flight (polls
// only), or SCE_KERNEL_ERROR_NOASYNC when no operation waits to be collected.
int sceIoPollAsync(SceUID fd, SceInt64* result);
int sceIoWaitAsync(SceUID fd, SceInt64* result);
// As sceIoWaitAsync, serving the calling thread's callbacks while waiting.
int sceIoWaitAsyncCB(SceUID fd, SceInt64* result);
