// The system save on a whole-program run's memory stick, read and written as
// the save utility keeps it (the secure file under the product's main save
// folder), for tests that craft a save before a run and check it after.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveKeys.h"
#include "platform/rtc/rtc.h"
#include "platform/utility/savedata_store.h"
#include "tests/whole_program.h"

namespace koru2::testing {

inline constexpr const char* kSystemSaveFolder = "/ms/PSP/SAVEDATA/KRUA00012MAIN00";
inline constexpr const char* kSystemSaveFile = "/ms/PSP/SAVEDATA/KRUA00012MAIN00/SECURE.BIN";

// The record a system save's secure file holds; null unless the file is
// whole and holds one record.
inline std::unique_ptr<CKruSaveData> DecodeSystemSave(const std::vector<uint8_t>& file) {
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

// The system save on `runFolder`'s memory stick; null when it cannot be
// read.
inline std::unique_ptr<CKruSaveData> ReadSystemSave(const std::string& runFolder) {
  return DecodeSystemSave(readFileBytes(runFolder + kSystemSaveFile));
}

// The record written over the system save a run left (its folder and
// PARAM file stand); whether it was written.
inline bool WriteSystemSave(const std::string& runFolder, const CKruSaveData& record) {
  return writeFileBytes(runFolder + kSystemSaveFile,
                        platform::utility::EncodeSecureFile(kSaveKeyK, &record, sizeof record));
}

// A new game's record as a headless run starts: its defaults, the room
// visit stamped on the run's clock (no absence to reward).
inline std::unique_ptr<CKruSaveData> NewGameRecord() {
  auto record = std::make_unique<CKruSaveData>();
  platform::rtc::fixStartTime(kHeadlessStartTime);
  record->SetDefaults();
  platform::rtc::useHostClock();
  return record;
}

// The record as the system save on `runFolder`'s memory stick, made from
// nothing: the folder, the secure file and its PARAM file (the save
// utility's metadata: the record's size and the titles), without which the
// title's LOAD fails. Whether both files were written.
inline bool WriteCraftedSave(const std::string& runFolder, const CKruSaveData& record) {
  std::filesystem::create_directories(runFolder + kSystemSaveFolder);
  platform::utility::SavedataMetadata metadata;
  metadata.dataSize = sizeof record;
  std::strcpy(metadata.title, "koru2");
  std::strcpy(metadata.savedataTitle, "System data");
  return WriteSystemSave(runFolder, record) &&
         writeFileBytes(runFolder + kSystemSaveFolder + "/" + platform::utility::kSavedataMetadataFile,
                        platform::utility::EncodeMetadata(metadata));
}

}  // namespace koru2::testing
