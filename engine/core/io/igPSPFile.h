// A file on the console's devices. Every path is taken from the current
// device (igPSPFolder's device state): the prefix is put in front of the
// path the search path produced.
//
// Binary modes ("rb", "wb", ...) read and write the device directly. Text
// modes read the whole file into a copy when they open; reads, character
// and line input and formatted input are then served from the copy, which
// ends in one 0xFF byte. Writes go to the device in either mode. A 0xFF byte
// in a text file's data ends its character and line input (getc answers -1
// for it, gets stops before it).
#pragma once

#include <string>

#include "engine/core/io/igFile.h"

namespace Gap::Core {

class igPSPFile : public igFile {
  IG_DECLARE_META(igPSPFile)

 public:
  // A device error that may pass (the disc was taken out, a read failed) is
  // tried again after a second, at most this many times.
  static constexpr int kReadRetries = 5;

  igPSPFile() = default;

  // Closes a file still open: its descriptor would otherwise stay taken.
  void userRelease() override;

  // Opens `_fileName` with the mode's text; 0 success, 1 failure.
  int open(OpenMode mode) override;
  // Closes the descriptor and frees the text copy.
  void close() override;
  // Mode texts "r", "rb", "w", "wb", "a+", "a+b", "w+", "w+b"; any other
  // opens for reading in text mode. An open file is closed first. The name
  // is tried as the search path says (at most 256 tries).
  igFile* openNamed(const char* name, const char* mode) override;
  // Whole elements read; -1 when the file is not open or the device fails.
  int read(void* buffer, int size, int count) override;
  // Whole elements written; -1 when the device fails.
  int write(const void* buffer, int size, int count) override;
  // Text mode only (-1 in binary mode); the conversions assigned. Stops at
  // the end of the text copy.
  __attribute__((format(scanf, 2, 3))) int scanf(const char* format, ...) override;
  // Formats the whole text (however long) and writes it with puts.
  __attribute__((format(printf, 2, 3))) int printf(const char* format, ...) override;
  int flush() override;
  int getc() override;
  // Binary: steps the device position back by one and answers it. Text:
  // puts the byte back into the copy.
  int ungetc(int byte) override;
  int putc(int byte) override;
  // Text mode only.
  char* gets(char* buffer, int size) override;
  int puts(const char* text) override;
  // Text mode clamps the position to the copy.
  int seek(int offset, int origin) override;
  int tell() override;
  // The current device's prefix, then the path with '\\' made '/'.
  const char* setCompleteFilename(const char* path) override;

  // The device path of `path`, as setCompleteFilename makes it.
  static std::string completePath(const char* path);

  // Reflected fields, in registration order.
  // Read position in the text copy.
  int _offset = 0;
  // The file's size when it was opened (text: the bytes in the copy).
  unsigned int _size = 0;
  bool _isBinary = false;
  // The text copy: `_size` bytes and a 0xFF byte.
  char* _fBuf = nullptr;

 private:
  int descriptor() const { return static_cast<int>(reinterpret_cast<intptr_t>(_fileHandle)); }
  void setDescriptor(int fd) { _fileHandle = reinterpret_cast<void*>(static_cast<intptr_t>(fd)); }
  bool isOpen() const { return descriptor() > 0; }
  bool hasText() const { return isOpen() && !_isBinary && _fBuf; }
  // sceIoRead, tried again while the device reports an error that may pass.
  int readDevice(void* buffer, unsigned int size);
  // Reads the whole file into a new copy; false when it cannot.
  bool readTextCopy(bool readable);
  void freeTextCopy();
};

static_assert(sizeof(igPSPFile) == 60, "igFile and four fields");

}  // namespace Gap::Core
