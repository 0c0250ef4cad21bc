// The console's system settings as programs read them, as far as they are
// read here: the ad-hoc channel. Each process holds its own settings, set
// at start-up (the command line) or by a test.
#pragma once

#include "platform/psptypes.h"

// Integer settings.
enum : int {
  // 0: automatic; otherwise the channel groups are made on (1, 6 or 11).
  PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL = 2,
};

enum : int32_t {
  SCE_UTILITY_ERROR_INVALID_SYSTEM_PARAM_ID = static_cast<int32_t>(0x80110103),
};

// 0 and the setting in *value, or the error for an id not above (or a
// null destination).
int sceUtilityGetSystemParamInt(int id, int* value);

namespace platform::utility {

// Sets the ad-hoc channel setting: 0 (automatic), 1, 6 or 11; false (and
// the setting kept) for any other value.
bool setAdhocChannel(int channel);
// The channel a group this console makes is on: the setting, or channel 11
// when it is automatic (where consoles of an automatic setting meet, so
// that a group found there is one they would share).
int adhocGroupChannel();

}  // namespace platform::utility
