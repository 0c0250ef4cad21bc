/*
 * Keeps the state of the network stack and of group control in one record behind one mutex. The
 * stack, the ad-hoc service and the control service must come up in that order; after that a group
 * can be joined or a scan started. During a scan adhocctlReceive gathers beacons, and the
 * adhocctlTick that finds the time over publishes them for sceNetAdhocctlGetScanInfo. While
 * connected, the same tick sends this process's own beacons. Handlers are called with the mutex
 * released.
 */
#include "platform/net/adhocctl.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/net/adhoc_link.h"
#include "platform/utility/system_param.h"

namespace platform::net {
namespace {

constexpr int kMaxHandlers = 4;
// How often a connected group is announced, and how long a scan listens.
constexpr int64_t kBeaconMicroseconds = 100000;
constexpr int64_t kScanMicroseconds = 1000000;

struct Handler {
  sceNetAdhocctlHandler function = nullptr;
  void* argument = nullptr;
};

struct ScannedGroup {
  // Not terminated when the name takes up all 8 bytes.
  char name[8];
  uint8_t bssid[6];
  int channel;
};

// The mutex guards every other field. The three flags record which layer is up, and `state` and
// `group` have meaning only while controlUp is set.
struct Control {
  std::mutex mutex;
  bool netUp = false;
  bool adhocUp = false;
  bool controlUp = false;
  char product[9] = {};
  int state = PSP_ADHOCCTL_STATE_DISCONNECTED;
  char group[8] = {};
  // The joined group's channel, fixed when it was joined.
  int channel = 0;
  Handler handlers[kMaxHandlers];
  LinkClock::time_point nextBeacon;
  LinkClock::time_point scanEnd;
  // Filled while a scan runs; scanList keeps the last finished scan, so a reader still gets the
  // earlier list until the new one is complete.
  std::vector<ScannedGroup> heard;
  std::vector<ScannedGroup> scanList;
};

Control& control() {
  // Never deleted: a thread that still runs while static objects are destroyed finds the mutex
  // alive.
  static auto* instance = new Control;
  return *instance;
}

}  // namespace

// Joining during a scan ends the scan without publishing what was heard, because the tick then no
// longer sees the scanning state.
int adhocctlConnect(const char* groupName) {
  Control& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
  std::memset(c.group, 0, sizeof c.group);
  // A shorter name keeps the zero padding from the line above, an 8-byte name fills the field
  // without a terminator, and a null name leaves it all zero.
  if (groupName) std::memcpy(c.group, groupName, strnlen(groupName, sizeof c.group));
  c.state = PSP_ADHOCCTL_STATE_CONNECTED;
  c.channel = utility::adhocGroupChannel();
  // Due at once, so the next tick announces the group without waiting for a full interval.
  c.nextBeacon = linkNow();
  return 0;
}

bool adhocctlGroup(char (&group)[8], char (&product)[9]) {
  Control& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.state != PSP_ADHOCCTL_STATE_CONNECTED) return false;
  // The parameters are references to arrays, so sizeof gives 8 here and 9 below; with pointers it
  // would give the size of a pointer.
  std::memcpy(group, c.group, sizeof group);
  std::memcpy(product, c.product, sizeof product);
  return true;
}

void adhocctlPostError(int code) {
  // The handlers run from a copy because the mutex is not recursive: one that adds or removes a
  // handler, or asks for the state, would otherwise block itself. Such changes count from the next
  // post on.
  Handler copies[kMaxHandlers];
  {
    Control& c = control();
    std::lock_guard<std::mutex> lock(c.mutex);
    std::memcpy(copies, c.handlers, sizeof copies);
  }
  for (const Handler& h : copies) {
    if (h.function) h.function(PSP_ADHOCCTL_EVENT_ERROR, code, h.argument);
  }
}

void adhocctlReceive(const WireMessage& message) {
  if (message.kind != WireKind::kBeacon) return;
  Control& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.state != PSP_ADHOCCTL_STATE_SCANNING || std::memcmp(message.product, c.product, 9) != 0) return;
  // A sender repeats its beacon during a scan, so entries are told apart by its address and the
  // first beacon wins. Two processes in the same group give two entries.
  for (const ScannedGroup& known : c.heard) {
    if (std::memcmp(known.bssid, message.source, 6) == 0) return;
  }
  ScannedGroup group;
  std::memcpy(group.name, message.group, sizeof group.name);
  std::memcpy(group.bssid, message.source, sizeof group.bssid);
  group.channel = message.channel;
  c.heard.push_back(group);
}

void adhocctlTick(LinkClock::time_point now) {
  Control& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  // The tick that ends a scan leaves the state disconnected, so it returns below without sending a
  // beacon.
  if (c.state == PSP_ADHOCCTL_STATE_SCANNING && now >= c.scanEnd) {
    c.scanList = c.heard;
    c.state = PSP_ADHOCCTL_STATE_DISCONNECTED;
  }
  if (c.state != PSP_ADHOCCTL_STATE_CONNECTED || now < c.nextBeacon) return;
  // Counted from now and not from the missed due time, so a late tick sends one beacon instead of
  // a burst to catch up.
  c.nextBeacon = now + linkInterval(kBeaconMicroseconds);
  WireMessage beacon;
  beacon.kind = WireKind::kBeacon;
  std::memcpy(beacon.product, c.product, sizeof beacon.product);
  std::memcpy(beacon.group, c.group, sizeof beacon.group);
  beacon.channel = static_cast<uint8_t>(c.channel);
  linkOwnAddress(beacon.source);
  std::memcpy(beacon.destination, kWireBroadcast, 6);
  // The mutex is still held here, so the link calls must not come back into a function that takes
  // it.
  linkSend(beacon);
}

}  // namespace platform::net

