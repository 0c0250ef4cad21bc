// libFuzzer harness of the room's readers of a loaded save record. The first
// byte chooses how the theme load's disc answers (see ThemeDisc) and, with
// bit 5, that the load keeps the furniture's placement; the second byte
// which play-list entry an edit takes; then come patches, each a four-byte
// offset, a two-byte length and that many bytes, laid over a system save
// record (an offset wraps within the record, a patch ends at its end). The
// record is clamped as a load clamps it, and read:
// - the item slots of every singer (and of singers outside 0-8) into the
//   room's item records, their placements, and their return to the stock;
// - every singer's saved theme, chosen and loaded by the theme's step
//   machine over a disc of the first byte's making;
// - the three music-video and three MP3 play lists, each read, written back
//   and read again (equal), written again (the same bytes), then edited and
//   written and read once more;
// - the catalogue's lists, states, decisions and purchases.
// Every index read stays within its table and every text ends within its
// field.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/CatalogueItems.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/scenes/CatalogueLists.h"
#include "game/room/activities/CVRPlayList.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/CVRRoomTheme.h"
#include "game/room/support/CVRRoomThemeHost.h"
#include "game/ui/CShuffleBag.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tools/fuzz/saveRecordHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using fuzz::CheckText;
using fuzz::DefaultRecord;
using fuzz::WorkRecord;

using namespace LumisongRoom;

// As fuzz::Check, saying which check broke (the harness checks many).
void Check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "room_save_fuzz: the check at line %d failed\n", line);
  std::abort();
}

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// A second record, made once as the work record is, holding a copy of `from`.
CKruSaveData& ScratchRecord(const CKruSaveData& from) {
  static auto* record = new CKruSaveData;
  *record = from;
  return *record;
}

// ---- Layout slots ----

void CheckRecord(const tagDerivedItemInfo& record, const SavedItem& item, int32_t slot) {
  if (item.id == -1) {
    Check(record.IsEmpty() && record.placement == -1 && record.columns == 0 && record.rows == 0);
    return;
  }
  Check(IsItemKind(item.kind) && IsItemIdInTable(item.kind, item.id));
  Check(record.itemId == item.id && Within(record.fireVariant, 0, 2));
  Check(Within(record.kindWord, 4, 7));
  if (slot >= kPlacedItemSlots) {
    Check(record.placement == -1 && record.columns == 0 && record.rows == 0);
    return;
  }
  const PlacementSurface* surface = GetPlacementSurface(record.placement);
  Check(surface != nullptr && record.placement == item.surface);
  Check(Within(record.columns, 1, 3) && Within(record.rows, 1, 3));
  const ItemFootprint footprint = GetSizeKindFootprint(item.sizeKind);
  Check(record.columns == footprint.columns && record.rows == footprint.rows);
  Check(record.x == static_cast<int8_t>(item.x) && record.y == static_cast<int8_t>(item.y));
}

// More than any kind's built-in and extra item ids.
constexpr int32_t kMostItemIds = 512;

void Layout(CKruSaveData& save) {
  // The records hold models: made once.
  struct Records {
    tagDerivedItemInfo all[kItemRecordCount];
  };
  static auto* records = new Records;
  auto& all = records->all;
  for (int32_t singer = -1; singer <= kSingers; ++singer) {
    LoadItemRecords(save, singer, all);
    for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
      const SaveRoomSlot* saved = save.GetRoomSlot(singer, slot);
      Check((saved != nullptr) == Within(singer, 0, kSingers - 1));
      const SavedItem item = saved != nullptr ? ReadSavedItem(*saved, slot) : SavedItem{1, -1, 0, 0, 0, 0};
      CheckRecord(all[slot], item, slot);
      PlacementVec position{};
      PlacementVec rotation{};
      const bool placed = GetItemRecordPlacement(all[slot], kHeightEditing, position, rotation);
      Check(placed == (!all[slot].IsEmpty() && slot < kPlacedItemSlots));
      if (placed) Check(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    }
  }

  // Every usable item back to the stock: the slots cleared, each built-in
  // item one more owned (at most nine), no other count changed.
  for (int32_t singer = 0; singer < kSingers; ++singer) {
    CKruSaveData& scratch = ScratchRecord(save);
    int32_t returned[kItemKindLast + 1][kMostItemIds] = {};
    for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
      const SavedItem item = ReadSavedItem(*save.GetRoomSlot(singer, slot), slot);
      if (item.id != -1) ++returned[item.kind][item.id];
    }
    ReturnSavedItemsToStock(scratch, singer);
    for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
      const SaveRoomSlot& cleared = *scratch.GetRoomSlot(singer, slot);
      Check(cleared.first == 1 && cleared.second == -1);
    }
    for (int32_t kind = kItemKindFirst; kind <= kItemKindLast; ++kind) {
      UnlockKind unlock{};
      Check(GetItemUnlockKind(kind, unlock));
      for (int32_t id = 0; id < GetBuiltInItemCount(kind) + kExtraItemNumbers; ++id) {
        const int32_t before = save.GetOwnedCount(unlock, id);
        const int32_t after = scratch.GetOwnedCount(unlock, id);
        // Extra items keep no count.
        if (returned[kind][id] == 0 || id >= GetBuiltInItemCount(kind))
          Check(after == before);
        else if (Within(before, 0, 9))
          Check(after == std::min(before + returned[kind][id], 9));
        else
          Check(Within(after, 0, 9));
      }
    }
  }
}

