/*
 * Fetches one file through the shared file loader over several polled calls, then keeps its own
 * copy in the game pool. Load requests first and waits in step 1 until the loader reports this
 * archive and id, when Assign copies the bytes. Read and Seek move the cursor between start_ and
 * end_.
 */
#include "game/room/support/CVRScriptBuffer.h"

#include <algorithm>
#include <cstring>

#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"

namespace LumisongRoom {

namespace {

constexpr int32_t kScriptArchive = 1;

}  // namespace

int32_t CVRScriptBuffer::Load() {
  File::CKruFile& loader = GetKruFile();
  if (loadStep_ == 0) {
    if (loader.RequestScript(fileId_) != 0) {
      // A negative id never loads; a busy loader is asked again next frame.
      if (fileId_ >= 0) return 0;
      Assign(nullptr, 0);
      return 1;
    }
    loadStep_ = 1;
    return 0;
  }
  if (!loader.IsDone() || loader.GetRequestArchive() != kScriptArchive || loader.GetRequestId() != fileId_) return 0;
  const bool ok = loader.IsLoadOk() && loader.GetData() != nullptr && loader.GetSize() > 0;
  Assign(ok ? loader.GetData() : nullptr, ok ? loader.GetSize() : 0);
  return 1;
}

void CVRScriptBuffer::Assign(const void* bytes, int32_t size) {
  // Release also sets loadStep_ to 0, so a call to Load after a finished one requests the file
  // again.
  Release();
  if (bytes != nullptr && size > 0) {
    start_ = static_cast<uint8_t*>(AllocateFromGamePool(static_cast<uint32_t>(size)));
    if (start_ != nullptr) {
      std::memcpy(start_, bytes, static_cast<size_t>(size));
      size_ = size;
    }
  }
  // Without a block all three pointers are null and size_ is 0, so IsAtEnd holds at once.
  end_ = start_ + size_;
  cursor_ = start_;
}

int32_t CVRScriptBuffer::Read(void* destination, int32_t length) {
  const int32_t count = std::clamp(length, 0, GetRemaining());
  if (count > 0) std::memcpy(destination, cursor_, static_cast<size_t>(count));
  cursor_ += count;
  return count;
}

void CVRScriptBuffer::Seek(int32_t offset, int32_t origin) {
  // The sum is made in 64 bits so that a large offset cannot overflow before the clamp.
  int64_t at = GetPosition();
  if (origin == kFromStart) at = offset;
  if (origin == kFromCursor) at += offset;
  if (origin == kFromEnd) at = static_cast<int64_t>(size_) + offset;
  cursor_ = start_ + std::clamp<int64_t>(at, 0, size_);
}

void CVRScriptBuffer::Release() {
  FreeToGamePool(start_);
  start_ = end_ = cursor_ = nullptr;
  size_ = 0;
  loadStep_ = 0;
}

}  // namespace LumisongRoom
