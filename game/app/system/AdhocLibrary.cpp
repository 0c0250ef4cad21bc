/*
 * Drives the ad-hoc control service as a state machine fed by two ring buffers, one of commands
 * and one of error codes. The public requests only queue a command. AdhocUpdate moves the
 * handler's mailbox messages into the error queue, then either takes one error, which also queues
 * a disconnect, or lets AdhocStep advance the state. AdhocHandler runs on the platform's thread
 * and shares just the mailbox and its atomic id with the rest. Calls that hold the lock enter
 * others that take it again, so the mutex must be re-enterable by its owner.
 */
#include "game/app/system/AdhocLibrary.h"

#include <atomic>
#include <cstring>

#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/CScopeLock.h"
#include "game/app/system/SharingLink.h"
#include "platform/kernel/mbx.h"
#include "platform/wlan/wlan.h"

namespace {

constexpr char kTitleId[9] = {'K', 'R', 'U', 'A', '0', '0', '0', '1', '2'};

// What the handler posts: the kernel's header, then the error code.
struct tagAdhocMessage {
  // Has to stay the first member: the kernel links queued messages through it and hands back its
  // address, which DrainMailbox casts to the whole message.
  SceKernelMsgPacket header;
  int32_t code;
};

// The handler runs on the platform's thread: it reads the mailbox id
// through this, never the library's field.
std::atomic<int32_t> gHandlerMailbox{-1};

// The free slot lies commandCount places after the head, wrapping round: with head 6 and 3
// commands held it is (6 + 3) % 8 = 1. A full queue is left untouched.
bool PushCommand(tagAdhocLibrary& lib, int32_t command, int32_t argument, void* pointer) {
  if (lib.commandCount >= kAdhocQueueSize) return false;
  lib.commands[(lib.commandHead + lib.commandCount) % kAdhocQueueSize] = {command, argument, pointer};
  ++lib.commandCount;
  return true;
}

// The caller must have checked that commandCount is above zero; an empty queue would yield a stale
// slot and a negative count.
tagAdhocCommand PopCommand(tagAdhocLibrary& lib) {
  const tagAdhocCommand command = lib.commands[lib.commandHead];
  lib.commandHead = (lib.commandHead + 1) % kAdhocQueueSize;
  --lib.commandCount;
  return command;
}

int32_t PopError(tagAdhocLibrary& lib) {
  const int32_t code = lib.errors[lib.errorHead];
  lib.errorHead = (lib.errorHead + 1) % kAdhocQueueSize;
  --lib.errorCount;
  return code;
}

// Polls out every message of the mailbox: each code is handed to `take`,
// then the message freed.
template <typename Take>
void DrainMailbox(int32_t mailbox, Take&& take) {
  // Polling does not wait, so the loop ends at the first call that finds the mailbox empty. The
  // message belongs to the receiver from then on.
  void* message = nullptr;
  while (sceKernelPollMbx(mailbox, &message) == 0) {
    take(static_cast<tagAdhocMessage*>(message)->code);
    AdhocHandlerFree(message);
  }
}

// A control-state read for the disconnecting and scanning states; false
// (reported) when it fails.
bool ReadControlState(int32_t& state) {
  int value = 0;
  const int result = sceNetAdhocctlGetState(&value);
  if (result < 0) {
    AdhocReportError(result);
    return false;
  }
  state = value;
  return true;
}

// Asks the control service to leave the group: disconnecting from then on,
// or the failure reported.
void StartDisconnect(tagAdhocLibrary& lib) {
  const int result = sceNetAdhocctlDisconnect();
  if (result < 0)
    AdhocReportError(result);
  else
    lib.state = kAdhocDisconnecting;
}

}  // namespace

tagAdhocLibrary& AdhocGetLibrary() {
  static tagAdhocLibrary library;
  return library;
}