// ---- Themes ----

// The disc and the room of a theme load: whether the asked theme's stage
// (bit 0) or a furniture (bit 1) fails, whether the singer's own theme
// fails too (bit 2), how the extra record answers (bits 3-4: ready, 2, 3,
// ready after one busy poll).
class ThemeDisc : public IVRThemeHost {
 public:
  ThemeDisc(CKruSaveData& save, int32_t singer, uint8_t bits) : save_(save), singer_(singer), bits_(bits) {}
  int32_t GetSinger() override { return singer_; }
  bool GetNotice2() override { return notice2; }
  void SetNotice2() override { notice2 = true; }
  void SaveTheme(int32_t singer, int32_t theme) override {
    Check(singer == singer_ && theme == singer_);
    save_.SetRoomWord(singer, theme);
  }
  int32_t PrepareExtraTheme(int32_t record, int32_t files[kFurnitureCount + 1]) override {
    Check(record >= 0);
    const int32_t answer = (bits_ >> 3) & 3;
    if (answer == 1 || answer == 2) return answer + 1;
    if (answer == 3 && !busyPolled_) {
      busyPolled_ = true;
      return 0;
    }
    for (int32_t i = 0; i <= kFurnitureCount; ++i) files[i] = kExtraFiles + i;
    return 1;
  }
  void RouteToExtra(bool extra) override { routedExtra = extra; }
  int64_t GetNow() override { return 0; }

  // Whether a file of the load fails.
  bool Fails(int32_t fileId, bool stage) const {
    const bool own = fileId >= GetThemeStageFile(singer_) && fileId < GetThemeStageFile(singer_ + 1);
    if (own && (bits_ & 4) == 0) return false;
    return (bits_ & (stage ? 1 : 2)) != 0;
  }

  static constexpr int32_t kExtraFiles = 9000;
  bool notice2 = false;
  bool routedExtra = false;

 private:
  CKruSaveData& save_;
  int32_t singer_;
  uint8_t bits_;
  bool busyPolled_ = false;
};

class DiscTheme : public CVRRoomTheme {
 public:
  ThemeDisc* disc = nullptr;

 private:
  int32_t PollStage(int32_t fileId) override { return Poll(fileId, true); }
  int32_t PollFurniture(int32_t, int32_t fileId) override { return Poll(fileId, false); }
  int32_t Poll(int32_t fileId, bool stage) {
    const bool extra = Within(fileId, ThemeDisc::kExtraFiles, ThemeDisc::kExtraFiles + kFurnitureCount);
    Check(extra || Within(fileId, kFirstThemeFile, GetThemeStageFile(kBuiltInThemeCount) - 1));
    return disc->Fails(fileId, stage) ? 0 : 1;
  }
};

