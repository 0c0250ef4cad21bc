/*
 * Runs the network-connection utility without drawing anything itself. Start keeps the program's
 * record, updates count down to the answer, and the answering one writes the result into that
 * record. For ad hoc actions a 0 is only provisional: the connect call's own result replaces it.
 */
#include "platform/utility/netconf.h"

#include <algorithm>
#include <mutex>

#include "platform/display/display.h"
#include "platform/net/adhocctl.h"
#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

struct Netconf {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  int result = 0;
  int updates = 1;
  SceUtilityNetconfParam* params = nullptr;
  int updatesLeft = 0;
};

Netconf& netconf() {
  static auto* instance = new Netconf;
  return *instance;
}

bool isAdhocAction(int action) {
  return action == PSP_NETCONF_ACTION_CONNECT_ADHOC || action == PSP_NETCONF_ACTION_CREATE_ADHOC ||
         action == PSP_NETCONF_ACTION_JOIN_ADHOC;
}

// An update: true once the utility has its answer. Mutex held.
bool stepNetconf(Netconf& n) {
  // A count of 1 drops to 0 at once, so the first update answers.
  if (!display::hasWindow() && --n.updatesLeft > 0) return false;
  int result = display::hasWindow() ? 0 : n.result;
  // A preset error is reported without trying to connect.
  if (result == 0 && isAdhocAction(n.params->action)) {
    char name[8];
    // Exactly eight characters are copied, with no closing zero added.
    std::copy(n.params->adhocparam->name, n.params->adhocparam->name + 8, name);
    result = platform::net::adhocctlConnect(name);
  }
  n.params->base.result = result;
  return true;
}

}  // namespace

void setNetconfAnswer(int result, int updates) {
  Netconf& n = netconf();
  std::lock_guard<std::mutex> lock(n.mutex);
  // Read when the answer is due, so a change applies even to a run under way; the update count is
  // taken at the start.
  n.result = result;
  n.updates = std::max(updates, 1);
}

void resetNetconf() {
  Netconf& n = netconf();
  std::lock_guard<std::mutex> lock(n.mutex);
  n.result = 0;
  n.updates = 1;
  n.params = nullptr;
  n.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::netconf;

int sceUtilityNetconfInitStart(SceUtilityNetconfParam* params) {
  if (!params || params->base.size != sizeof(SceUtilityNetconfParam)) return SCE_UTILITY_ERROR_INVALID_PARAM;
  // Checked at the start because the answering update reads the name through this pointer; other
  // actions may leave it null.
  if (platform::utility::isAdhocAction(params->action) && !params->adhocparam) return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& n = netconf();
  std::lock_guard<std::mutex> lock(n.mutex);
  if (const int error = n.lifecycle.start()) return error;
  n.params = params;
  n.updatesLeft = n.updates;
  return 0;
}

int sceUtilityNetconfGetStatus() { return netconf().lifecycle.status(); }

int sceUtilityNetconfUpdate(int) {
  auto& n = netconf();
  std::lock_guard<std::mutex> lock(n.mutex);
  return n.lifecycle.update([&] { return platform::utility::stepNetconf(n); });
}

int sceUtilityNetconfShutdownStart() { return netconf().lifecycle.shutdown(); }
