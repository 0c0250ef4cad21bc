// libFuzzer harness of the hub's readers over a loaded save record. The
// first byte holds flags: with bit 0 the next 76 bytes are the selected
// extra-content song record (else a reset one). Then the bytes are laid over
// a system save record at the offset their first four give, the record is
// clamped as a load clamps it, and the hub reads it: the singer selection and
// its singer files, the free-play rows, difficulties and song panels, the
// help descriptions and labels, and the option items and labels, with every
// window text longer than its field. Every index read stays within its
// table and every text ends within its field.
// The extra-content check (CDlcCheck) polls the catalogue behind a window and
// is left out.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/ModuleWindow.h"
#include "game/app/files/ProgramTexts.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/UnlockKinds.h"
#include "game/hub/core/CMyRoomOptionItems.h"
#include "game/hub/core/CMyRoomSelection.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/selection/FreeSongChoice.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/hub/selection/HelpDescription.h"
#include "game/hub/selection/SongPanel.h"
#include "game/ui/CWindowHelp.h"
#include "game/ui/HelpItemNames.h"
#include "game/ui/HelpLabel.h"
#include "tools/fuzz/saveRecordHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using fuzz::Check;
using fuzz::CheckText;
using fuzz::DefaultRecord;
using fuzz::Overlay;
using fuzz::WorkRecord;

using namespace MyRoom;

constexpr uint8_t kExtraSongFlag = 1;

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// A second record, made once as the work record is, holding a copy of `from`.
CKruSaveData& ScratchRecord(const CKruSaveData& from) {
  static auto* record = new CKruSaveData;
  *record = from;
  return *record;
}

void CheckSingerFiles(const SingerFiles& files) {
  Check(Within(files.character, 0, kSingerCount - 1) && Within(files.variant, 0, kNoHeadMotionVariant));
  Check(files.bodyMotion == kHubMotionSetBase + files.character);
  Check(files.variant == kNoHeadMotionVariant
            ? files.headMotion == -1
            : files.headMotion == kHeadMotionBase + 3 * files.character + files.variant);
}

// The singer files of an entry worn as extra content; the body and head
// files come from the catalogue and are passed through.
void CheckExtraEntry(const SaveEntry& entry) {
  CheckText(entry.name);
  SingerFiles files{};
  const bool usable = IsExtraEntryUsable(entry);
  Check(GetExtraSingerFiles(entry, 1, 2, files) == usable);
  if (!usable) return;
  CheckSingerFiles(files);
  Check(files.body == 1 && files.head == 2);
}

void CheckBuiltInModule(int32_t module) {
  SingerFiles files{};
  const bool known = GetBuiltInSingerFiles(module, files);
  Check(!known || Within(module, 0, kBuiltInModules - 1));
  if (!known) return;
  CheckSingerFiles(files);
  Check(files.body == module + stage::kModuleBodyFileBase && files.head == module + stage::kModuleHeadFileBase);
}

// The set-up's selection steps: the first singer's files, the room module
// the singer then wears, the reset of a missing selection, the second
// singer's module and the module windows.
void Selection(const CKruSaveData& loaded) {
  const int32_t first = loaded.GetFirstSelectionId();
  const int32_t second = loaded.GetSecondSelectionId();
  CheckExtraEntry(loaded.GetFirstSelectionEntry());
  CheckExtraEntry(loaded.GetSecondSelectionEntry());
  for (int32_t singer = 0; singer < kSingers; ++singer) CheckExtraEntry(*loaded.GetRoomEntry(singer));
  CheckBuiltInModule(first);
  CheckBuiltInModule(second);
  Check(Within(GetModuleWindow(first), 0, 9) && Within(ModuleGroup(first), 0, 9));
  Check(Within(GetModuleWindow(second), 0, 9) && Within(ModuleGroup(second), 0, 9));

  // As the set-up keeps the module the first singer wears.
  CKruSaveData& save = ScratchRecord(loaded);
  SingerFiles files{};
  if (IsExtraModule(first)) {
    if (GetExtraSingerFiles(save.GetFirstSelectionEntry(), 0, 0, files)) {
      save.SetRoomModuleAt(files.character, first);
      save.SetRoomEntry(files.character, save.GetFirstSelectionEntry());
      Check(save.GetRoomModule(files.character) == first);
    }
  } else if (GetBuiltInSingerFiles(first, files)) {
    save.SetRoomModule(first);
  }
  for (int32_t singer = 0; singer < kSingers; ++singer) Check(save.GetRoomModule(singer) >= 0);

  // The missing-content path.
  ResetMissingSelection(save);
  Check(save.GetFirstSelectionId() == kDefaultFirstModule);
  Check(save.GetFirstSelectionEntry().contentId == -1 && save.GetFirstSelectionEntry().catalogueIndex == -1);
  Check(save.GetSecondSelectionId() == (second == kDefaultFirstModule ? kDefaultSecondModule : second));
  Check(GetBuiltInSingerFiles(save.GetFirstSelectionId(), files));

  for (int32_t flags = 0; flags < 4; ++flags) {
    int32_t a = first;
    int32_t b = second;
    Check(ChooseSecondModule(a, b, (flags & 1) != 0, (flags & 2) != 0) == (first == second));
    Check(a != b);
  }
}

