// A whole file of the script archive in one block of the game pool, read
// through a cursor that never leaves the bytes present: the room scripts
// and the room data file are read through it.
#pragma once

#include <cstdint>

namespace LumisongRoom {

class CVRScriptBuffer {
 public:
  enum Origin : int32_t { kFromStart = 0, kFromCursor = 1, kFromEnd = 2 };

  explicit CVRScriptBuffer(int32_t fileId = -1) : fileId_(fileId) {}
  CVRScriptBuffer(const CVRScriptBuffer&) = delete;
  CVRScriptBuffer& operator=(const CVRScriptBuffer&) = delete;
  ~CVRScriptBuffer() { Release(); }

  void SetFileId(int32_t id) { fileId_ = id; }
  int32_t GetFileId() const { return fileId_; }

  // Polled: 0 while the file loader reads, 1 once the file's bytes are in
  // the buffer. A file that cannot be read, or a full game pool, leaves the
  // buffer empty (and so at its end) and still answers 1.
  int32_t Load();
  // Copies up to `length` bytes from the cursor and advances it by as many;
  // the count copied (0 at the end or for a length below 1).
  int32_t Read(void* destination, int32_t length);
  bool IsAtEnd() const { return cursor_ == end_; }
  // Moves the cursor by `offset` from the origin, clamped into the bytes
  // present; any other origin only clamps.
  void Seek(int32_t offset, int32_t origin);
  int32_t GetPosition() const { return static_cast<int32_t>(cursor_ - start_); }
  int32_t GetSize() const { return size_; }
  // The bytes from the cursor to the end, for readers that decode in place.
  const uint8_t* GetCursor() const { return cursor_; }
  int32_t GetRemaining() const { return static_cast<int32_t>(end_ - cursor_); }
  // Returns the block to the pool: empty, load step 0.
  void Release();

 private:
  // Takes `size` bytes as the buffer's file, copied into a block of the
  // game pool (empty when the pool has no room).
  void Assign(const void* bytes, int32_t size);

  int32_t loadStep_ = 0;
  int32_t fileId_ = -1;
  uint8_t* start_ = nullptr;
  int32_t size_ = 0;
  uint8_t* end_ = nullptr;
  uint8_t* cursor_ = nullptr;
};

}  // namespace LumisongRoom