void AdhocInit() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  lib.lock = CMutex::Create("LIB_ADHOC");
  CScopeLock scope(lib.lock);
  std::memset(&lib.productId, 0, sizeof lib.productId);
  lib.productId.type = 0;
  std::memcpy(lib.productId.data, kTitleId, sizeof kTitleId);
  std::memset(lib.ownAddress, 0, sizeof lib.ownAddress);
  std::memset(lib.groupName, 0, sizeof lib.groupName);
  lib.state = kAdhocIdle;
  lib.commandHead = lib.commandCount = 0;
  lib.errorHead = lib.errorCount = 0;
  sceNetInit(0x20000, 20, 0, 20, 0);
  sceNetAdhocInit();
  sceNetAdhocctlInit(7168, 28, &lib.productId);
  lib.mailboxId = sceKernelCreateMbx("LIB_ADHOC_MBX", 0, nullptr);
  gHandlerMailbox = lib.mailboxId;
  // Registered last, after the mailbox id is published, so that the first event already finds a
  // mailbox to go to.
  lib.handlerId = sceNetAdhocctlAddHandler(&AdhocHandler, nullptr);
}

void AdhocTerm() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  if (!lib.lock) return;
  // Locked by hand and not by a CScopeLock, which would still refer to the mutex after it is
  // destroyed at the end of this function.
  lib.lock->Lock();
  lib.commandHead = lib.commandCount = 0;
  lib.errorHead = lib.errorCount = 0;
  if (lib.handlerId >= 0) {
    sceNetAdhocctlDelHandler(lib.handlerId);
    lib.handlerId = -1;
  }
  // The control service stops before the mailbox goes, so that no handler
  // still running sends to it afterwards.
  sceNetAdhocctlTerm();
  sceNetAdhocTerm();
  sceNetTerm();
  if (lib.mailboxId >= 0) {
    // Withdrawn before the drain: a send to -1 fails, and the handler then frees its own message
    // instead of leaving it in a mailbox about to be deleted.
    gHandlerMailbox = -1;
    DrainMailbox(lib.mailboxId, [](int32_t) {});
    sceKernelDeleteMbx(lib.mailboxId);
    lib.mailboxId = -1;
  }
  CMutex::Destroy(lib.lock);
}

// Works without the library's lock, which AdhocTerm holds while it stops the service. A successful
// send passes the message to the mailbox; when the pool is at its bound the event is dropped.
void AdhocHandler(int event, int error, void*) {
  if (event != PSP_ADHOCCTL_EVENT_ERROR) return;
  auto* message = static_cast<tagAdhocMessage*>(AdhocHandlerAlloc(sizeof(tagAdhocMessage)));
  if (!message) return;
  message->code = error;
  if (sceKernelSendMbx(gHandlerMailbox.load(), message) != 0) AdhocHandlerFree(message);
}

int32_t AdhocUpdate() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  if (lib.mailboxId >= 0) {
    DrainMailbox(lib.mailboxId, [&](int32_t code) {
      // Codes that arrive while the error dialog is up are discarded, since the failure being
      // shown already leads to a disconnect.
      if (!lib.errorDialogRunning) AdhocPostError(code);
    });
  }
  if (lib.errorCount == 0) {
    AdhocStep();
    return 0;
  }
  // An error waits here, and the state machine with it, until both dialogs are gone.
  if (lib.errorDialogRunning || lib.netconfRunning) return 0;
  const int32_t code = PopError(lib);
  // A non-negative code or kAdhocErrorNoDialog shows nothing but still queues the disconnect
  // below. The state machine runs again from the next update, even with the dialog up, so the
  // group is left while the user reads.
  if (code < 0 && code != kAdhocErrorNoDialog) AdhocShowErrorDialog(code);
  PushCommand(lib, kAdhocCommandDisconnect, 0, nullptr);
  return -1;
}

void AdhocReportError(int32_t code) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  int32_t& errorPending = SharingErrorPending();
  // While the shared flag is up further codes are dropped, so a chain of failures from one cause
  // gives one dialog.
  if (errorPending) return;
  if (lib.netconfRunning && code == kAdhocErrorWlanOff) return;
  // A full queue refuses the code; the flag then stays clear so that a
  // later error can still be shown.
  if (lib.errorCount >= kAdhocQueueSize) return;
  lib.errors[(lib.errorHead + lib.errorCount) % kAdhocQueueSize] = code;
  ++lib.errorCount;
  errorPending = 1;
}

void AdhocPostError(int32_t code) {
  CScopeLock scope(AdhocGetLibrary().lock);
  AdhocReportError(code);
}

