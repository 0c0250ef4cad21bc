// Error codes of the kernel stand-in; negative as 32-bit signed values.
#pragma once

#include <cstdint>

// Each code is cast because a hexadecimal literal this large is unsigned and would not convert to
// int32_t here without narrowing. 0x80020001, for example, becomes -2147352575, so a call can
// return either an id or count from 0 up or an error, told apart by sign.
enum : int32_t {
  // Zero, so that tests of the form `if (const int error = ...)` let success through and catch
  // every other code.
  SCE_KERNEL_ERROR_OK = 0,
  SCE_KERNEL_ERROR_ERROR = static_cast<int32_t>(0x80020001),
  // Answered for an interrupt number other than PSP_VBLANK_INT, before the sub-interrupt number is
  // looked at.
  SCE_KERNEL_ERROR_ILLEGAL_INTRCODE = static_cast<int32_t>(0x80020065),
  SCE_KERNEL_ERROR_FOUND_HANDLER = static_cast<int32_t>(0x80020067),
  SCE_KERNEL_ERROR_NOTFOUND_HANDLER = static_cast<int32_t>(0x80020068),
  SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT = static_cast<int32_t>(0x800200D2),
  SCE_KERNEL_ERROR_NO_MEMORY = static_cast<int32_t>(0x80020190),
  SCE_KERNEL_ERROR_ILLEGAL_PRIORITY = static_cast<int32_t>(0x80020193),
  SCE_KERNEL_ERROR_ILLEGAL_THID = static_cast<int32_t>(0x80020197),
  SCE_KERNEL_ERROR_UNKNOWN_THID = static_cast<int32_t>(0x80020198),
  SCE_KERNEL_ERROR_UNKNOWN_SEMID = static_cast<int32_t>(0x80020199),
  SCE_KERNEL_ERROR_UNKNOWN_CBID = static_cast<int32_t>(0x800201A1),
  SCE_KERNEL_ERROR_DORMANT = static_cast<int32_t>(0x800201A2),
  SCE_KERNEL_ERROR_NOT_DORMANT = static_cast<int32_t>(0x800201A4),
  SCE_KERNEL_ERROR_CAN_NOT_WAIT = static_cast<int32_t>(0x800201A7),
  // The kernel wait answers this only after testing its condition once more, so a condition met
  // right at the deadline still counts as success.
  SCE_KERNEL_ERROR_WAIT_TIMEOUT = static_cast<int32_t>(0x800201A8),
  SCE_KERNEL_ERROR_WAIT_CANCEL = static_cast<int32_t>(0x800201A9),
  // Ends a wait marked as a stopping point once termination of its thread is requested, even if
  // its condition holds.
  SCE_KERNEL_ERROR_THREAD_TERMINATED = static_cast<int32_t>(0x800201AC),
  SCE_KERNEL_ERROR_SEMA_ZERO = static_cast<int32_t>(0x800201AD),
  SCE_KERNEL_ERROR_SEMA_OVF = static_cast<int32_t>(0x800201AE),
  SCE_KERNEL_ERROR_WAIT_DELETE = static_cast<int32_t>(0x800201B5),
  SCE_KERNEL_ERROR_ILLEGAL_COUNT = static_cast<int32_t>(0x800201BD),
  // Event flags (event_flag.h).
  SCE_KERNEL_ERROR_UNKNOWN_EVFID = static_cast<int32_t>(0x8002019A),
  SCE_KERNEL_ERROR_ILLEGAL_MODE = static_cast<int32_t>(0x80020195),
  // Only the poll answers this; the waiting calls block instead.
  SCE_KERNEL_ERROR_EVF_COND = static_cast<int32_t>(0x800201AF),
  SCE_KERNEL_ERROR_EVF_MULTI = static_cast<int32_t>(0x800201B0),
  SCE_KERNEL_ERROR_EVF_ILPAT = static_cast<int32_t>(0x800201B1),
  // Kernel mutexes (mutex.h).
  SCE_KERNEL_ERROR_UNKNOWN_MUTEXID = static_cast<int32_t>(0x800201C3),
  SCE_KERNEL_ERROR_MUTEX_LOCKED = static_cast<int32_t>(0x800201C4),
  SCE_KERNEL_ERROR_MUTEX_UNLOCKED = static_cast<int32_t>(0x800201C5),
  SCE_KERNEL_ERROR_MUTEX_LOCK_OVF = static_cast<int32_t>(0x800201C6),
  SCE_KERNEL_ERROR_MUTEX_UNLOCK_UDF = static_cast<int32_t>(0x800201C7),
  SCE_KERNEL_ERROR_MUTEX_RECURSIVE = static_cast<int32_t>(0x800201C8),
  // The upper half is 0x802b, not 0x8002 as in the codes above, so a test for kernel errors by
  // upper half misses it.
  SCE_KERNEL_ERROR_POWER_VMEM_IN_USE = static_cast<int32_t>(0x802b0200),
};

// File devices (platform/io): the console's C-library error numbers in the
// 0x8001xxxx range, and the I/O manager's own codes.
enum : int32_t {
  // The low 16 bits hold the error number: 0x80010002 is 2.
  SCE_ERROR_ERRNO_ENOENT = static_cast<int32_t>(0x80010002),
  SCE_ERROR_ERRNO_EIO = static_cast<int32_t>(0x80010005),
  SCE_ERROR_ERRNO_EBADF = static_cast<int32_t>(0x80010009),
  SCE_ERROR_ERRNO_EACCES = static_cast<int32_t>(0x8001000D),
  SCE_ERROR_ERRNO_EEXIST = static_cast<int32_t>(0x80010011),
  SCE_ERROR_ERRNO_EXDEV = static_cast<int32_t>(0x80010012),
  SCE_ERROR_ERRNO_ENODEV = static_cast<int32_t>(0x80010013),
  SCE_ERROR_ERRNO_ENOTDIR = static_cast<int32_t>(0x80010014),
  SCE_ERROR_ERRNO_EISDIR = static_cast<int32_t>(0x80010015),
  SCE_ERROR_ERRNO_EINVAL = static_cast<int32_t>(0x80010016),
  SCE_ERROR_ERRNO_ENOSPC = static_cast<int32_t>(0x8001001C),
  SCE_ERROR_ERRNO_EROFS = static_cast<int32_t>(0x8001001E),
  // 0x5A is 90 and the next code's 0x5B is 91, while Linux numbers these two errors 39 and 36. A
  // host errno therefore has to be mapped by name, not added to 0x80010000.
  SCE_ERROR_ERRNO_ENOTEMPTY = static_cast<int32_t>(0x8001005A),
  SCE_ERROR_ERRNO_ENAMETOOLONG = static_cast<int32_t>(0x8001005B),
  SCE_KERNEL_ERROR_MFILE = static_cast<int32_t>(0x80020320),
  // Not the same value as SCE_ERROR_ERRNO_ENODEV (0x80010013); a caller comparing against one does
  // not match the other.
  SCE_KERNEL_ERROR_NODEV = static_cast<int32_t>(0x80020321),
  SCE_KERNEL_ERROR_BADF = static_cast<int32_t>(0x80020323),
  SCE_KERNEL_ERROR_ASYNC_BUSY = static_cast<int32_t>(0x80020329),
  SCE_KERNEL_ERROR_NOASYNC = static_cast<int32_t>(0x8002032A),
};
