#include "game/app/save/SaveRecordFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

bool ReadSaveRecordFile(const std::string& path, CKruSaveData& record, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != sizeof(CKruSaveData)) {
    error = path + " holds " + std::to_string(bytes.size()) + " bytes, not the record's " +
            std::to_string(sizeof(CKruSaveData));
    return false;
  }
  std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
  return true;
}

bool WriteSaveRecordFile(const std::string& path, const CKruSaveData& record) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return out.write(reinterpret_cast<const char*>(&record), sizeof(record)) && out.flush();
}