void Themes(const CKruSaveData& loaded, uint8_t discBits) {
  static auto* theme = new DiscTheme;
  for (int32_t singer = 0; singer < kSingers; ++singer) {
    const int32_t saved = loaded.GetRoomWord(singer);
    for (int32_t extras : {-1, 0, 1, 255, INT_MAX}) {
      const int32_t chosen = ChooseSavedTheme(saved, extras, singer);
      Check(chosen == saved || chosen == singer);
      Check(IsLoadableTheme(chosen, extras));
    }
    CKruSaveData& save = ScratchRecord(loaded);
    GetGameData().GetSaveData() = save;
    GetGameData().SetRoomCharacter(singer);
    const int32_t asked = GetRoomThemeToLoad(singer);
    Check(asked == ChooseSavedTheme(saved, -1, singer));

    ThemeDisc disc(save, singer, discBits);
    theme->disc = &disc;
    int32_t frames = 0;
    while (theme->LoadRoomTheme(disc, asked, (discBits & 0x20) != 0) != kThemeLoaded) Check(++frames < 100);
    const int32_t current = theme->GetCurrentTheme();
    Check(current == asked || current == singer || current == kNoTheme);
    Check(!disc.routedExtra);
    // A fall-back says so and corrects the save; a room left without
    // theme says so.
    if (current != asked) Check(disc.notice2);
    if (current == singer && asked != singer) Check(save.GetRoomWord(singer) == singer);
    if (current == kNoTheme) Check(theme->GetStep() == 0);
    theme->ReleaseTheme();
  }
}

// ---- Play lists ----

// Both kinds through one set of checks.
struct ListKind {
  int32_t (CVRPlayList::*read)(CKruSaveData&, int32_t);
  int32_t (CVRPlayList::*write)(CKruSaveData&, int32_t) const;
  int32_t gameSongs;
  int32_t textBytes;  // of a saved entry's text
  const void* (*record)(CKruSaveData&, int32_t);
  size_t recordBytes;
};

const ListKind kListKinds[] = {
    {&CVRPlayList::ReadMusicVideoList, &CVRPlayList::WriteMusicVideoList, 47, 37,
     [](CKruSaveData& save, int32_t slot) -> const void* { return save.GetMusicVideoList(slot); },
     sizeof(SaveMusicVideoList)},
    {&CVRPlayList::ReadMp3List, &CVRPlayList::WriteMp3List, 56, 769,
     [](CKruSaveData& save, int32_t slot) -> const void* { return save.GetMp3List(slot); }, sizeof(SaveMp3List)},
};

class Lcg : public ui::IRandomSource {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t Next() override { return state_ = state_ * 1664525u + 1013904223u; }

 private:
  uint32_t state_;
};

void CheckList(const CVRPlayList& list, const ListKind& kind) {
  const int32_t count = list.GetCount();
  Check(Within(count, 0, kPlayListCapacity));
  CheckText(*reinterpret_cast<const char(*)[kPlayListNameBytes]>(list.GetName()));
  for (int32_t i = -1; i <= kPlayListCapacity; ++i) {
    const char* text = list.GetEntryText(i);
    Check(strnlen(text, kPlayListTextBytes) < static_cast<size_t>(kPlayListTextBytes));
    if (i < 0 || i >= count) {
      Check(!list.IsEntryUsed(i) && !list.IsEntryFile(i));
      continue;
    }
    Check(list.IsEntryUsed(i));
    Check(strlen(text) < static_cast<size_t>(kind.textBytes));
    const int32_t id = list.GetEntryId(i);
    if (list.IsEntryFile(i))
      Check(id == -1 && text[0] != 0);
    else
      Check(Within(id, 0, kind.gameSongs + 254));
  }
}

bool SameList(const CVRPlayList& a, const CVRPlayList& b) {
  if (a.GetCount() != b.GetCount() || std::strcmp(a.GetName(), b.GetName()) != 0) return false;
  for (int32_t i = 0; i < kPlayListCapacity; ++i) {
    if (a.GetEntryId(i) != b.GetEntryId(i) || a.IsEntryFile(i) != b.IsEntryFile(i) ||
        std::strcmp(a.GetEntryText(i), b.GetEntryText(i)) != 0)
      return false;
  }
  return true;
}

// `list` written into `slot` of a scratch record, read back (equal) and
// written again (the same bytes).
void RoundTrip(const CVRPlayList& list, const ListKind& kind, int32_t slot) {
  static auto* again = new CVRPlayList;
  static auto* bytes = new std::vector<uint8_t>;
  CKruSaveData& scratch = ScratchRecord(DefaultRecord());
  Check((list.*kind.write)(scratch, slot) == 1);
  const auto* written = static_cast<const uint8_t*>(kind.record(scratch, slot));
  bytes->assign(written, written + kind.recordBytes);
  again->Clear();
  Check((again->*kind.read)(scratch, slot) == (list.GetName()[0] != 0 ? 1 : 0));
  if (list.GetName()[0] == 0) return;
  Check(SameList(list, *again));
  Check((again->*kind.write)(scratch, slot) == 1);
  Check(std::memcmp(bytes->data(), written, kind.recordBytes) == 0);
}

