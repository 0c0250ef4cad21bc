// libFuzzer harness of save loads: the first byte picks what the rest is.
// 0: bytes laid over a system save record (at the offset the next four
// bytes give), which is then clamped as a load clamps it and read; 1: the
// same over a predecessor record, then imported; 2: a store metadata file
// and data file as the save-data utility reads them. After a clamp every
// value lies in its range and every text ends within its field.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/save/CKr1SystemRecord.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ImportPredecessorSystemData.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tools/fuzz/saveRecordHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using fuzz::Check;
using fuzz::CheckText;
using fuzz::DefaultRecord;
using fuzz::Overlay;
using fuzz::WorkRecord;

// Raw bytes laid over a float can make it NaN or infinite. Both fail here, as does a finite value
// outside 0 to 100, while the two ends pass.
bool Percent(float value) { return std::isfinite(value) && value >= 0.0f && value <= 100.0f; }

void CheckCard(const tagProfileCard& card) {
  CheckText(card.name);
  CheckText(card.songText);
  CheckText(card.comment);
  CheckText(card.memo);
  Check(card.playTime <= kTimeCap && card.points <= 99999999);
  Check(Percent(card.overallRate) && Percent(card.roomRate) && Percent(card.moduleRate));
  Check(Percent(card.collectionRate) && Percent(card.titleRate));
  for (float rate : card.difficultyRate) Check(Percent(rate));
}

// The order matters: the bytes go in first, ClampLoaded then repairs the record, and only after
// that are values checked. An input under four bytes lays nothing over the record, so the default
// record has to pass the same checks.
void SystemRecord(const uint8_t* bytes, size_t size) {
  // WorkRecord hands out one shared object and resets it on each call, so calling it again further
  // down would wipe the overlaid bytes.
  CKruSaveData* record = &WorkRecord();
  Overlay(reinterpret_cast<uint8_t*>(record), sizeof(CKruSaveData), bytes, size);
  record->ClampLoaded();
  Check(record->GetBgmVolume() >= 0 && record->GetBgmVolume() <= 100);
  Check(record->GetSeVolume() >= 0 && record->GetSeVolume() <= 100);
  Check(record->GetPoints() <= 9999999 && record->GetTotalPoints() <= 99999999);
  Check(record->GetPlayTime() <= kTimeCap && record->GetEditTime() <= kTimeCap);
  Check(record->GetPlayCounter() <= 999);
  for (int32_t singer = 0; singer < kSingers; ++singer) {
    Check(record->GetAffection(singer) >= 0 && record->GetAffection(singer) <= 100);
    Check(record->GetRoomModule(singer) >= 0);
    const SaveEntry* entry = record->GetRoomEntry(singer);
    CheckText(entry->name);
    // -1 is accepted here besides the indexes 0 to kSingers - 1.
    Check(entry->values[1] >= -1 && entry->values[1] < kSingers);
  }
  CheckCard(record->GetOwnCard());
  for (int32_t n = 0; n < kReceivedCards; ++n) CheckCard(*record->GetReceivedCard(n));
  for (int32_t n = 0; n < kPlayLists; ++n) {
    CheckText(record->GetMusicVideoList(n)->name);
    for (const auto& text : record->GetMp3List(n)->texts) CheckText(text);
  }
  for (int32_t slot = 0; slot < kSongSlots; ++slot) CheckText(record->GetSongRecord(slot)->title);
  for (int32_t n = 0; n < 14; ++n) {
    const int32_t count = record->GetOwnedCount(UnlockKind::kLayoutTypes, n);
    Check(count >= 0 && count <= 9);
  }
  // The readers the game runs over a loaded record.
  Check(Percent(record->ClearedPercent()) && Percent(record->ModulePercent()));
  Check(Percent(record->SongPercent()) && Percent(record->RoomCollectionPercent()));
  // These calls come after the card checks and their results are not checked. They run so that a
  // crash or bad access on clamped values shows up.
  for (int32_t d = 0; d < kDifficulties; ++d) record->RefreshCardRates(d);
  for (int32_t slot = 0; slot < kSongSlots; ++slot) (void)record->TotalClears(slot);
}

