// The memory stick: device control of "fatms0:" (insert and eject
// callbacks, the insert state) and, for tests and a debug key, pulling the
// stick out and putting it back.
//
// While the stick is out, "ms0:" paths answer SCE_ERROR_ERRNO_ENODEV; the
// descriptors opened before a pull stay dead after the stick is back (they
// answer SCE_ERROR_ERRNO_ENODEV to reads and writes; close still frees
// them), as files must be opened again on a reinserted stick.
#pragma once

#include "platform/psptypes.h"

// Device control commands of "fatms0:".
// In: the SceUID of a kernel callback, notified with 1 on insert, 2 on eject.
constexpr unsigned int PSP_MS_DEVCTL_REGISTER_CALLBACK = 0x02415821;
// In: the SceUID given to the register command.
constexpr unsigned int PSP_MS_DEVCTL_UNREGISTER_CALLBACK = 0x02415822;
// Out: an int, 1 while a stick is inserted, 2 while none is.
constexpr unsigned int PSP_MS_DEVCTL_CHECK_INSERTED = 0x02425823;
constexpr int PSP_MS_CB_INSERTED = 1;
constexpr int PSP_MS_CB_EJECTED = 2;

// 0, or SCE_KERNEL_ERROR_NODEV for another device, SCE_ERROR_ERRNO_EINVAL
// for another command or a missing or short buffer, and for the
// unregister command of an id never registered.
int sceIoDevctl(const char* dev, unsigned int cmd, void* indata, int inlen, void* outdata, int outlen);

namespace platform::io {
// Takes the stick out / puts it back; each notifies the registered
// callbacks (a pull of a stick already out, or an insert of one already in,
// does nothing).
void pullMemoryStick();
void insertMemoryStick();
bool isMemoryStickInserted();
}  // namespace platform::io