using platform::net::control;

int sceNetInit(int, int, int, int, int) {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.netUp) return SCE_NET_ERROR_ALREADY_INITIALIZED;
  c.netUp = true;
  return 0;
}

int sceNetTerm() {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.netUp) return SCE_NET_ERROR_NOT_INITIALIZED;
  c.netUp = false;
  return 0;
}

// Unlike sceNetInit, a repeated call succeeds.
int sceNetAdhocInit() {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.netUp) return SCE_NET_ERROR_NOT_INITIALIZED;
  c.adhocUp = true;
  return 0;
}

int sceNetAdhocTerm() {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.adhocUp = false;
  return 0;
}

int sceNetAdhocctlInit(int, int, const SceNetAdhocctlAdhocId* product) {
  if (!product) return SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;
  auto& c = control();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.adhocUp) return SCE_NET_ADHOC_ERROR_NOT_INITIALIZED;
    if (c.controlUp) return SCE_NET_ADHOCCTL_ERROR_ALREADY_INITIALIZED;
  }
  // Opened with the mutex released. The control service is marked up only after this succeeds, so
  // a failed open leaves it down and the call can be repeated.
  if (!platform::net::linkOpen()) return SCE_NET_ADHOCCTL_ERROR_NO_LINK;
  std::lock_guard<std::mutex> lock(c.mutex);
  std::memcpy(c.product, product->data, sizeof c.product);
  c.state = PSP_ADHOCCTL_STATE_DISCONNECTED;
  c.heard.clear();
  c.scanList.clear();
  c.controlUp = true;
  return 0;
}

int sceNetAdhocctlTerm() {
  auto& c = control();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
    // Cleared before the link closes, so calls made meanwhile are already refused as not
    // initialized.
    c.controlUp = false;
    c.state = PSP_ADHOCCTL_STATE_DISCONNECTED;
    for (auto& h : c.handlers) h = {};
  }
  // Outside the lock: the link's thread takes it.
  platform::net::linkClose();
  return 0;
}

int sceNetAdhocctlAddHandler(sceNetAdhocctlHandler handler, void* argument) {
  if (!handler) return SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  // The lowest free place is taken, so the id of a removed handler is given out again.
  for (int id = 0; id < platform::net::kMaxHandlers; ++id) {
    if (!c.handlers[id].function) {
      c.handlers[id] = {handler, argument};
      return id;
    }
  }
  return SCE_NET_ADHOCCTL_ERROR_TOO_MANY_HANDLERS;
}

int sceNetAdhocctlDelHandler(int id) {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (id < 0 || id >= platform::net::kMaxHandlers || !c.handlers[id].function)
    return SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;
  c.handlers[id] = {};
  return 0;
}

int sceNetAdhocctlDisconnect() {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
  c.state = PSP_ADHOCCTL_STATE_DISCONNECTED;
  std::memset(c.group, 0, sizeof c.group);
  return 0;
}

int sceNetAdhocctlGetState(int* state) {
  if (!state) return SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
  *state = c.state;
  return 0;
}

int sceNetAdhocctlScan() {
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
  // A running scan is refused as well as a joined group, so a second call can neither move the end
  // of the scan nor drop what it has heard.
  if (c.state != PSP_ADHOCCTL_STATE_DISCONNECTED) return SCE_NET_ADHOCCTL_ERROR_BUSY;
  c.state = PSP_ADHOCCTL_STATE_SCANNING;
  c.heard.clear();
  c.scanEnd = platform::net::linkNow() + platform::net::linkInterval(platform::net::kScanMicroseconds);
  return 0;
}

int sceNetAdhocctlGetScanInfo(int* length, void* buffer) {
  if (!length || *length < 0) return SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;
  auto& c = control();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.controlUp) return SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED;
  const int entrySize = static_cast<int>(sizeof(SceNetAdhocctlScanInfo));
  if (!buffer) {
    *length = static_cast<int>(c.scanList.size()) * entrySize;
    return 0;
  }
  // Only whole entries count: with 28-byte entries, three groups and 60 bytes of room, 60 / 28
  // gives 2 entries and *length becomes 56. The check for a negative length at the top keeps the
  // cast from producing a huge count.
  const size_t fit = std::min(c.scanList.size(), static_cast<size_t>(*length / entrySize));
  auto* entries = static_cast<SceNetAdhocctlScanInfo*>(buffer);
  for (size_t i = 0; i < fit; ++i) {
    SceNetAdhocctlScanInfo& entry = entries[i];
    std::memset(&entry, 0, sizeof entry);
    // The links point into the caller's buffer, so they hold only while the entries stay where
    // they were written.
    entry.next = i + 1 < fit ? &entries[i + 1] : nullptr;
    entry.channel = c.scanList[i].channel;
    std::memcpy(entry.name, c.scanList[i].name, sizeof entry.name);
    std::memcpy(entry.bssid, c.scanList[i].bssid, sizeof entry.bssid);
  }
  *length = static_cast<int>(fit) * entrySize;
  return 0;
}
