// libFuzzer harness of an edit's extra-song record: each input is the two
// text files of extra song 0 (its tempo pairs, a zero byte, its signature
// pairs), packed with a header and music into the song's package on the
// memory stick and read by LoadExtraSongRecord. The catalogue's discovery
// runs once at start (it waits half a second for the stick at its end);
// every input then goes through the record's steps from the item's
// selection on. The read ends within a frame limit, the scan returns to
// idle, and a record read makes two well-formed change lists.
//
// With EDIT_SONG_RECORD_FUZZ_WRITE_SEEDS=<folder> the program instead
// writes seed inputs and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr const char* kHarness = "edit_song_record_fuzz";
constexpr int32_t kFrameLimit = 2000;
// The step of the record's read that selects the item found.
constexpr int32_t kSelectStep = 4;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kHarness, what);
  std::abort();
}

io_test::DeviceSandbox& Devices() {
  static io_test::DeviceSandbox devices;
  return devices;
}

CKruEditData& Edit() {
  static auto* edit = new CKruEditData();
  return *edit;
}

void putSong(const std::string& tempos, const std::string& signatures) {
  const std::vector<discgen::DlcEntry> entries{{"check", "D\n0"},         {"name", "edit song"},
                                               {"length", "32"},          {"header", discgen::dlcItemHeader({1, 1, 1})},
                                               {"music", "music"},        {"tempos", tempos},
                                               {"signatures", signatures}};
  std::string message;
  if (!discgen::writeDlcPackage(Devices().host("ms0"), kExtraSongCategory, 0, entries, message)) fail(message.c_str());
}

// Polls the read until done; aborts past the frame limit.
void readRecord(ExtraContentScan& scan, EditExtraSong& record) {
  for (int32_t frame = 0; frame < kFrameLimit; ++frame) {
    if (LoadExtraSongRecord(scan, 0, Edit(), record)) return;
    GetKruFile().Update();
  }
  fail("the record's read does not end");
}

// Start measures ascending from 0 below 600, values valid, at least one.
void checkList(const int32_t (&pairs)[10][2], bool (*valid)(int32_t), const char* what) {
  int32_t last = -1;
  for (const auto& pair : pairs) {
    if (pair[0] == -1) continue;
    if (last == -1 ? pair[0] != 0 : pair[0] <= last || pair[0] >= kEditMeasures) fail(what);
    if (!valid(pair[1])) fail(what);
    last = pair[0];
  }
  if (last == -1) fail(what);
}

int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  const auto input = [](const std::string& tempos, const std::string& signatures) {
    return tempos + std::string(1, '\0') + signatures;
  };
  seeds.push_back({"plain.txt", input("0\n120\n16\n150\n", "0\n3\n8\n2\n")});
  seeds.push_back({"crlf.txt", input("0\r\n120\r\n16\r\n150\r\n", "0\r\n3\r\n")});
  seeds.push_back({"ten.txt", input("0\n60\n1\n61\n2\n62\n3\n63\n4\n64\n5\n65\n6\n66\n7\n67\n8\n68\n9\n69\n",
                                    "0\n0\n1\n1\n2\n2\n3\n3\n4\n0\n5\n1\n6\n2\n7\n3\n8\n0\n9\n1\n")});
  seeds.push_back({"disorder.txt", input("0\n120\n8\n90\n4\n100\n-1\n0\n600\n5\n", "0\n3\n0\n2\n7\n9\n")});
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::startEngine(kHarness);
  if (const char* folder = std::getenv("EDIT_SONG_RECORD_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  discgen::KruArchiveWriter disc;
  disc.add(0, "none.bin", "x");
  files_test::putDiscArchives(Devices(), disc.bytes());
  if (GetKruFile().Init() != 1) fail("the loader did not start");
  // One whole read finds the song and keeps its entry in the scan.
  putSong("0\n120\n", "0\n3\n");
  EditExtraSong record{};
  ExtraContentScan& scan = *Edit().GetExtraScan();
  readRecord(scan, record);
  if (scan.missing != 0 || scan.foundEntry != 0) fail("the seed song was not read");
  GetKruFile().SetLoaderExtraArchive(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  putSong(bytes.substr(0, split), split == std::string::npos ? std::string() : bytes.substr(split + 1));
  ExtraContentScan& scan = *Edit().GetExtraScan();
  scan.state = kSelectStep;
  EditExtraSong record{};
  std::memset(&record, 0x5A, sizeof record);
  readRecord(scan, record);
  if (scan.state != 0) fail("the scan is not idle after the read");
  if (scan.missing == 0) {
    checkList(
        record.tempos, [](int32_t bpm) { return bpm > 0; }, "a tempo list out of order");
    checkList(
        record.signatures, [](int32_t index) { return index >= 0 && index <= 3; }, "a signature list out of order");
  }
  const EditExtraSong& song = Edit().GetChart().extraSong;
  if (std::memchr(song.name, 0, sizeof song.name) == nullptr) fail("the song's name is not ended");
  GetKruFile().SetLoaderExtraArchive(false);
  GetKruFile().UnbindExtraArchive();
  return 0;
}