// A panel line shows nothing or a text of one of the panel's buffers.
void CheckPanel(const SongPanel& panel, int32_t lineCount) {
  Check(Within(lineCount, 0, 1 + kPanelOverlayOffset));
  CheckText(panel.tempo);
  for (const auto& text : panel.text) CheckText(text);
  for (const auto& text : panel.overlay) CheckText(text);
  const auto* begin = reinterpret_cast<const char*>(&panel);
  const auto* end = begin + sizeof panel;
  for (const PanelLine& line : panel.lines)
    Check(line.text == nullptr || (line.text >= begin && line.text + kPanelLineBytes <= end));
}

void SongPanels(const CKruSaveData& save, const SongSelection& extra, int32_t category, int32_t song) {
  const SongPanelSource source = ReadSongPanelSource(save, extra, category, song);
  Check((source.difficulties & ~0xFu) == 0);
  static auto* panel = new SongPanel;
  int32_t lines = BuildSongPanel(*panel, source);
  CheckPanel(*panel, lines);
  LayoutSongPanel(*panel, lines, 12, 16);
  for (int32_t difficulty = -1; difficulty <= kDifficulties; ++difficulty) {
    lines = BuildDifficultyPanel(*panel, source, difficulty);
    Check(lines == 3);
    CheckPanel(*panel, lines);
    LayoutSongPanel(*panel, lines, 12, 16);
  }
}

// `saved` stands for the difficulty the game data kept, of any value.
void Difficulties(const CKruSaveData& save, int32_t category, int32_t song, int32_t saved) {
  const int32_t count = CountFreeDifficulties(save, category, song);
  Check(Within(count, 0, kDifficulties));
  const int32_t initial = InitialFreeDifficulty(count);
  Check(count == 0 ? initial == -1 : Within(initial, 0, count - 1));
  const int32_t restored = RestoreFreeDifficulty(saved, count);
  Check(count == 0 ? restored == -1 : Within(restored, 0, count - 1));
  if (count == 0) return;
  for (int32_t step : {-1, 1}) Check(Within(StepFreeDifficulty(restored, step, count), 0, count - 1));
}

// The song lists of the three categories, each row's difficulties and panel,
// and the row a list opens on.
void FreePlay(const CKruSaveData& save, const SongSelection& extra) {
  for (int32_t category = -1; category <= kFreeCategoryCount; ++category) {
    for (int32_t found : {INT_MIN, INT_MAX, extra.secondId})
      Check(Within(GetFreeRowCount(category, found), 0, kMaxExtraSongRows));
    // Every extra-content row the list can hold.
    const int32_t rows = GetFreeRowCount(category, kMaxExtraSongRows);
    const int32_t icon = GetFreeRowIcon(category);
    Check(Within(icon, 21, 23) || icon == kUnavailableRowIcon);
    Check(GetFreeSongAt(category, -1) == -1 && GetFreeSongAt(category, kMaxExtraSongRows) == -1);
    std::vector<int32_t> rowSongs;
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t song = GetFreeSongAt(category, row);
      Check(Within(song, 0, category == kFreeCategoryExtra ? kMaxExtraSongRows - 1 : kBuiltInSongs - 1));
      rowSongs.push_back(category == kFreeCategoryExtra ? ExtraSongId(song) : song);
      Check(rowSongs.back() >= 0 && save.GetSongRecord(rowSongs.back()) != nullptr);
      Difficulties(save, category, song, extra.values[6]);
      // Every extra-content row shows the selected record's panel.
      if (category != kFreeCategoryExtra || row == 0) SongPanels(save, extra, category, song);
      Check(Within(CountFreeSongSingers(category, song, extra), 1, 2));
    }
    for (bool returning : {false, true}) {
      for (int32_t returnSong : {extra.firstId, extra.values[0], -1, kLastSongId}) {
        const int32_t row = FindInitialRow(category, rowSongs, save, returning, returnSong);
        Check(row == 0 || Within(row, 0, rows - 1));
      }
    }
  }
  const int32_t extraSong = ExtraSongId(extra.firstId);
  Check(extraSong == -1 || (Within(extraSong, kExtraSongBase, kLastSongId) && save.GetSongRecord(extraSong)));
  // Out-of-table songs read as nothing offered.
  for (int32_t song : {-1, kSongSlots, INT_MIN, INT_MAX, extra.firstId})
    Difficulties(save, kFreeCategoryBuiltIn, song, extra.values[6]);
  SongPanels(save, extra, kFreeCategoryBuiltIn, extra.firstId);
}

