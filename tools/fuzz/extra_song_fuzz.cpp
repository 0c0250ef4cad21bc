// libFuzzer harness of an extra song's package: each input is the bytes of
// the package of song 0 on the memory stick; its header is read through the
// catalogue and its text tables through the extra-content loader, as the
// play mode reads them. No read may pass the package's bytes; every count
// the loader keeps stays within its field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CDlcCatalogue.h"
#include "game/app/files/CKruFile.h"
#include "game/stage/CExtraContentLoader.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraSong.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr int kSongCategory = 1;

io_test::DeviceSandbox& Devices() {
  static io_test::DeviceSandbox devices;
  return devices;
}

// The generated song with its models, pictures, music and scripts cut to
// stubs (the harness reads the header and the text tables only, and small
// inputs keep the sanitizers' large allocations out), and the same without
// its lyric table.
int writeSeeds(const char* folder) {
  const std::string songs = std::string(KORU2_SOURCE_DIR) + "/data/extra/B000";
  std::vector<koru2::discgen::ExtraEntry> entries;
  std::string bytes, message;
  if (!koru2::discgen::readExtraPackage(songs, entries, message)) {
    std::fprintf(stderr, "extra_song_fuzz: %s\n", message.c_str());
    return 1;
  }
  for (koru2::discgen::ExtraEntry& entry : entries) {
    if (entry.name.find(".txt") == std::string::npos && entry.name != "header.bin") entry.bytes = "stub";
  }
  std::vector<std::string> packages;
  if (koru2::discgen::writeExtraPackageBytes(entries, bytes, message)) packages.push_back(bytes);
  constexpr int kLyricGroup = 10;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == "header.bin" && entries[i].bytes.size() > kLyricGroup + 1)
      entries[i].bytes[kLyricGroup + 1] = 0;
  }
  if (!entries.empty() && entries.back().group == kLyricGroup) entries.pop_back();
  if (koru2::discgen::writeExtraPackageBytes(entries, bytes, message)) packages.push_back(bytes);
  return fuzzseed::writeFiles("extra_song_fuzz", folder,
                              fuzzseed::numbered(
                                  packages, [](const std::string& package) { return package; }, ".EDAT"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::startEngine("extra_song_fuzz");
  Gap::Sg::igSgLibraryInit();
  if (const char* folder = std::getenv("EXTRA_SONG_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  discgen::KruArchiveWriter disc;
  disc.add(0, "none.bin", "x");
  files_test::putDiscArchives(Devices(), disc.bytes());
  if (File::CKruFile::GetInstance()->Init() != 1) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Devices().put(discgen::dlcPackagePath("ms0", kSongCategory, 0),
                std::string(reinterpret_cast<const char*>(data), size));
  GetDlcCatalogue().Reset();
  File::CKruFile& files = GetKruFile();
  auto loader = std::make_unique<stage::CExtraContentLoader>();
  bool done = false;
  for (int call = 0; call < 4000 && !done; ++call) {
    done = loader->LoadExtraSong(0);
    files.Pump();
  }
  if (!done) std::abort();
  const stage::ExtraSongRecord& record = loader->GetRecord();
  if (record.stageCount < 0 || record.stageCount > stage::kExtraStageRows || record.effectCount < 0 ||
      record.effectCount > stage::kExtraMaxEffects || record.namedCount < 0 ||
      record.namedCount > stage::kExtraNamedFiles || record.propCount < 0 || record.propCount > stage::kExtraPropRows)
    std::abort();
  for (const auto& line : record.lyrics) {
    if (std::memchr(line, 0, sizeof(line)) == nullptr) std::abort();
  }
  files.SetLoaderExtraArchive(false);
  files.UnbindExtraArchive();
  return 0;
}
