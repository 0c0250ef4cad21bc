// The network stack, the ad-hoc service and its control service, standing
// in for the console's on loopback UDP: every process is one console, with
// its own MAC address (platform/wlan) and its own UDP port on 127.0.0.1
// among a small range of ports (adhoc_link.h). A group is joined through
// the network-configuration utility (platform/utility/netconf.h); while
// connected the process announces its group and its channel (the ad-hoc
// channel setting, platform/utility/system_param.h), and a scan lists the
// groups announced by the others (other processes on the same range of
// ports) with their channels.
#pragma once

#include "platform/psptypes.h"

// The product a group belongs to: type and the 9-character code.
struct SceNetAdhocctlAdhocId {
  int type;
  char data[9];
  unsigned char padding[3];
};
static_assert(sizeof(SceNetAdhocctlAdhocId) == 16, "console layout");

// One scanned group; the entries of a scan list are linked through `next`.
struct SceNetAdhocctlScanInfo {
  SceNetAdhocctlScanInfo* next;
  int channel;
  char name[8];
  unsigned char bssid[6];
  unsigned char padding[2];
  int mode;
};
static_assert(sizeof(SceNetAdhocctlScanInfo) == 28, "console layout");

// Control states.
enum : int {
  PSP_ADHOCCTL_STATE_DISCONNECTED = 0,
  PSP_ADHOCCTL_STATE_CONNECTED = 1,
  PSP_ADHOCCTL_STATE_SCANNING = 2,
};

// Control events handed to the handlers; only an error carries a code.
enum : int {
  PSP_ADHOCCTL_EVENT_ERROR = 0,
  PSP_ADHOCCTL_EVENT_CONNECT = 1,
  PSP_ADHOCCTL_EVENT_DISCONNECT = 2,
  PSP_ADHOCCTL_EVENT_SCAN = 3,
};

using sceNetAdhocctlHandler = void (*)(int event, int error, void* argument);

// Errors of the stand-in; negative as 32-bit signed values.
enum : int32_t {
  SCE_NET_ADHOCCTL_ERROR_INVALID_ARG = static_cast<int32_t>(0x80410B04),
  SCE_NET_ADHOCCTL_ERROR_ALREADY_INITIALIZED = static_cast<int32_t>(0x80410B07),
  SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED = static_cast<int32_t>(0x80410B08),
  SCE_NET_ADHOCCTL_ERROR_BUSY = static_cast<int32_t>(0x80410B10),
  SCE_NET_ADHOCCTL_ERROR_TOO_MANY_HANDLERS = static_cast<int32_t>(0x80410B12),
  // The loopback socket could not be opened (no free port in the range).
  SCE_NET_ADHOCCTL_ERROR_NO_LINK = static_cast<int32_t>(0x80410B14),
  SCE_NET_ADHOC_ERROR_NOT_INITIALIZED = static_cast<int32_t>(0x80410712),
  SCE_NET_ERROR_ALREADY_INITIALIZED = static_cast<int32_t>(0x80410001),
  SCE_NET_ERROR_NOT_INITIALIZED = static_cast<int32_t>(0x80410002),
};

// The stack and the ad-hoc service: only bookkeeping here.
int sceNetInit(int poolSize, int calloutPriority, int calloutStack, int interruptPriority, int interruptStack);
int sceNetTerm();
int sceNetAdhocInit();
int sceNetAdhocTerm();

// Opens the process's loopback link and starts its thread. The ad-hoc
// service must be up; `product` is copied.
int sceNetAdhocctlInit(int stackSize, int priority, const SceNetAdhocctlAdhocId* product);
// Leaves the group, closes the link and forgets the handlers.
int sceNetAdhocctlTerm();
// The handler's id (>= 0); handlers run on the link's thread.
int sceNetAdhocctlAddHandler(sceNetAdhocctlHandler handler, void* argument);
int sceNetAdhocctlDelHandler(int id);
// Leaves the group (or ends a scan) at once: the state is 0 afterwards.
int sceNetAdhocctlDisconnect();
int sceNetAdhocctlGetState(int* state);
// State 2 until the scan time has passed; then the groups heard meanwhile
// are the scan list and the state is 0. Refused while connected.
int sceNetAdhocctlScan();
// With a null `buffer`: the list's size in bytes into *length. Otherwise
// the entries that fit into *length bytes, linked, and *length = the bytes
// written.
int sceNetAdhocctlGetScanInfo(int* length, void* buffer);

namespace platform::net {

// Joins (or creates) the named group of the product: what the
// network-configuration utility does once the user has finished. The name
// is read up to 8 bytes. 0, or SCE_NET_ADHOCCTL_ERROR_NOT_INITIALIZED.
int adhocctlConnect(const char* groupName);
// The group joined, 8 bytes zero-padded, and the product; false when not
// connected. Any thread.
bool adhocctlGroup(char (&group)[8], char (&product)[9]);
// Hands `code` to every handler as an error event (the link's own
// failures; tests use it as the control service's failure).
void adhocctlPostError(int code);

}  // namespace platform::net
