/*
 * Keeps the ad-hoc channel setting in one atomic, so threads can set and read it without a lock.
 */
#include "platform/utility/system_param.h"

#include <atomic>

namespace platform::utility {
namespace {

std::atomic<int> gAdhocChannel{0};
constexpr int kAutomaticChannel = 11;

}  // namespace

bool setAdhocChannel(int channel) {
  if (channel != 0 && channel != 1 && channel != 6 && channel != 11) return false;
  gAdhocChannel = channel;
  return true;
}

int adhocGroupChannel() {
  // Loaded once, so the test and the answer use the same value.
  const int channel = gAdhocChannel.load();
  return channel == 0 ? kAutomaticChannel : channel;
}

}  // namespace platform::utility

int sceUtilityGetSystemParamInt(int id, int* value) {
  // Programs get the setting as stored, 0 included; only adhocGroupChannel turns it into 11.
  if (!value || id != PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL) return SCE_UTILITY_ERROR_INVALID_SYSTEM_PARAM_ID;
  *value = platform::utility::gAdhocChannel.load();
  return 0;
}