void PlayLists(CKruSaveData& save, uint8_t editByte) {
  static auto* list = new CVRPlayList;
  for (const ListKind& kind : kListKinds) {
    for (int32_t slot = -1; slot <= kPlayLists; ++slot) {
      list->Clear();
      const void* record = kind.record(save, slot);
      const int32_t read = (list->*kind.read)(save, slot);
      Check((record != nullptr) == Within(slot, 0, kPlayLists - 1));
      Check(read == (record != nullptr && static_cast<const char*>(record)[0] != 0 ? 1 : 0));
      Check(read == 1 || list->GetCount() == 0);
      CheckList(*list, kind);
      Check((list->*kind.write)(ScratchRecord(DefaultRecord()), slot) == (record != nullptr ? 1 : 0));
      if (read == 0) continue;
      RoundTrip(*list, kind, slot);

      // The edits a theater makes, each written and read back.
      const int32_t count = list->GetCount();
      Check(list->Remove(count) == 0 && list->Remove(-1) == 0 && list->GetCount() == count);
      if (count == 0) continue;
      const int32_t index = editByte % count;
      list->Swap(0, count - 1);
      RoundTrip(*list, kind, slot);
      Lcg rng(editByte);
      list->ShuffleKeepingFirst(index, rng);
      RoundTrip(*list, kind, slot);
      Check(list->Remove(index) == 1 && list->GetCount() == count - 1);
      CheckList(*list, kind);
      RoundTrip(*list, kind, slot);
      list->Shuffle(rng);
      CheckList(*list, kind);
      RoundTrip(*list, kind, slot);
    }
  }
}

// ---- Catalogue ----

void CheckGood(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t owned = app::GetCatalogueOwnedCount(save, category, candidate);
  Check(Within(owned, 0, app::IsCatalogueStocked(category) ? app::kCatalogueStockLimit : 1));
  Check(Within(app::GetCataloguePrice(category, candidate), 0, INT_MAX));
}

void Catalogue(const CKruSaveData& loaded) {
  static auto* lists = new hub::CatalogueLists;
  hub::BuildCatalogueLists(loaded, *lists);
  const app::CatalogueSnapshot& snapshot = app::GetCatalogueSnapshot();
  for (int32_t category = 0; category < app::kCatalogueCategories; ++category) {
    const int32_t count = lists->counts[category];
    const int32_t candidates = app::GetCatalogueCandidateCount(category);
    Check(Within(candidates, 0, app::kCatalogueSlots) && Within(count, 0, candidates));
    for (int32_t row = 0; row < app::kCatalogueSlots; ++row) {
      const int32_t id = lists->ids[category][row];
      const int32_t state = lists->states[category][row];
      if (row >= count) {
        Check(id == -1 && state == hub::kCatalogueUnknown);
        continue;
      }
      Check(Within(id, 0, candidates - 1) && (row == 0 || id > lists->ids[category][row - 1]));
      Check(app::IsCatalogueListed(loaded, category, id) && app::GetCataloguePrice(category, id) > 0);
      Check(state == hub::GetCatalogueState(loaded, category, id));
    }
    for (int32_t candidate = -1; candidate <= candidates; ++candidate) {
      CheckGood(loaded, category, candidate);
      if (!Within(candidate, 0, candidates - 1)) continue;
      Check(snapshot.owned[category][candidate] == (app::IsCatalogueOwned(loaded, category, candidate) ? 1 : 0));
      Check(snapshot.offered[category][candidate] == (app::IsCatalogueOffered(loaded, category, candidate) ? 1 : 0));
    }
  }

  // Every listed row decided, and bought when the decision allows: the
  // points drop by the price exactly and one more is owned.
  CGameData& data = GetGameData();
  data.GetSaveData() = loaded;
  CKruSaveData& save = data.GetSaveData();
  for (int32_t category = -1; category <= app::kCatalogueCategories; ++category) {
    const bool inTable = Within(category, 0, app::kCatalogueCategories - 1);
    const int32_t rows = inTable ? lists->counts[category] : 1;
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t candidate = inTable ? lists->ids[category][row] : 0;
      const bool offered = app::IsCatalogueOffered(save, category, candidate);
      const hub::CatalogueDecision decision = hub::DecideCatalogueRow(save, category, candidate);
      Check(decision.decidable == offered);
      Check(!app::IsCatalogueNew(save, category, candidate) || !offered);
      const uint32_t points = save.GetPoints();
      const int32_t price = app::GetCataloguePrice(category, candidate);
      const int32_t owned = app::GetCatalogueOwnedCount(save, category, candidate);
      const bool bought = hub::PurchaseCatalogueGood(data, category, candidate);
      Check(bought == (decision.decidable && decision.mode == hub::kCatalogueConfirm));
      if (bought) {
        Check(save.GetPoints() == points - static_cast<uint32_t>(price));
        Check(app::GetCatalogueOwnedCount(save, category, candidate) == owned + 1);
      } else {
        Check(save.GetPoints() == points && app::GetCatalogueOwnedCount(save, category, candidate) == owned);
      }
      CheckGood(save, category, candidate);
    }
  }
}