bool AdhocConnect(int32_t type, const char* name) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  std::memset(lib.groupName, 0, sizeof lib.groupName);
  const bool named = name && name[0] != '\0';
  if (named) std::memcpy(lib.groupName, name, strnlen(name, sizeof lib.groupName));
  // The command points at the library's copy of the name, so the caller's string need not outlive
  // this call.
  return PushCommand(lib, kAdhocCommandConnect, type, named ? lib.groupName : nullptr);
}

bool AdhocScan() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  return PushCommand(lib, kAdhocCommandScan, 0, nullptr);
}

bool AdhocDisconnect() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  return PushCommand(lib, kAdhocCommandDisconnect, 0, nullptr);
}

bool AdhocIsConnected() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  return lib.state == kAdhocConnected;
}

bool AdhocIsScanning() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  // Only the head of the queue is looked at: a scan behind another command answers false until its
  // turn comes.
  return (lib.commandCount > 0 && lib.commands[lib.commandHead].command == kAdhocCommandScan) ||
         lib.state == kAdhocScanning;
}

bool AdhocIsErrorPending() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  return lib.errorCount > 0 || lib.errorDialogRunning;
}

// Points into the library, not to a copy. The bytes are zero after AdhocInit until
// AdhocPollNetconf first reports a connection.
const uint8_t* AdhocGetOwnAddress() { return AdhocGetLibrary().ownAddress; }

const uint8_t* AdhocGetScanInfo() { return AdhocGetLibrary().scanBuffer; }

// Takes at most one command a call, and only when idle or connected; in the other three states the
// queue waits. After a failed configuration, for example, the state first falls back to idle, and
// the next call takes the queued disconnect.
void AdhocStep() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  switch (lib.state) {
    case kAdhocIdle: {
      if (lib.commandCount == 0) break;
      const tagAdhocCommand command = PopCommand(lib);
      if (command.command == kAdhocCommandScan) {
        const int result = sceNetAdhocctlScan();
        if (result < 0)
          AdhocReportError(result);
        else
          lib.state = kAdhocScanning;
      } else if (command.command == kAdhocCommandConnect) {
        if (AdhocStartNetconf(command.argument, static_cast<const char*>(command.pointer))) {
          lib.state = kAdhocConfiguring;
        }
      } else if (command.command == kAdhocCommandDisconnect) {
        StartDisconnect(lib);
      }
      break;
    }
    case kAdhocConfiguring: {
      const int32_t polled = AdhocPollNetconf();
      if (polled < 0) lib.state = kAdhocIdle;
      if (polled > 0) lib.state = kAdhocConnected;
      break;
    }
    case kAdhocConnected: {
      if (lib.commandCount == 0) break;
      // Whatever is taken here leaves the queue: a scan or connect is dropped without effect while
      // connected.
      if (PopCommand(lib).command == kAdhocCommandDisconnect) StartDisconnect(lib);
      break;
    }
    case kAdhocDisconnecting: {
      int32_t control = 0;
      // A failed read is reported and leaves the state as it is, so the next step asks again.
      if (ReadControlState(control) && control == PSP_ADHOCCTL_STATE_DISCONNECTED) lib.state = kAdhocIdle;
      break;
    }
    case kAdhocScanning: {
      int32_t control = 0;
      // A failed read ends the scan just as a finished one does, so that the library cannot stay
      // in the scanning state.
      if (ReadControlState(control) && control == PSP_ADHOCCTL_STATE_SCANNING) break;
      AdhocReadScanInfo();
      lib.state = kAdhocIdle;
      break;
    }
    default:
      break;
  }
}

void AdhocReadScanInfo() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  std::memset(lib.scanBuffer, 0, sizeof lib.scanBuffer);
  int size = 0;
  // The first call, with no buffer, only asks for the size needed. Any early return leaves the
  // buffer zeroed by the line above, so results of an earlier scan never remain.
  if (sceNetAdhocctlGetScanInfo(&size, nullptr) < 0 || size <= 0) return;
  // The size is also the capacity given to the second call: a need of 600 bytes is cut to 448, the
  // room in scanBuffer.
  if (size > kAdhocScanBufferSize) size = kAdhocScanBufferSize;
  sceNetAdhocctlGetScanInfo(&size, lib.scanBuffer);
}
