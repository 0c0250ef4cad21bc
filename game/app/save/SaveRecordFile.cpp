/*
 * Loads a save record from a host file in either of two forms, told apart by size alone, and
 * writes the bare form. A load checks and repairs a private copy, and the caller's record is
 * overwritten only after every test has passed.
 */
#include "game/app/save/SaveRecordFile.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"

namespace {

constexpr size_t kRecordBytes = sizeof(CKruSaveData);
constexpr size_t kSaveFileBytes = platform::utility::kSecureHeaderBytes + kRecordBytes;

}  // namespace

bool ReadSaveRecordFile(const std::string& path, CKruSaveData& record, bool& repaired, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // One byte more than the larger form tells a longer file.
  std::vector<char> bytes(kSaveFileBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read sets the stream's fail state, but gcount still tells how many bytes arrived.
  bytes.resize(static_cast<size_t>(in.gcount()));
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() == kSaveFileBytes) {
    size_t size = 0;
    // Moves data on to the record behind the header; for a bare record it stays at the start of
    // the buffer.
    if (!platform::utility::DecodeSecureFile(kSaveKeyK, data, bytes.size(), &data, &size) || size != kRecordBytes) {
      error = path + " is not a system save of this game (its header or tag does not match its data)";
      return false;
    }
  } else if (bytes.size() != kRecordBytes) {
    error =
        path + " holds " +
        (bytes.size() > kSaveFileBytes ? "more than " + std::to_string(kSaveFileBytes) : std::to_string(bytes.size())) +
        " bytes, neither the record's " + std::to_string(kRecordBytes) + " nor its save file's " +
        std::to_string(kSaveFileBytes);
    return false;
  }
  auto checked = std::make_unique<CKruSaveData>();
  std::memcpy(static_cast<void*>(checked.get()), data, kRecordBytes);
  checked->ClampLoaded();
  // Both sides began as the same bytes, so a difference means ClampLoaded changed something.
  repaired = std::memcmp(checked.get(), data, kRecordBytes) != 0;
  std::memcpy(static_cast<void*>(&record), checked.get(), kRecordBytes);
  return true;
}

bool WriteSaveRecordFile(const std::string& path, const CKruSaveData& record) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Buffered bytes may fail only when flushed, so the flush is part of the result.
  return out.write(reinterpret_cast<const char*>(&record), sizeof(record)) && out.flush();
}
