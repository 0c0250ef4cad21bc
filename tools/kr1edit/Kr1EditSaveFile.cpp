/*
 * Turns a text description into an edit record and stores it as a save folder of four files under
 * a memory stick's root. The sample path first looks for an existing folder, then parses the
 * description with the game's text tables registered, and finally encodes and writes the result.
 * Each step reports failure by returning false, which stops the steps after it.
 */
#include "tools/kr1edit/Kr1EditSaveFile.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/app/GameTextTables.h"
#include "game/app/Kr1EditRecord.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSaveImages.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/kr1edit/Kr1EditText.h"

namespace koru2::kr1edit {
namespace {

constexpr const char* kKr1GameName = "KRUA00011";
constexpr int kIconImage = 2332;
constexpr int kPictureImage = 2333;

// Copies at most size - 1 bytes and never touches the last one: with size 8, a longer text fills
// bytes 0 to 6, and byte 7 must already be zero to end it.
void CopyText(char* field, size_t size, const char* text) { std::strncpy(field, text, size - 1); }

}  // namespace

// The two names join without a separator: root "ms" and save "EDIT00" give
// "ms/PSP/SAVEDATA/KRUA00011EDIT00".
std::string Kr1EditSaveFolder(const std::string& msRoot, const std::string& saveName) {
  return msRoot + "/PSP/SAVEDATA/" + kKr1GameName + saveName;
}

bool WriteKr1EditSave(const std::string& msRoot, const std::string& saveName, const Kr1EditRecord& record,
                      std::string& message) {
  platform::utility::SavedataMetadata metadata;
  // The size of the plain record, not of the encoded bytes in the secure file.
  metadata.dataSize = sizeof record;
  CopyText(metadata.title, sizeof metadata.title, "Koru (first title)");
  CopyText(metadata.savedataTitle, sizeof metadata.savedataTitle, "Edit data");
  CopyText(metadata.detail, sizeof metadata.detail, saveName.c_str());
  const std::vector<uint8_t> meta = platform::utility::EncodeMetadata(metadata);
  const std::vector<uint8_t> secure = platform::utility::EncodeSecureFile(kSaveKeyP, record.bytes, sizeof record);
  std::string icon, picture;
  // Both images are made in memory before the first write, so a failure here leaves the stick
  // unchanged.
  for (const discgen::SaveImage& image : discgen::kSaveImages) {
    if (image.id == kIconImage && !discgen::writeSaveImageBytes(image, icon, message)) return false;
    if (image.id == kPictureImage && !discgen::writeSaveImageBytes(image, picture, message)) return false;
  }
  const std::filesystem::path folder = Kr1EditSaveFolder(msRoot, saveName);
  // The data file last: a folder without it holds no save.
  return discgen::writeHostFile(folder / platform::utility::kSavedataIconFile, icon, message) &&
         discgen::writeHostFile(folder / platform::utility::kSavedataPictureFile, picture, message) &&
         discgen::writeHostFile(folder / platform::utility::kSavedataMetadataFile,
                                std::string(meta.begin(), meta.end()), message) &&
         discgen::writeHostFile(folder / platform::utility::kSavedataSecureFile,
                                std::string(secure.begin(), secure.end()), message);
}

bool BuildSampleKr1Edit(const std::string& dataDir, Kr1EditRecord& record, std::string& message) {
  std::string text, tableG, tableU;
  if (!discgen::readHostFile(dataDir + "/" + kSampleKr1EditFile, text, message) ||
      !discgen::WriteGameTextTables(tableG, tableU, message))
    return false;
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
  const bool ok = BuildKr1EditFromText(text, record, message);
  if (!ok) message = std::string(kSampleKr1EditFile) + ": " + message;
  // The registered pointers lead into the local strings, so they are cleared before returning,
  // also after a failed build. Tables registered earlier are not restored.
  ui::SetGameTextTables(nullptr, nullptr);
  return ok;
}

bool WriteSampleKr1EditSave(const std::string& msRoot, const std::string& dataDir, std::string& message) {
  std::error_code error;
  if (std::filesystem::exists(Kr1EditSaveFolder(msRoot, kSampleKr1EditSave), error)) return true;
  // Kept on the heap because the record takes 35,828 bytes.
  auto record = std::make_unique<Kr1EditRecord>();
  return BuildSampleKr1Edit(dataDir, *record, message) &&
         WriteKr1EditSave(msRoot, kSampleKr1EditSave, *record, message);
}

}  // namespace koru2::kr1edit
