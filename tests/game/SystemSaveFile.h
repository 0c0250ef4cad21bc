// The system save on a whole-program run's memory stick, read and written as
// the save utility keeps it (the secure file under the product's main save
// folder), for tests that craft a save before a run and check it after.
#pragma once

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tests/whole_program.h"

namespace koru2::testing {

inline constexpr const char* kSystemSaveFile = "/ms/PSP/SAVEDATA/KRUA00012MAIN00/SECURE.BIN";

// The system save on `runFolder`'s memory stick; null when it cannot be
// read.
inline std::unique_ptr<CKruSaveData> ReadSystemSave(const std::string& runFolder) {
  const std::vector<uint8_t> file = readFileBytes(runFolder + kSystemSaveFile);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform::utility::DecodeSecureFile(kSaveKeyK, file.data(), file.size(), &data, &size) ||
      size != sizeof(CKruSaveData)) {
    return nullptr;
  }
  auto record = std::make_unique<CKruSaveData>();
  std::memcpy(static_cast<void*>(record.get()), data, size);
  return record;
}

inline bool WriteSystemSave(const std::string& runFolder, const CKruSaveData& record) {
  const std::vector<uint8_t> file = platform::utility::EncodeSecureFile(kSaveKeyK, &record, sizeof record);
  std::ofstream out(runFolder + kSystemSaveFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out.good();
}

}  // namespace koru2::testing
