// Message boxes of the console kernel: a queue of caller-owned messages,
// each starting with the kernel's link header. The kernel never copies or
// frees a message; the receiver takes over the pointer.
#pragma once

#include "platform/psptypes.h"

// The header every message starts with; the kernel links messages through it.
struct SceKernelMsgPacket {
  SceKernelMsgPacket* next;
  unsigned char msgPriority;
  unsigned char dummy[3];
};
static_assert(sizeof(SceKernelMsgPacket) == 8, "console layout");

struct SceKernelMbxOptParam {
  SceSize size;
};

// Errors of message boxes; negative as 32-bit signed values.
constexpr int32_t SCE_KERNEL_ERROR_UNKNOWN_MBXID = static_cast<int32_t>(0x8002019C);
constexpr int32_t SCE_KERNEL_ERROR_MBOX_NOMSG = static_cast<int32_t>(0x800201B2);

// The new box's id (> 0), or a negative error. Messages are kept in the
// order sent.
SceUID sceKernelCreateMbx(const char* name, SceUInt attr, SceKernelMbxOptParam* option);
// Waiters wake with SCE_KERNEL_ERROR_WAIT_DELETE; messages still queued are
// forgotten (their owner must have polled them out first).
int sceKernelDeleteMbx(SceUID mbxid);
// Queues the message (not null); any thread may send.
int sceKernelSendMbx(SceUID mbxid, void* message);
// Waits for a message and hands it over. `timeout` as in sceKernelWaitSema.
int sceKernelReceiveMbx(SceUID mbxid, void** message, SceUInt* timeout);
int sceKernelReceiveMbxCB(SceUID mbxid, void** message, SceUInt* timeout);
// Hands over the oldest message, or SCE_KERNEL_ERROR_MBOX_NOMSG at once.
int sceKernelPollMbx(SceUID mbxid, void** message);