// ---- Input ----

void Patch(CKruSaveData& save, const uint8_t* bytes, size_t size) {
  auto* target = reinterpret_cast<uint8_t*>(&save);
  while (size >= 6) {
    uint32_t offset = 0;
    uint16_t length = 0;
    std::memcpy(&offset, bytes, 4);
    std::memcpy(&length, bytes + 4, 2);
    bytes += 6;
    size -= 6;
    offset %= static_cast<uint32_t>(sizeof save);
    const size_t count = std::min({size_t{length}, size, sizeof save - offset});
    std::memcpy(target + offset, bytes, count);
    bytes += std::min(size_t{length}, size);
    size -= std::min(size_t{length}, size);
  }
}

void RoomRecord(const uint8_t* bytes, size_t size) {
  const uint8_t discBits = size > 0 ? bytes[0] : 0;
  const uint8_t editByte = size > 1 ? bytes[1] : 0;
  const size_t skip = std::min<size_t>(size, 2);
  CKruSaveData& save = WorkRecord();
  Patch(save, bytes + skip, size - skip);
  save.ClampLoaded();
  Layout(save);
  Themes(save, discBits);
  PlayLists(save, editByte);
  Catalogue(save);
}

// A seed: the two lead bytes, then a patch for each run of bytes of
// `record` that differ from the default record (runs closer than 16 bytes
// joined).
std::string Seed(const CKruSaveData& record, uint8_t discBits, uint8_t editByte) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  const auto* base = reinterpret_cast<const uint8_t*>(&DefaultRecord());
  std::string seed{static_cast<char>(discBits), static_cast<char>(editByte)};
  size_t at = 0;
  while (at < sizeof record) {
    if (bytes[at] == base[at]) {
      ++at;
      continue;
    }
    size_t end = at + 1;
    for (size_t same = 0; end < sizeof record && same < 16 && end - at < 0xFFFF; ++end)
      same = bytes[end] == base[end] ? same + 1 : 0;
    const auto offset = static_cast<uint32_t>(at);
    const auto length = static_cast<uint16_t>(end - at);
    seed.append(reinterpret_cast<const char*>(&offset), 4);
    seed.append(reinterpret_cast<const char*>(&length), 2);
    seed.append(reinterpret_cast<const char*>(bytes + at), length);
    at = end;
  }
  return seed;
}

void SetSlot(CKruSaveData& save, int32_t singer, int32_t slot, int32_t kind, int32_t id,
             std::initializer_list<uint8_t> place) {
  SaveRoomSlot& saved = *save.GetRoomSlot(singer, slot);
  saved.first = kind;
  saved.second = id;
  std::copy(place.begin(), place.end(), saved.bytes);
}

