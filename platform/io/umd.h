// The disc drive: whether a disc is in it and whether it is ready to read.
// A disc is in the drive as devices.h says; the drive is ready once it has
// been activated with a disc in it.
#pragma once

#include "platform/psptypes.h"

// Drive state bits.
constexpr int PSP_UMD_NOT_PRESENT = 0x01;
constexpr int PSP_UMD_PRESENT = 0x02;
constexpr int PSP_UMD_CHANGED = 0x04;
constexpr int PSP_UMD_INITING = 0x08;
constexpr int PSP_UMD_INITED = 0x10;
constexpr int PSP_UMD_READY = 0x20;

// 1 with a disc in the drive, else 0.
int sceUmdCheckMedium();
// Mode 1 and the drive "disc0:" only (else SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT).
int sceUmdActivate(int mode, const char* drive);
int sceUmdDeactivate(int mode, const char* drive);
// The state bits now.
int sceUmdGetDriveStat();
// Waits until the drive state has a bit in common with `stat`; 0 (or
// SCE_KERNEL_ERROR_WAIT_CANCEL, see below).
int sceUmdWaitDriveStat(int stat);
// As sceUmdWaitDriveStat, for at most `timeout` microseconds
// (SCE_KERNEL_ERROR_WAIT_TIMEOUT after that).
int sceUmdWaitDriveStatWithTimer(int stat, SceUInt timeout);
// Ends every drive-state wait in progress with SCE_KERNEL_ERROR_WAIT_CANCEL.
int sceUmdCancelWaitDriveStat();
// The callback notified with the drive state whenever the disc goes in or
// out (one at a time: a later registration replaces an earlier one).
int sceUmdRegisterUMDCallBack(SceUID cbid);
int sceUmdUnRegisterUMDCallBack(SceUID cbid);
