/*
 * Keeps a process-wide record of the modules held and of the loads that must fail; loading and
 * unloading only edit that record, under one mutex. An id is first checked against the fixed list,
 * which needs no lock because it never changes.
 */
#include "platform/utility/module.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

namespace platform::utility {
namespace {

constexpr int kKnownModules[] = {PSP_MODULE_NET_COMMON, PSP_MODULE_NET_ADHOC,     PSP_MODULE_AV_AVCODEC,
                                 PSP_MODULE_AV_SASCORE, PSP_MODULE_AV_ATRAC3PLUS, PSP_MODULE_AV_MPEGBASE,
                                 PSP_MODULE_AV_MP3,     PSP_MODULE_AV_VAUDIO};

std::mutex gModuleMutex;
std::set<int> gLoaded;
// The error each failing module's load answers.
std::map<int, int> gFailing;

bool isKnown(int module) {
  return std::find(std::begin(kKnownModules), std::end(kKnownModules), module) != std::end(kKnownModules);
}

}  // namespace

bool isModuleLoaded(int module) {
  std::lock_guard<std::mutex> lock(gModuleMutex);
  return gLoaded.count(module) != 0;
}

// Errors set with failModuleLoad stay in force; only the loaded set is emptied.
void unloadAllModules() {
  std::lock_guard<std::mutex> lock(gModuleMutex);
  gLoaded.clear();
}

void failModuleLoad(int module, int error) {
  std::lock_guard<std::mutex> lock(gModuleMutex);
  if (error == 0) {
    gFailing.erase(module);
  } else {
    gFailing[module] = error;
  }
}

}  // namespace platform::utility

namespace utility = platform::utility;

int sceUtilityLoadModule(int module) {
  if (!utility::isKnown(module)) return SCE_UTILITY_MODULE_ERROR_BAD_ID;
  std::lock_guard<std::mutex> lock(utility::gModuleMutex);
  // A set error wins over the already-loaded answer: a module loaded first and then made to fail
  // answers the set error on its next load.
  if (const auto failing = utility::gFailing.find(module); failing != utility::gFailing.end()) return failing->second;
  // The insert itself tells whether the id was new, so test and change are one step.
  return utility::gLoaded.insert(module).second ? 0 : SCE_UTILITY_MODULE_ERROR_ALREADY_LOADED;
}

int sceUtilityUnloadModule(int module) {
  if (!utility::isKnown(module)) return SCE_UTILITY_MODULE_ERROR_BAD_ID;
  std::lock_guard<std::mutex> lock(utility::gModuleMutex);
  return utility::gLoaded.erase(module) ? 0 : SCE_UTILITY_MODULE_ERROR_NOT_LOADED;
}
