// The kernel locks behind disc and memory-stick file access, and the retry
// flags that keep those operations trying.
#pragma once

#include <atomic>
#include <cstdint>

// Creates the disc mutex "SceMainSampleUmdIo", the memory-stick event flag
// and mutex "SceMainSampleMsIo" (bit 0 of the flag set while a stick is
// in): 0, or the kernel's error with nothing left made.
int32_t InitFileLocks();
// Deletes what InitFileLocks made (taking each mutex first, so that no
// operation is cut off), stops the retries and cancels a drive wait.
int32_t TermFileLocks();
// Stops every retry loop at its next turn.
void StopFileRetries();

// The program-wide state of file access.
struct FileLockState {
  int32_t discLock = -1;
  std::atomic<int32_t> discRetry{1};
  int32_t msLock = -1;
  int32_t msFlag = -1;
  // Nothing in the game sets it: memory-stick operations are made once.
  std::atomic<int32_t> msRetry{0};
  // Bit 0: the disc lock is made; bit 8: the memory-stick lock and flag.
  int32_t lockState = 0;
};
FileLockState& GetFileLockState();
