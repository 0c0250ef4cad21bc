// A stdio-style file on a media (igMedia): the media is found by the path's
// device name, the name is tried along the search path, and text modes keep
// the whole file in a growable buffer that reads, writes and formatted input
// and output work on; flush and close write it back through the media.
// Binary modes go straight to the media.
//
// The system makes no media and no media files of its own; an application
// enters its media in the process-wide media list (getMediaList) and may
// name a default media for paths no listed media answers for.
#pragma once

#include <cstdint>

#include "engine/core/io/igFile.h"

namespace Gap::Core {

class igMedia;
class igMediaList;

class igMediaFile : public igFile {
  IG_DECLARE_META(igMediaFile)

 public:
  igMediaFile() = default;

  // Closes a file still open, so that its text is written back and the
  // media's handle is given back.
  void userRelease() override;

  // Tries `_fileName` as the search path says; 0 success, 1 failure (also
  // when the file is open already). A failure is reported at the detail
  // level.
  int open(OpenMode mode) override;
  // Writes a text file back, closes and releases the media's handle.
  void close() override;
  // Mode texts "r", "rb", "w", "wb", "r+", "w+", "r+b", "w+b", "a", "a+",
  // "ab", "a+b"; any other answers null.
  igFile* openNamed(const char* name, const char* mode) override;
  // Whole elements; -1 when not open. A binary read that ends inside an
  // element moves back to the element's start.
  int read(void* buffer, int size, int count) override;
  // Calls the callback with the count read and the user data, -1 when not
  // open; answers the callback's answer (binary: the media's answer).
  int readWithCallback(void* buffer, int size, igFileReadCallback callback, void* userData) override;
  // Whole elements written; -1 when not open or the text cannot grow.
  int write(const void* buffer, int size, int count) override;
  // Text modes only (-1 in binary mode).
  int scanf(const char* format, ...) override;
  // Text modes only (-1 in binary mode): the whole text, however long, is
  // stored at the position; answers its length.
  int printf(const char* format, ...) override;
  // Writes a text file opened for writing back to the media; always 0.
  int flush() override;
  // The byte (0 to 255), -1 at the end or when not open.
  int getc() override;
  int ungetc(int byte) override;
  int putc(int byte) override;
  char* gets(char* buffer, int size) override;
  int puts(const char* text) override;
  // Text: clamped to the text; binary: checked where the media can say.
  int seek(int offset, int origin) override;
  int tell() override;

  // --- Process-wide -------------------------------------------------------------
  // The initializer of igMedia's class: the media list, in the System pool.
  static void createMediaList();
  // A core clean-up function: releases the list and the default media.
  static void destroyMediaList();
  // The media list, which registering igMedia makes (made again when asked
  // for after the core's clean-up); null when it cannot be made.
  static igMediaList* getMediaList();
  // The media of paths no listed media answers for (retained); null for none.
  static void setDefaultMedia(igMedia* media);
  static igMedia* getDefaultMedia() { return _defaultMedia; }
  // The last listed media that answers for the path's device name (the text
  // before its first ':'), else the default media; null when there is none.
  static igMedia* findMedia(const char* path);

  // Makes room for n bytes of text (capacity 2n up to 1 MiB, n + 1 MiB
  // above) and makes n the logical size. False when no memory holds them.
  bool reserve(int n);

  // Reflected fields, in registration order.
  bool _isBinary;
  bool _isOpen;
  bool _write;
  bool _read;
  int _bufSize;
  int _fileSize;
  int _bufPos;
  uint8_t* _fBuf;
  igMedia* _media;

 private:
  // The media of the open file (retained), null to empty it.
  void setMedia(igMedia* media);
  // Gives the media's handle back and empties `_media` and the handle.
  void dropMedia();
  void freeText();
  // Makes the text at least `end` bytes long (growing the buffer); false
  // when it cannot grow.
  bool growTo(int64_t end);
  // Stores the bytes at the position, moving it; false when the text cannot
  // grow.
  bool store(const void* bytes, int count);
  bool isText() const { return _isOpen && !_isBinary; }

  static igMediaList* _mediaList;
  static igMedia* _defaultMedia;
};

static_assert(sizeof(igMediaFile) == 68, "igFile and nine fields");

}  // namespace Gap::Core