// The label of a help row: within its 32 bytes and ending in the sign and
// the count, whatever the name.
void CheckHelpLabel(const char* name, int32_t count) {
  char label[Window::kHelpLabelBytes];
  std::memset(label, 'x', sizeof label);
  Window::FormatHelpLabel(label, name, count);
  CheckText(label);
  const std::string tail =
      std::string(Window::kHelpCountSeparator) + (count >= 0 && count < 10 ? " " : "") + std::to_string(count);
  const std::string text(label);
  Check(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
}

void Help(const CKruSaveData& save, const SongSelection& extra) {
  for (int32_t item = -1; item <= kHelpItemCount; ++item) {
    for (int32_t n = -1; n <= kHelpLines; ++n) {
      const char* line = GetHelpDescription(item, n);
      Check(line == nullptr || (Within(item, 0, kHelpItemCount - 1) && Within(n, 0, kHelpLines - 1)));
      // A line is printed whole ("%s"): read whole here, it must end inside
      // the text table, which the sanitizer watches.
      if (line != nullptr) static_cast<void>(std::strlen(line));
    }
    HelpLine lines[kHelpLines];
    LayoutHelpLines(lines, item, 16);
    const char* name = GetHelpItemName(item);
    Check(name != nullptr && strnlen(name, Window::kHelpLabelBytes) < Window::kHelpLabelBytes);
    CheckHelpLabel(name, Window::GetHelpItemCount(save, item));
  }
  // Names of any length and bytes, read from the record.
  CheckHelpLabel(save.GetFirstSelectionEntry().name, Window::GetHelpItemCount(save, 0));
  CheckHelpLabel(save.GetOwnCard().comment, Window::GetHelpItemCount(save, 5));
  CheckHelpLabel(extra.name, extra.values[1]);
}

void Options(const CKruSaveData& save) {
  const int32_t count = GetOptionItemCount(save);
  Check(count == kOptionValueItems || count == kOptionValueItems + 1);
  for (int32_t item = -1; item <= kOptionSystemData + 1; ++item) {
    const int32_t value = GetOptionValue(save, item);
    const int32_t upper = item == kOptionBgm || item == kOptionSe ? 100 : 1;
    Check(Within(value, 0, Within(item, 0, kOptionValueItems - 1) ? upper : 0));
    Check(Within(GetOptionMark(value, GetOptionDefault(item)), 2, 5));
    for (int32_t direction : {-1, 0, 1}) {
      const OptionStep step = StepOptionValue(item, value, direction);
      Check(!Within(item, 0, kOptionValueItems - 1) || direction == 0 || Within(step.value, 0, upper));
    }
    for (int32_t shown : {value, INT_MIN, INT_MAX}) {
      char label[kOptionLabelBytes];
      std::memset(label, 'x', sizeof label);
      FormatOptionLabel(label, item, shown);
      CheckText(label);
    }
  }
  Check(GetSystemDataLabel() != nullptr);
}

void HubRecord(const uint8_t* bytes, size_t size) {
  SongSelection extra;
  ResetSongSelection(extra);
  if (size > 0 && (bytes[0] & kExtraSongFlag) != 0) {
    ++bytes;
    --size;
    const size_t count = std::min(size, sizeof extra);
    std::memcpy(&extra, bytes, count);
    bytes += count;
    size -= count;
    // The catalogue's filler ends the name within its field.
    extra.name[sizeof extra.name - 1] = '\0';
  } else if (size > 0) {
    ++bytes;
    --size;
  }
  CKruSaveData& save = WorkRecord();
  Overlay(reinterpret_cast<uint8_t*>(&save), sizeof save, bytes, size);
  save.ClampLoaded();
  Selection(save);
  FreePlay(save, extra);
  Help(save, extra);
  Options(save);
}

// A seed: the bytes of `record` that differ from the default record, laid
// over at their place, after the flags and the extra-song record.
std::string Seed(const CKruSaveData& record, const SongSelection* extra) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  const auto* base = reinterpret_cast<const uint8_t*>(&DefaultRecord());
  size_t begin = 0;
  size_t end = sizeof record;
  while (begin < end && bytes[begin] == base[begin]) ++begin;
  while (end > begin && bytes[end - 1] == base[end - 1]) --end;
  std::string seed(1, extra != nullptr ? static_cast<char>(kExtraSongFlag) : '\0');
  if (extra != nullptr) seed.append(reinterpret_cast<const char*>(extra), sizeof *extra);
  const auto offset = static_cast<uint32_t>(begin);
  seed.append(reinterpret_cast<const char*>(&offset), 4);
  seed.append(reinterpret_cast<const char*>(bytes + begin), end - begin);
  return seed;
}

