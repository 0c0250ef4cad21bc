/*
 * Copies the disc's data archive to the memory stick, stepped by the program's own calls. Start
 * keeps a pointer to the program's record and takes the preset update count. Each update then runs
 * the step function, which either waits or answers; the answering step does any copying in one go,
 * then writes the result and the retry word into the record. Settings, record pointer and
 * countdown share one instance and change under its mutex.
 */
#include "platform/utility/install.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/display/display.h"
#include "platform/io/io.h"
#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

constexpr const char* kDefaultSource = "disc0:/PSP_GAME/USRDIR/media/afs/Koru2Data.cpk";
constexpr const char* kSaveDataFolder = "ms0:/PSP/SAVEDATA/";
constexpr const char* kInstalledName = "DATA1.DNS";
constexpr SceSize kCopyChunk = 1 << 20;

struct Install {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  std::string source = kDefaultSource;
  int result = PSP_UTILITY_INSTALL_RESULT_OK;
  int updates = 1;
  int needsRetry = 0;
  SceUtilityGameDataInstallParams* params = nullptr;
  int updatesLeft = 0;
};

Install& install() {
  // Allocated once and never freed, so it stays usable while other statics are destroyed at exit.
  static auto* instance = new Install;
  return *instance;
}

// A name field of the program's record, bounded by the field.
template <size_t N>
std::string field(const char (&text)[N]) {
  // The length stops at the field's end, so a name that fills the field without a closing zero is
  // not read past it.
  return std::string(text, strnlen(text, N));
}

// Copies `source` to `target` through a file beside it renamed over it:
// the result word and the retry word.
std::pair<int, int> copyArchive(const std::string& source, const std::string& folder, const std::string& target) {
  const SceUID in = sceIoOpen(source.c_str(), PSP_O_RDONLY, 0);
  if (in < 0) return {SCE_UTILITY_INSTALL_ERROR_SOURCE, 0};
  // The folders are made from the top down with their results unchecked: one that already exists
  // is fine, and one that could not be made shows when the file inside it fails to open.
  sceIoMkdir("ms0:/PSP", 0777);
  sceIoMkdir("ms0:/PSP/SAVEDATA", 0777);
  sceIoMkdir(folder.c_str(), 0777);
  const std::string partial = target + ".new";
  const SceUID out = sceIoOpen(partial.c_str(), PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0666);
  if (out < 0) {
    sceIoClose(in);
    return {PSP_UTILITY_INSTALL_RESULT_RETRY, 1};
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  std::pair<int, int> answer{PSP_UTILITY_INSTALL_RESULT_OK, 0};
  for (;;) {
    const int got = sceIoRead(in, chunk.data(), kCopyChunk);
    if (got < 0) {
      answer = {SCE_UTILITY_INSTALL_ERROR_SOURCE, 0};
      break;
    }
    if (got == 0) break;
    // A short write counts as a failure too, as on a full stick, and asks for a retry.
    if (sceIoWrite(out, chunk.data(), static_cast<SceSize>(got)) != got) {
      answer = {PSP_UTILITY_INSTALL_RESULT_RETRY, 1};
      break;
    }
  }
  sceIoClose(in);
  const bool closed = sceIoClose(out) >= 0;
  // The output must be closed before the rename, and a failed close counts as a failed copy. Only
  // this rename touches the previous archive, after the whole source has been written.
  if (answer.first == PSP_UTILITY_INSTALL_RESULT_OK && (!closed || sceIoRename(partial.c_str(), target.c_str()) < 0))
    answer = {PSP_UTILITY_INSTALL_RESULT_RETRY, 1};
  if (answer.first != PSP_UTILITY_INSTALL_RESULT_OK) sceIoRemove(partial.c_str());
  return answer;
}

// An update: true once the utility has its answer. Mutex held.
bool step(Install& s) {
  const bool preset = !display::hasWindow();
  // With a preset of 3 updates the count goes to 2 and 1, which wait, then to 0, which answers.
  // With a window open the count is left alone.
  if (preset && --s.updatesLeft > 0) return false;
  const int result = preset ? s.result : PSP_UTILITY_INSTALL_RESULT_OK;
  std::pair<int, int> answer{result, preset ? s.needsRetry : 0};
  if (result == PSP_UTILITY_INSTALL_RESULT_OK) {
    const std::string path = installedPath(*s.params);
    // For game name "ABCD" and data name "01" the folder passed is "ms0:/PSP/SAVEDATA/ABCD01", the
    // path cut before its last slash.
    answer = copyArchive(s.source, path.substr(0, path.rfind('/')), path);
  }
  s.params->base.result = answer.first;
  s.params->needsRetry = answer.second;
  return true;
}

}  // namespace

std::string installedPath(const SceUtilityGameDataInstallParams& params) {
  return kSaveDataFolder + field(params.gameName) + field(params.dataName) + "/" + kInstalledName;
}

void setInstallSource(const std::string& path) {
  Install& s = install();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.source = path;
}

void setInstallAnswer(int result, int updates, int needsRetry) {
  Install& s = install();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.result = result;
  s.updates = std::max(updates, 1);
  s.needsRetry = needsRetry;
}

void resetInstall() {
  Install& s = install();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.source = kDefaultSource;
  s.result = PSP_UTILITY_INSTALL_RESULT_OK;
  s.updates = 1;
  s.needsRetry = 0;
  s.params = nullptr;
  s.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::install;

int sceUtilityGameDataInstallInitStart(SceUtilityGameDataInstallParams* params) {
  if (!params || params->base.size != sizeof(SceUtilityGameDataInstallParams)) return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& s = install();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The start comes before the record is kept, so a refused one leaves a running install's record
  // and countdown as they were.
  if (const int error = s.lifecycle.start()) return error;
  s.params = params;
  s.updatesLeft = s.updates;
  return 0;
}

int sceUtilityGameDataInstallGetStatus() { return install().lifecycle.status(); }

int sceUtilityGameDataInstallUpdate(int) {
  auto& s = install();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lifecycle.update([&] { return platform::utility::step(s); });
}

int sceUtilityGameDataInstallShutdownStart() { return install().lifecycle.shutdown(); }
