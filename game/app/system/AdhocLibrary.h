// The ad-hoc control library: brings the network stack up and down, joins,
// creates or connects to a group through the network-configuration dialog,
// scans, disconnects, and turns every failure into one error dialog and a
// disconnect. Its client (the sharing mode) calls AdhocInit on entry,
// AdhocUpdate once a frame and AdhocTerm on leaving. Everything but the
// handler runs on the main thread; the entries hold the library's lock.
#pragma once

#include <cstdint>

#include "platform/net/adhocctl.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/netconf.h"

class CMutex;

// Library states.
enum : int32_t {
  kAdhocIdle = 0,
  kAdhocConfiguring = 1,
  kAdhocConnected = 2,
  kAdhocDisconnecting = 3,
  kAdhocScanning = 4,
};

// Commands, taken one a frame in the idle and connected states.
enum : int32_t {
  kAdhocCommandScan = 1,
  kAdhocCommandConnect = 2,
  kAdhocCommandDisconnect = 3,
};

// Connection types and the configuration action each starts.
enum : int32_t {
  kAdhocConnectAny = 0,    // action 2, no group name
  kAdhocConnectNamed = 1,  // action 2 with the name
  kAdhocCreateGroup = 2,   // action 4 with the name
  kAdhocJoinGroup = 3,     // action 5 with the name
};

constexpr int32_t kAdhocQueueSize = 8;
constexpr int32_t kAdhocScanBufferSize = 448;

// Codes with a meaning of their own.
constexpr int32_t kAdhocErrorNoDialog = static_cast<int32_t>(0x80110403);       // disconnect without a dialog
constexpr int32_t kAdhocErrorWlanOff = static_cast<int32_t>(0x80410B03);        // ignored while configuring
constexpr int32_t kAdhocErrorNetconfCancel = static_cast<int32_t>(0x80410B0F);  // configuration ended with result 2
// A connection type outside 0..3.
constexpr int32_t kAdhocErrorBadConnectType = SCE_NET_ADHOCCTL_ERROR_INVALID_ARG;

struct tagAdhocCommand {
  int32_t command;
  int32_t argument;
  void* pointer;
};

struct tagAdhocLibrary {
  CMutex* lock = nullptr;
  int32_t state = kAdhocIdle;
  SceNetAdhocctlAdhocId productId{};
  uint8_t ownAddress[6] = {};
  char groupName[8] = {};
  tagAdhocCommand commands[kAdhocQueueSize] = {};
  int32_t commandHead = 0;
  int32_t commandCount = 0;
  int32_t errors[kAdhocQueueSize] = {};
  int32_t errorHead = 0;
  int32_t errorCount = 0;
  int32_t handlerId = -1;
  int32_t mailboxId = -1;
  alignas(4) uint8_t scanBuffer[kAdhocScanBufferSize] = {};
  // The network-configuration dialog.
  SceUtilityNetconfParam netconf{};
  SceUtilityNetconfAdhoc netconfAdhoc{};
  bool netconfRunning = false;
  int32_t netconfStatus = 0;
  bool netconfOk = false;
  // The error dialog.
  SceUtilityMsgDialogParams errorDialog{};
  bool errorDialogRunning = false;
  int32_t errorDialogStatus = 0;
};

// The library's one state, for its own files and for tests.
tagAdhocLibrary& AdhocGetLibrary();

void AdhocInit();
void AdhocTerm();
// 0, or -1 in the frame in which an error was taken from the queue (the
// connection has failed; a disconnect is queued).
int32_t AdhocUpdate();
// Queue commands 2, 1 and 3; false when the queue is full (the command is
// refused). AdhocConnect keeps at most 8 characters of the name (null or
// empty: no name).
bool AdhocConnect(int32_t type, const char* name);
bool AdhocScan();
bool AdhocDisconnect();
bool AdhocIsConnected();
bool AdhocIsScanning();
bool AdhocIsErrorPending();
const uint8_t* AdhocGetOwnAddress();
const uint8_t* AdhocGetScanInfo();
// Queues `code` for the error dialog (AdhocReportError, under the lock).
void AdhocPostError(int32_t code);
// After the frame's drawing, without the lock (UpdateSystemDialogs).
void AdhocNetconfStep(int32_t count);
void AdhocErrorDialogStep();
// Starts the configuration dialog with `action` and the group `name` (8
// bytes, may be null): 0, or the platform's refusal.
int32_t AdhocNetconfStart(int32_t action, const char* name);
// The control service's handler (platform thread): an error event becomes a
// mailbox message from the handlers' pool.
void AdhocHandler(int event, int error, void* argument);

// Inner steps, each under the lock (AdhocLibrary.cpp, AdhocDialogs.cpp).
void AdhocReportError(int32_t code);
void AdhocStep();
// 1 started (state 1 follows), 0 failed (reported).
int32_t AdhocStartNetconf(int32_t type, const char* name);
// 0 still running, 1 connected, -1 ended without connecting.
int32_t AdhocPollNetconf();
// 1 shown, 0 refused.
int32_t AdhocShowErrorDialog(int32_t code);
void AdhocReadScanInfo();