SaveEntry ExtraEntry(int32_t character, int32_t variant) {
  SaveEntry entry;
  entry.Reset();
  entry.contentId = 3;
  entry.catalogueIndex = 0;
  std::strcpy(entry.name, "EXTRA MODULE");
  entry.values[1] = character;
  entry.values[2] = variant;
  return entry;
}

int WriteSeeds(const char* folder) {
  std::vector<std::string> seeds;
  auto* record = new CKruSaveData;
  seeds.push_back(Seed(*record, nullptr));

  // Extra modules worn by both singers, one with a variant without head motion.
  record->SetFirstSelection(110, ExtraEntry(4, kNoHeadMotionVariant));
  record->SetSecondSelection(107, ExtraEntry(8, 0));
  seeds.push_back(Seed(*record, nullptr));
  // Both singers on the same module, volumes and switches off.
  *record = DefaultRecord();
  record->SetFirstSelection(75, ExtraEntry(-1, 0));
  record->SetSecondSelection(75, ExtraEntry(-1, 0));
  record->SetBgmVolume(0);
  record->SetSeVolume(30);
  record->SetFlagByte(2, 1);
  record->SetFlagByte(3, 0);
  seeds.push_back(Seed(*record, nullptr));

  // Songs owned with some difficulties, help stock counts.
  *record = DefaultRecord();
  for (int32_t song = 0; song < kBuiltInSongs; song += 3) {
    record->SetUnlockA(UnlockKind::kSongs, song, 1);
    for (int32_t d = 0; d <= song % kDifficulties; ++d) record->SetSongDifficulty(d, song, 1);
  }
  const UnlockKindLayout& stock = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
  auto* counts = reinterpret_cast<int8_t*>(record) + stock.counts;
  for (int32_t n = 0; n < kHelpItemCount; ++n) {
    counts[n] = static_cast<int8_t>(n * 2);
    record->SetUnlockB(UnlockKind::kSixKind, n, 1);
  }
  seeds.push_back(Seed(*record, nullptr));

  // An extra-content song with a second singer and best scores.
  SongSelection extra;
  ResetSongSelection(extra);
  extra.firstId = 5;
  extra.secondId = 12;
  std::strcpy(extra.name, "EXTRA SONG");
  const int32_t values[7] = {128, 2, 5, 7, 9, 0, 80};
  std::memcpy(extra.values, values, sizeof values);
  *record = DefaultRecord();
  record->GetSongRecord(ExtraSongId(extra.firstId))->difficulties[2].bestScore = 1234567;
  seeds.push_back(Seed(*record, &extra));
  delete record;
  return fuzzseed::writeFiles("hub_save_fuzz", folder,
                              fuzzseed::numbered(
                                  seeds, [](const std::string& seed) { return seed; }, ".bin"));
}

// Every text of the program's table longer than any field that takes it,
// double-byte characters with a one-byte one in front, so that each cut
// must fall on a character boundary.
void UseLongProgramTexts() {
  constexpr int32_t kTextBytes = 1 + 2 * 60;
  const int32_t count = hub::kHubTextCount;
  std::string table(4 + 4 * static_cast<size_t>(count), '\0');
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) table[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(0, static_cast<uint32_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    put32(4 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(table.size()));
    table += 'x';
    for (int32_t k = 1; k < kTextBytes; k += 2) table += "\x81\x9a";
    table += '\0';
  }
  File::SetProgramTexts(table.data(), static_cast<int32_t>(table.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("HUB_SAVE_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  UseLongProgramTexts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  HubRecord(data, size);
  return 0;
}