// The predecessor object is kept between inputs but reset for each one, so a result depends on the
// current input alone.
void PredecessorRecord(const uint8_t* bytes, size_t size) {
  static auto* predecessor = new CKr1SystemRecord;
  *predecessor = CKr1SystemRecord();
  Overlay(predecessor->bytes, sizeof predecessor->bytes, bytes, size);
  CKruSaveData* record = &WorkRecord();
  // The import runs twice on the same record, and the checks come after the second run. The points
  // must then be exactly 10000 whatever the input held, so an import that added them again each
  // time would abort.
  ImportPredecessorSystemData(*record, *predecessor);
  ImportPredecessorSystemData(*record, *predecessor);
  Check(record->GetPoints() == 10000 && record->GetFlagByte(2) == 1);
  Check(Percent(record->GetOwnCard().moduleRate));
}

void StoreFiles(const uint8_t* bytes, size_t size) {
  // Copies of exactly the input's size, so that any read past it is caught.
  std::vector<uint8_t> copy(bytes, bytes + size);
  platform::utility::SavedataMetadata metadata;
  if (platform::utility::DecodeMetadata(copy.data(), copy.size(), metadata)) {
    CheckText(metadata.title);
    CheckText(metadata.savedataTitle);
    CheckText(metadata.detail);
    // Only the length of the re-encoded metadata is compared, not its bytes.
    Check(platform::utility::EncodeMetadata(metadata).size() == copy.size());
  }
  // The same bytes are tried with both keys, whether or not they decoded as metadata, so an input
  // need not say which file it is.
  for (const auto* key : {&kSaveKeyK, &kSaveKeyP}) {
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // On success the data must be a view into the copy that ends exactly where the copy ends. A
    // 4-byte payload, for example, has to start 4 bytes before the end.
    if (platform::utility::DecodeSecureFile(*key, copy.data(), copy.size(), &data, &dataSize))
      Check(data >= copy.data() && data + dataSize == copy.data() + copy.size());
  }
}

int WriteSeeds(const char* folder) {
  std::vector<std::string> seeds;
  // Builds the layout Overlay reads: the kind byte, four offset bytes in host order, then the
  // content. The first seed below is 1 + 4 + 8 = 13 bytes and sets bytes 112 to 119 of the record.
  const auto overlay = [](char kind, uint32_t offset, const std::string& bytes) {
    std::string seed(1, kind);
    seed.append(reinterpret_cast<const char*>(&offset), 4);
    return seed + bytes;
  };
  seeds.push_back(overlay(0, 112, std::string(8, '\xFF')));
  seeds.push_back(overlay(0, 175344 + 24, std::string(64, 'x')));
  seeds.push_back(overlay(0, 1176, std::string(36, '\x80')));
  seeds.push_back(overlay(1, 60528 + 15, std::string(8, '\xFF')));
  platform::utility::SavedataMetadata metadata;
  std::strcpy(metadata.title, "Title");
  const std::vector<uint8_t> meta = platform::utility::EncodeMetadata(metadata);
  // Store seeds carry no offset: the encoded file follows the kind byte directly. The 2 is the
  // byte's value, not the character.
  seeds.push_back(std::string(1, 2) + std::string(meta.begin(), meta.end()));
  const uint8_t payload[4] = {1, 2, 3, 4};
  const std::vector<uint8_t> secure = platform::utility::EncodeSecureFile(kSaveKeyK, payload, sizeof payload);
  seeds.push_back(std::string(1, 2) + std::string(secure.begin(), secure.end()));
  return fuzzseed::writeFiles("save_load_fuzz", folder,
                              fuzzseed::numbered(
                                  seeds, [](const std::string& seed) { return seed; }, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // With the variable set, the process writes the seeds and exits with that result before any
  // input runs.
  if (const char* folder = std::getenv("SAVE_LOAD_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The remainder gives every byte value a target: 5 leads to the store files, 255 to the system
  // record.
  switch (data[0] % 3) {
    case 0:
      SystemRecord(data + 1, size - 1);
      break;
    case 1:
      PredecessorRecord(data + 1, size - 1);
      break;
    default:
      StoreFiles(data + 1, size - 1);
      break;
  }
  return 0;
}