int WriteSeeds(const char* folder) {
  std::vector<std::string> seeds;
  auto* record = new CKruSaveData;
  seeds.push_back(Seed(*record, 0, 0));

  // Placed and shown items, built-in and extra, some unusable; themes of
  // every kind: own, common, extra, unknown.
  SetSlot(*record, 0, 0, 1, 3, {0, 0, 4, 3});
  SetSlot(*record, 0, 1, 3, 18, {2, 1, 1, 2});
  SetSlot(*record, 0, 2, 2, 2, {1, 0, 3, 0});
  SetSlot(*record, 0, 9, 2, 7, {9, 9, 200, 99});
  SetSlot(*record, 4, 7, 1, 14 + 254, {0, 0, 7, 6});
  SetSlot(*record, 4, 3, 3, 40, {5, 2, 0, 1});
  SetSlot(*record, 8, 0, 4, 1, {0, 0, 0, 0});
  SetSlot(*record, 8, 1, 2, 7, {0, 0, 8, 0});
  const int32_t themes[kSingers] = {0, 12, 16, 17, 1000, -5, 6, 15, 20};
  for (int32_t singer = 0; singer < kSingers; ++singer) record->SetRoomWord(singer, themes[singer]);
  record->AddOwnedCount(UnlockKind::kRoomItems, 3, 8);
  for (uint8_t bits : {0x00, 0x01, 0x06, 0x0A, 0x13, 0x3F}) seeds.push_back(Seed(*record, bits, 0));

  // Play lists of both kinds: full, short, a name without entries, entries
  // past an id that names no song.
  *record = DefaultRecord();
  for (int32_t slot = 0; slot < kPlayLists; ++slot) {
    SaveMusicVideoList& videos = *record->GetMusicVideoList(slot);
    SaveMp3List& music = *record->GetMp3List(slot);
    std::snprintf(videos.name, sizeof videos.name, "VIDEOS %d", slot);
    std::snprintf(music.name, sizeof music.name, "MUSIC %d", slot);
    const int32_t entries = slot == 0 ? kPlayListEntries : slot == 1 ? 5 : 0;
    for (int32_t i = 0; i < entries; ++i) {
      videos.ids[i] = i % 3 == 0 ? 47 + i : i % 47;
      std::snprintf(videos.texts[i], sizeof videos.texts[i], "EXTRA VIDEO %d", i);
      if (i % 4 == 0) {
        std::snprintf(music.texts[i], sizeof music.texts[i], "ms0:/MUSIC/track%02d.mp3", i);
      } else {
        music.ids[i] = i % 4 == 1 ? i % 56 : 56 + i;
        if (i % 4 == 2) std::snprintf(music.texts[i], sizeof music.texts[i], "EXTRA SONG %d", i);
      }
    }
  }
  record->GetMusicVideoList(1)->ids[3] = 47 + 255;
  record->GetMp3List(1)->ids[2] = -7;
  seeds.push_back(Seed(*record, 0, 3));
  seeds.push_back(Seed(*record, 0, 69));

  // The catalogue: every singer, goods offered (with new marks) and known,
  // stocks near the limit, points around the prices.
  *record = DefaultRecord();
  for (int32_t singer = 0; singer < kSingers; ++singer) record->SetUnlockA(UnlockKind::kSingers, singer, 1);
  for (int32_t category = 0; category < app::kCatalogueCategories; ++category) {
    for (int32_t candidate = 0; candidate < app::GetCatalogueCandidateCount(category); candidate += 2) {
      const int32_t id = app::GetCatalogueSaveId(category, candidate);
      const UnlockKind kind = category < 1   ? UnlockKind::kLayoutTypes
                              : category < 2 ? UnlockKind::kRoomItems
                              : category < 3 ? UnlockKind::kSecondRoomItems
                              : category < 4 ? UnlockKind::kSixKind
                              : category < 5 ? UnlockKind::kNineKind
                              : category < 6 ? UnlockKind::kLayoutCategories
                                             : UnlockKind::kModules;
      record->SetUnlockB(kind, id, 1);
      record->SetUnlockC(kind, id, candidate % 4 == 0 ? 1 : 0);
      if (category < 4) record->AddOwnedCount(kind, id, candidate % 10);
    }
  }
  for (uint32_t points : {0u, 500u, 20000u, 9999999u}) {
    record->SetPoints(points);
    seeds.push_back(Seed(*record, 0, 0));
  }
  delete record;
  return fuzzseed::writeFiles("room_save_fuzz", folder,
                              fuzzseed::numbered(
                                  seeds, [](const std::string& seed) { return seed; }, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("ROOM_SAVE_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  // Purchases stamp the save record: a fixed clock keeps inputs repeatable.
  platform::kernel::setManualClock(1000);
  platform::rtc::fixStartTime(1700000000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoomRecord(data, size);
  return 0;
}
