// Interrupts of the console, on the host.
//
// Masking interrupts takes one process-wide recursive lock, the interrupt
// lock. Whatever stands for an interrupt here (vertical-blank sub-interrupt
// handlers, the graphics engine's finish and signal callbacks) runs holding
// it, so a masked section never overlaps an interrupt, and an interrupt runs
// on whichever host thread raises it. Rules that keep this free of
// deadlocks: the interrupt lock is taken before any host lock (code holding
// a host lock never masks interrupts), and neither a handler nor a masked
// section blocks.
#pragma once

#include "platform/psptypes.h"

// Masks interrupts for the calling thread, waiting while another thread has
// them masked or an interrupt runs. Answers the masking depth before the call
// (0: interrupts were on), to be handed back to sceKernelCpuResumeIntr.
int sceKernelCpuSuspendIntr();
// Restores the masking depth that the matching sceKernelCpuSuspendIntr
// answered; interrupts run again once the depth is 0. Ignored unless the
// calling thread has interrupts masked deeper than `flags`.
void sceKernelCpuResumeIntr(int flags);

// The vertical-blank interrupt, the only one with sub-interrupts here.
constexpr int PSP_VBLANK_INT = 30;
// Sub-interrupt numbers are 0 .. PSP_SUB_INTR_COUNT - 1.
constexpr int PSP_SUB_INTR_COUNT = 16;

// A sub-interrupt handler: called with its sub-interrupt number and the
// argument given at registration, interrupts masked. The result is ignored.
using SceKernelSubIntrHandler = int (*)(int subIntr, void* arg);

// Installs a handler, disabled: 0, SCE_KERNEL_ERROR_ILLEGAL_INTRCODE for
// another interrupt, SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT for a number outside
// the range or no handler, SCE_KERNEL_ERROR_FOUND_HANDLER when one is there.
int sceKernelRegisterSubIntrHandler(int intno, int no, SceKernelSubIntrHandler handler, void* arg);
// Removes the handler; once this returns it does not run again.
// SCE_KERNEL_ERROR_NOTFOUND_HANDLER when none is installed.
int sceKernelReleaseSubIntrHandler(int intno, int no);
// Lets the installed handler run from the next interrupt on (enable) or not
// (disable). SCE_KERNEL_ERROR_NOTFOUND_HANDLER when none is installed.
int sceKernelEnableSubIntr(int intno, int no);
int sceKernelDisableSubIntr(int intno, int no);

namespace platform::kernel {

// Interrupts masked for a scope, for the host layer's own interrupt code.
class InterruptsMasked {
 public:
  InterruptsMasked() : _flags(sceKernelCpuSuspendIntr()) {}
  ~InterruptsMasked() { sceKernelCpuResumeIntr(_flags); }
  InterruptsMasked(const InterruptsMasked&) = delete;
  InterruptsMasked& operator=(const InterruptsMasked&) = delete;

 private:
  int _flags;
};

// True while the calling thread has interrupts masked (or runs an interrupt).
bool interruptsMaskedByCaller();

// Raises interrupt `intno` on the calling thread: runs its enabled
// sub-interrupt handlers in number order with interrupts masked. Answers how
// many ran.
int raiseInterrupt(int intno);

}  // namespace platform::kernel
