// The network-configuration utility, as far as ad-hoc play uses it: it
// connects the control service (platform/net/adhocctl.h) to a group, or
// creates or joins a named one.
//
// Headless, nobody chooses: the utility answers from a preset
// (setNetconfAnswer) after the preset number of updates while visible.
// While frames go to a window it answers at the first update. A result of
// 0 connects to the group of the record's ad-hoc parameter (an empty name
// is a group of that name too); any other result leaves the control
// service as it was.
#pragma once

#include "platform/utility/utility_params.h"

// Actions.
enum : int {
  PSP_NETCONF_ACTION_CONNECTAP = 0,
  PSP_NETCONF_ACTION_CONNECT_ADHOC = 2,
  PSP_NETCONF_ACTION_CREATE_ADHOC = 4,
  PSP_NETCONF_ACTION_JOIN_ADHOC = 5,
};

// The ad-hoc parameter: the group's 8-byte name and a time-out in seconds.
struct SceUtilityNetconfAdhoc {
  unsigned char name[8];
  unsigned int timeout;
};
static_assert(sizeof(SceUtilityNetconfAdhoc) == 12, "console layout");

// The 68-byte record.
struct SceUtilityNetconfParam {
  SceUtilityParamBase base;
  int action;
  SceUtilityNetconfAdhoc* adhocparam;
  int hotspot;
  int hotspotConnected;
  int wifiSpot;
};
static_assert(sizeof(SceUtilityNetconfParam) == 68, "console layout");

// 0, or an error: the utility is running, the record is null or not 68
// bytes, or an ad-hoc action without its parameter. The record must stay
// until the utility has shut down.
int sceUtilityNetconfInitStart(SceUtilityNetconfParam* params);
int sceUtilityNetconfGetStatus();
// At status 2: steps the utility; once it answers, writes the result into
// base.result (connecting on 0) and moves to 3.
int sceUtilityNetconfUpdate(int vblanks);
int sceUtilityNetconfShutdownStart();

namespace platform::utility {
// Every later run answers `result` after `updates` (at least 1) updates.
void setNetconfAnswer(int result, int updates = 1);
// Back to the default answer (0 after 1 update) and status 0. For tests.
void resetNetconf();
}  // namespace platform::utility
