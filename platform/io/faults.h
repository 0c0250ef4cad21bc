// Device faults for tests: calls that fail with a chosen console error,
// transfers that come short, asynchronous operations that stay in flight
// for a number of polls, and a disc drive that never gets ready. Nothing is
// injected until a test asks; resetFileSystem (devices.h) clears it all.
#pragma once

#include "platform/psptypes.h"

namespace platform::io {

// The file calls whose result a test can replace.
enum class IoCall { kOpen, kClose, kRead, kWrite, kSeek, kReadAsync, kSeekAsync, kPollAsync, kGetstat, kRename };

// The next `times` calls answer `error` without doing anything (a negative
// `times`: every call until the fault is cleared). For kPollAsync the poll
// answers the error and drops the operation in flight.
void injectError(IoCall call, int error, int times = -1);
// Every read and write, synchronous or not, moves at most `bytes` bytes
// (0: no limit).
void limitTransfers(SceSize bytes);
// Every asynchronous operation started from now stays in flight for
// `polls` polls, which answer 1; the poll after them carries it out and
// answers 0. A wait carries it out at once.
void setAsyncPollsInFlight(int polls);
// While set, an activated drive never becomes ready: its state never shows
// PSP_UMD_READY, and a wait that only readiness could end gives up at once
// with SCE_KERNEL_ERROR_WAIT_TIMEOUT instead of waiting for ever.
void setDriveNeverReady(bool neverReady);
// While the manual clock runs (platform/kernel/time.h), every read and
// write, synchronous or not, moves it on by `microseconds`: a device that
// takes time, for tests of time budgets (0: no time).
void setTransferTime(SceInt64 microseconds);
// Takes every fault away.
void clearFaults();

// Host conditions of the memory stick, met by the save-data utility's
// writes: the free space it reports (negative: the host's), a stick whose
// write protection is on, and a stick pulled out once the writes since this
// call have moved `bytes` more bytes (negative: never). The console's file
// calls meet the first two as well: with write protection on, nothing on
// the stick opens for writing, is written, made, renamed or removed
// (SCE_ERROR_ERRNO_EROFS); a write grows the stick's files by no more than
// the free space set, which it uses up (what does not fit is left
// unwritten, SCE_ERROR_ERRNO_ENOSPC when nothing fits).
void setMemoryStickFreeBytes(SceInt64 bytes);
void setMemoryStickReadOnly(bool readOnly);
void pullMemoryStickAfterWriting(SceInt64 bytes);

namespace detail {

// True (and `error` set) when an injected error answers this call.
bool takeInjectedError(IoCall call, int& error);
// The size a transfer of `size` bytes moves.
SceSize limitedTransfer(SceSize size);
// Moves the manual clock on by the transfer time.
void chargeTransferTime();
// The polls a new asynchronous operation stays in flight.
int asyncPollsInFlight();
bool isDriveNeverReady();

// Negative when the host's free space counts.
SceInt64 memoryStickFreeBytes();
// Takes `bytes` written beyond the ends of the stick's files from the free
// space set (nothing when the host's counts).
void useMemoryStickSpace(SceInt64 bytes);
bool isMemoryStickReadOnly();
// Of `size` bytes to write to the stick, how many reach it before a pull
// set with pullMemoryStickAfterWriting (which this then carries out).
SceSize takeMemoryStickWrite(SceSize size);

}  // namespace detail

}  // namespace platform::io
