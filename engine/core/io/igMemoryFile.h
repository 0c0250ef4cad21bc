// A buffer already in memory read through the igFile interface under a
// name. Buffers are registered by name in one process-wide list; a memory
// file opened under a registered name reads that buffer directly, without a
// copy. Memory files are read-only: writing and formatted operations answer
// -1.
//
// The game hands loaded bytes to the engine this way: it registers the
// buffer, points igFile's abstract proxy at igMemoryFile for the duration of
// a load, so that every file the load creates is a memory file, and
// unregisters the buffer afterwards.
#pragma once

#include "engine/core/io/igFile.h"

namespace Gap::Core {

class igMemoryFileEntryList;
class igSemaphore;

class igMemoryFile : public igFile {
  IG_DECLARE_META(igMemoryFile)

 public:
  igMemoryFile() = default;

  // 0 at once when already open (the position stays). Only the read modes
  // open, and only a registered name.
  int open(OpenMode mode) override;
  void close() override;
  // "r" or "rb"; any other mode text fails. A file open under another name
  // is closed first, so the file always reads the buffer it is named after.
  igFile* openNamed(const char* name, const char* mode) override;
  // Whole elements read; a trailing part of an element is consumed but not
  // counted.
  int read(void* buffer, int size, int count) override;
  int write(const void* buffer, int size, int count) override;
  int scanf(const char* format, ...) override;
  int printf(const char* format, ...) override;
  int flush() override;
  // The byte as a signed 8-bit value, so 0xFF reads as -1.
  int getc() override;
  int ungetc(int byte) override;
  int putc(int byte) override;
  char* gets(char* buffer, int size) override;
  int puts(const char* text) override;
  // The position moves even when the seek fails (-1: before the start or
  // past the end); a position outside the buffer reads as the end.
  int seek(int offset, int origin) override;
  int tell() override;

  // --- The process-wide list of named buffers -----------------------------------
  // Appends an entry (nothing for a null buffer). Names need not be unique:
  // a later entry stays hidden behind an earlier one of the same name until
  // that one is unregistered.
  static void registerMemoryFile(const char* name, void* buffer, unsigned int size);
  // Removes the first entry of that name (case-sensitive); the buffer is not
  // touched.
  static void unregisterMemoryFile(const char* name);
  // Buffer and size of the first entry of that name; null and 0 when none.
  static void getMemoryFile(const char* name, void** buffer, unsigned int* size);
  // The name of the first entry whose buffer starts exactly there (counted
  // for the caller); null when none.
  static igStringRef getMemoryFileName(const void* buffer);
  // The class's initializer: the list, in the System pool.
  static void createMemoryFileList();
  // A core clean-up function: releases the list and turns the lock off.
  static void destroyMemoryFileList();
  // Guards the list with a semaphore (list operations from several threads).
  static void enableLock(bool on);

  // Reflected fields, in registration order.
  bool _bIsOpen;
  // The registered buffer while open.
  void* _buffer;
  int _iBufferSize;
  int _iSeekPosition;

 private:
  bool atEnd() const { return _iSeekPosition < 0 || _iSeekPosition >= _iBufferSize; }
  static igMemoryFileEntryList* _list;
  static igSemaphore* _lock;
};

static_assert(sizeof(igMemoryFile) == 60, "igFile and four fields");

}  // namespace Gap::Core
