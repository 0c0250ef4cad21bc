// The engine's abstract file: one object per open file with a stdio-like set
// of operations. Code that reads or writes files never names a concrete
// class: it creates an igFile through the class's meta object and gets the
// class its abstract proxy names (the console's device file, or a memory file
// while a load from memory points the proxy there).
//
// Relative names are found along one process-wide search path: a
// comma-separated list of folders ("." by default), tried in order.
#pragma once

#include <cstdint>

#include "engine/core/object/igNamedObject.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMetaEnum;

// Receives the element count a read produced; its answer is the read's.
using igFileReadCallback = int (*)(int count, void* userData);

class igFile : public igNamedObject {
  IG_DECLARE_META(igFile)

 public:
  enum OpenMode : int {
    kRead = 0,
    kWrite = 1,
    kAppend = 2,
    kReadWrite = 3,
    kReadBinary = 4,
    kWriteBinary = 5,
    kAppendBinary = 6,
    kReadWriteBinary = 7,
    // The file's `_openMode`.
    kDefaultOpenMode = 8,
  };
  enum ReadMode : int {
    kDefaultReadMode = 0,
    kSequentialReadMode = 1,
    kChunkReadMode = 2,
  };
  // The enumerations "OpenMode" and "ReadMode" (made on first use).
  static igMetaEnum* getOpenModeMetaEnum();
  static igMetaEnum* getReadModeMetaEnum();

  // The search path walk and the device file's tries use buffers this big.
  static constexpr int kPathBufferSize = 512;

  // --- Virtual operations after igObject's, in table order ------------------
  // Opens the file named by `_fileName`; 0 success, 1 failure.
  virtual int open(OpenMode mode) = 0;
  // Closing a closed file does nothing; a closed file may be opened again.
  virtual void close() = 0;
  // fopen-like: names the file and opens it; this object, or null (the
  // object stays usable).
  virtual igFile* openNamed(const char* name, const char* mode) = 0;
  virtual void closeFile();
  // Reads up to size x count bytes; the whole elements read, -1 when the
  // file cannot be read.
  virtual int read(void* buffer, int size, int count) = 0;
  // read (buffer, 1, size), then the callback's answer for the byte count.
  virtual int readWithCallback(void* buffer, int size, igFileReadCallback callback, void* userData);
  virtual int write(const void* buffer, int size, int count) = 0;
  virtual int scanf(const char* format, ...) __attribute__((format(scanf, 2, 3))) = 0;
  virtual int printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual int flush() = 0;
  // The next byte, or -1 at the end or when not open.
  virtual int getc() = 0;
  virtual int ungetc(int byte) = 0;
  virtual int putc(int byte) = 0;
  // fgets-like: at most size - 1 bytes, up to and including a newline.
  virtual char* gets(char* buffer, int size) = 0;
  virtual int puts(const char* text) = 0;
  // Origin 0 from the start, 1 from the position, 2 from the end; 0 or -1.
  virtual int seek(int offset, int origin) = 0;
  virtual int tell() = 0;
  // The size in bytes, the position left where it was; -1 on failure.
  virtual int getSize();
  // Reads up to and including the first byte equal to `byte`, or to the end.
  virtual void skipTo(int byte);
  // Stores the full path actually opened and answers the stored text.
  virtual const char* setCompleteFilename(const char* path);

  // --- Plain operations -------------------------------------------------------
  void setFileName(const char* name);
  const char* getFileName() const { return _fileName.getString(); }
  const char* getCompleteFilename() const { return _completeFilename.getString(); }
  void setOpenMode(OpenMode mode) { _openMode = mode; }

  // A leading '/' or '\\', or a device name (a ':' anywhere).
  static bool isAbsolutePath(const char* path);
  static bool hasPathSeparator(const char* path);
  // The position a seek names: `offset` from the start (origin 0), from
  // `position` (1) or from `end` (2); false for any other origin.
  static bool seekTarget(int64_t offset, int origin, int64_t position, int64_t end, int64_t& target);

  // --- The search path ----------------------------------------------------------
  static void setSearchPath(const char* text);
  static const char* getSearchPath();
  // CORE "searchFilePath" (default "."), read once the settings are loaded.
  static void loadSearchPath();
  // Copies the entry at `cursor` into the buffer as a prefix for a relative
  // name ("" for ".", else ending in a separator) and moves the cursor past
  // it (null after the last). False when there is no further entry, or the
  // entry does not fit the buffer (the walk ends there).
  static bool nextSearchPathEntry(const char*& cursor, char* buffer, int bufferSize);

  // Reflected fields, in registration order.
  igStringRef _fileName;
  ReadMode _readMode;
  OpenMode _openMode;
  // The platform handle of the open file.
  void* _fileHandle;
  int _optimalReadChunkSize;
  int _optimalWriteChunkSize;
  int _pageSize;
  igStringRef _completeFilename;

 protected:
  igFile() = default;

  // openNamed through open: names the file and opens it in the mode of an
  // fopen-style mode text ("r", "rb", "w", "wb", "r+", "w+", "r+b", "w+b",
  // "a", "a+", "ab", "a+b"; "w+" opens as "r+", "a+" as "a"). This object,
  // or null for any other text, null, or a failed open.
  igFile* openWithModeText(const char* name, const char* mode);
};

static_assert(sizeof(igFile) == 44, "igNamedObject and eight fields");

}  // namespace Gap::Core
