// libFuzzer harness of extra-content packages. The first byte of an input
// picks a category (modulo 12); the rest is a package, written as item 0
// of that category and of category 5 ("F") on the memory stick, where the
// game's loader binds it as archive 3. Stages, each polled to its end
// within a frame limit:
//   discovery of the category (up to the end of item 0: the rest of a
//   discovery tests missing files and waits for the stick),
//   the item header of item 0, and every file id it gives,
//   an item-list load of item 0 of category 5, which reads its text table.
// Names and texts must end within their fields, counts stay within their
// bounds and every file id names an entry after the header.
//
// With DLC_PACKAGE_FUZZ_WRITE_SEEDS=<folder> the program instead writes
// seed inputs, packed by the generator's package writer, and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CDlcList.h"
#include "platform/io/devices.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraContent.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr const char* kHarness = "dlc_package_fuzz";
constexpr int32_t kListCategory = 5;
constexpr int32_t kFrameLimit = 2000;

std::string g_msRoot;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kHarness, what);
  std::abort();
}

void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

std::string seedInput(int category, const std::vector<discgen::DlcEntry>& entries) {
  std::string bytes, message;
  if (!discgen::makeDlcPackage(entries, bytes, message)) fail(message.c_str());
  return std::string(1, static_cast<char>(category)) + bytes;
}

std::vector<discgen::DlcEntry> item(int category, const std::vector<std::string>& rest) {
  std::vector<discgen::DlcEntry> entries{{"check.txt", std::string(1, 'A' + category) + "\n0"}, {"name.txt", "item"}};
  for (const std::string& bytes : rest) entries.push_back({"e" + std::to_string(entries.size()), bytes});
  return entries;
}

int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  discgen::ExtraTrack track{0, "Track", "132", "tone 440 0.2"};
  std::vector<discgen::DlcEntry> entries;
  std::string message;
  if (!discgen::makeExtraTrackEntries(track, entries, message)) fail(message.c_str());
  seeds.push_back({"track.bin", seedInput(3, entries)});
  // Category F: value 2 and 3, a header of three groups, music, a text table, a file.
  seeds.push_back({"texts.bin", seedInput(5, item(5, {"7", "2.5", discgen::dlcItemHeader({1, 1, 1}), "music",
                                                      "2\r\nfirst text\r\nsecond text\r\n", "file"}))});
  seeds.push_back({"song.bin", seedInput(1, item(1, {"1", "2", "3", "4", "5", "6", "7",
                                                     discgen::dlcItemHeader({3, 2, 1, 4}), "a", "b", "c"}))});
  seeds.push_back({"module.bin", seedInput(2, item(2, {"12", "3", "4", discgen::dlcItemHeader({1, 1}), "b", "h"}))});
  seeds.push_back({"headerless.bin", seedInput(0, item(0, {}))});
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

// Devices under a fresh folder, the disc archives a tiny container each,
// and the game's loader over them.
void startLoader() {
  char pattern[] = "/dev/shm/dlc-package-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  const std::string base = pattern;
  for (const char* device : {"disc0", "ms0", "host0"}) std::filesystem::create_directories(base + "/" + device);
  platform::io::setDeviceRootsUnder(base.c_str());
  platform::io::resetFileSystem();
  discgen::KruArchiveWriter disc;
  disc.add(0, "empty.bin", "x");
  for (const char* path : File::CKruFile::kDiscArchivePaths) {
    const std::string relative = std::string(path).substr(std::string(path).find(":/") + 2);
    const std::filesystem::path host = base + "/disc0/" + relative;
    std::filesystem::create_directories(host.parent_path());
    if (!disc.write(host.string())) std::abort();
  }
  g_msRoot = base + "/ms0";
  if (GetKruFile().Init() != 1) fail("the loader did not start");
}

void putPackage(int32_t category, const uint8_t* data, size_t size) {
  const std::string path = discgen::dlcPackagePath(g_msRoot, category, 0);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!fuzzseed::writeFile(path, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
}

// Polls `step` until it answers true; aborts past the frame limit.
template <typename Step>
void poll(Step step, const char* what) {
  for (int32_t frame = 0; frame < kFrameLimit; ++frame) {
    if (step()) return;
    GetKruFile().Update();
  }
  fail(what);
}

void Discover(int32_t category) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  catalogue.SetCategory(category);
  poll([&] { return ScanDlc() || catalogue.scanNumber > 0; }, "the discovery of item 0 does not end");
  check(catalogue.GetCount() <= 1, "more items found than packages");
  check(catalogue.GetCount() == 0 || catalogue.GetItemNumber(0) == 0, "another number found");
  for (const DlcItemRecord& record : catalogue.items)
    check(strnlen(record.name, sizeof record.name) < sizeof record.name, "an item name without its end");
}

void ReadHeader(int32_t category) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  catalogue.Reset();
  if (!catalogue.SelectItem(category, 0)) fail("the package is not found");
  poll([&] { return catalogue.LoadItemHeader(); }, "the header read does not end");
  if (!catalogue.IsHeaderLoaded()) return;
  check(catalogue.GetGroupCount() <= CDlcCatalogue::kMaxGroups, "too many groups");
  const int32_t first = File::CKruFile::MakeExtraFileId(CDlcCatalogue::GetFirstFileEntry(category));
  for (int32_t group = -1; group <= CDlcCatalogue::kMaxGroups; ++group) {
    for (int32_t file = -1; file <= 128; ++file) {
      const int32_t id = catalogue.GetFileIndex(group, file);
      check(id == -1 || (id >= first && id < first + 20 * 127), "a file id outside the item's files");
    }
  }
}

void LoadListItem(int32_t) {
  CDlcList list;
  int32_t result = 0;
  poll([&] { return (result = list.LoadCategoryItem(kListCategory, 0)) != CDlcList::kBusy; },
       "the item load does not end");
  check(result == CDlcList::kLoaded || result == CDlcList::kFailed, "an item load result of another kind");
  if (const DlcLoadedItem5* loaded = list.GetLoadedItem5()) {
    check(loaded->textCount >= 0 && loaded->textCount <= 2, "a text count outside 0 to 2");
    for (const char* text : loaded->texts)
      check(strnlen(text, DlcLoadedItem5::kTextSize) < DlcLoadedItem5::kTextSize, "a text without its end");
  }
  check(!GetKruFile().IsAltArchive(), "the loader stays on the extra archive");
}

// The stages an input runs through, in order.
using Stage = void (*)(int32_t category);
constexpr Stage kStages[] = {&Discover, &ReadHeader, &LoadListItem};

// What an input leaves behind goes, so that the pools hold what they held.
void Clear() {
  GetDlcCatalogue().Reset();
  GetKruFile().UnbindExtraArchive();
  if (GetKruFile().GetSize() >= 0) GetKruFile().FreeBuffer();
  GetKruFile().SetLoaderExtraArchive(false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::writeSeedsWhenAsked("DLC_PACKAGE_FUZZ_WRITE_SEEDS", writeSeeds);
  Gap::Core::fuzzharness::startEngine(kHarness);
  startLoader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int32_t category = data[0] % CDlcCatalogue::kCategoryCount;
  // Exactly the input's bytes, so that a read past them is caught.
  putPackage(category, data + 1, size - 1);
  putPackage(kListCategory, data + 1, size - 1);
  Gap::Core::fuzzharness::runInput(kHarness, [&] {
    for (Stage stage : kStages) stage(category);
    Clear();
  });
  return 0;
}
