// libFuzzer harness of the kit's archive container: each input is a
// container's bytes. Its index is checked from memory and every content it
// lists is loaded by id from those bytes; then the same bytes, as a file on
// "host0:", are bound through the kit's binder and every content is loaded
// by id through a kit loader. Both reads must agree.
//
// With KRU_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// archives, packed by the disc generator's writer, into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/io/devices.h"
#include "platform/kit/cri_fs.h"
#include "platform/kit/kru_archive.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace platform::kit;

int writeSeeds(const char* folder) {
  const std::vector<std::vector<std::pair<uint16_t, std::string>>> archives = {
      {},
      {{0, "a"}},
      {{0, std::string(40, 'x')}, {1, ""}, {36, std::string(300, 's')}, {65535, "z"}},
  };
  return fuzzseed::writeFiles("kru_archive_fuzz", folder,
                              fuzzseed::numbered(
                                  archives,
                                  [](const auto& contents) {
                                    discgen::KruArchiveWriter writer;
                                    for (const auto& [id, bytes] : contents)
                                      writer.add(id, "content" + std::to_string(id) + ".bin", bytes);
                                    return writer.bytes();
                                  },
                                  ".cpk"));
}

std::string g_hostFile;
CriFsBinderHn g_binder = nullptr;
CriFsLoaderHn g_loader = nullptr;

[[noreturn]] void fail(const char* what, unsigned id) {
  std::fprintf(stderr, "kru_archive_fuzz: %s (content %u)\n", what, id);
  std::abort();
}

void startKit() {
  char pattern[] = "/dev/shm/kru-archive-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  platform::io::setDeviceRoot("host0:", pattern);
  g_hostFile = std::string(pattern) + "/a.cpk";
  static const CriFsConfig config{0, 4, 3, 0, 1, 0, 4, 7, 256};
  int32_t size = 0;
  criFs_CalculateWorkSizeForLibrary(&config, &size);
  static std::vector<uint8_t> work(size);
  if (criFs_Initialize(&config, work.data(), size) != CRIERR_OK || criFsBinder_Create(&g_binder) != CRIERR_OK ||
      criFsLoader_Create(&g_loader) != CRIERR_OK)
    std::abort();
}

// Binds the file through the kit; its index must be what `memory` parsed.
void bindAndLoad(const uint8_t* data, size_t size, const KruIndex& memory, bool sound) {
  FILE* file = std::fopen(g_hostFile.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  std::vector<uint8_t> area(kKruHeaderSize);
  int32_t needed = 0;
  criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, "host0:/a.cpk", area.data(), kKruHeaderSize, &needed);
  // A bound larger than the file is not allowed to pass the analysis.
  if (needed < 0 || static_cast<size_t>(needed) > size) fail("analysis past the bytes", 0);
  std::vector<uint8_t> work(needed > 0 ? needed : kKruHeaderSize);
  CriFsBindId bindId = 0;
  if (criFsBinder_BindCpk(g_binder, nullptr, "host0:/a.cpk", work.data(), work.size(), &bindId) != CRIERR_OK)
    std::abort();
  criFs_ExecuteMain();
  CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
  criFsBinder_GetStatus(bindId, &status);
  if ((status == CRIFSBINDER_STATUS_COMPLETE) != sound) fail("the kit and the memory index disagree", 0);
  for (uint32_t i = 0; sound && i < memory.count(); ++i) {
    const KruEntry entry = memory.entry(i);
    CriFsBinderFileInfo info{};
    if (criFsBinder_GetFileInfoById(g_binder, entry.id, &info) != CRIERR_OK || std::strcmp(info.path, entry.name))
      fail("a listed content has no file information", entry.id);
    std::vector<uint8_t> buffer(entry.size);
    if (criFsLoader_LoadById(g_loader, g_binder, entry.id, 0, entry.size, buffer.data(), entry.size) != CRIERR_OK)
      fail("a listed content does not load", entry.id);
    CriFsLoaderStatus loaded = CRIFSLOADER_STATUS_LOADING;
    while (loaded == CRIFSLOADER_STATUS_LOADING) criFsLoader_GetStatus(g_loader, &loaded);
    if (loaded != CRIFSLOADER_STATUS_COMPLETE ||
        (entry.size > 0 && std::memcmp(buffer.data(), data + entry.offset, entry.size) != 0))
      fail("the kit read other bytes", entry.id);
  }
  criFsBinder_Unbind(bindId);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KRU_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  startKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  KruIndex index;
  const bool sound = index.parse(data, size, size);
  for (uint32_t i = 0; sound && i < index.count(); ++i) {
    const KruEntry listed = index.entry(i);
    KruEntry found{};
    if (!index.find(listed.id, found) || found.offset != listed.offset || found.size != listed.size)
      fail("a listed id is not found", listed.id);
    // The content from memory: every byte must lie inside the input.
    std::vector<uint8_t> content(data + found.offset, data + found.offset + found.size);
    if (std::strlen(found.name) < 1) fail("an empty name", listed.id);
  }
  bindAndLoad(data, size, index, sound);
  return 0;
}
