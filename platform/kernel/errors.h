// Error codes of the kernel stand-in; negative as 32-bit signed values.
#pragma once

#include <cstdint>

enum : int32_t {
  SCE_KERNEL_ERROR_OK = 0,
  SCE_KERNEL_ERROR_ERROR = static_cast<int32_t>(0x80020001),
  SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT = static_cast<int32_t>(0x800200D2),
  SCE_KERNEL_ERROR_NO_MEMORY = static_cast<int32_t>(0x80020190),
  SCE_KERNEL_ERROR_ILLEGAL_PRIORITY = static_cast<int32_t>(0x80020193),
  SCE_KERNEL_ERROR_ILLEGAL_THID = static_cast<int32_t>(0x80020197),
  SCE_KERNEL_ERROR_UNKNOWN_THID = static_cast<int32_t>(0x80020198),
  SCE_KERNEL_ERROR_UNKNOWN_SEMID = static_cast<int32_t>(0x80020199),
  SCE_KERNEL_ERROR_UNKNOWN_CBID = static_cast<int32_t>(0x8002019A),
  SCE_KERNEL_ERROR_DORMANT = static_cast<int32_t>(0x800201A2),
  SCE_KERNEL_ERROR_NOT_DORMANT = static_cast<int32_t>(0x800201A4),
  SCE_KERNEL_ERROR_CAN_NOT_WAIT = static_cast<int32_t>(0x800201A7),
  SCE_KERNEL_ERROR_WAIT_TIMEOUT = static_cast<int32_t>(0x800201A8),
  SCE_KERNEL_ERROR_WAIT_CANCEL = static_cast<int32_t>(0x800201A9),
  SCE_KERNEL_ERROR_THREAD_TERMINATED = static_cast<int32_t>(0x800201AC),
  SCE_KERNEL_ERROR_SEMA_ZERO = static_cast<int32_t>(0x800201AD),
  SCE_KERNEL_ERROR_SEMA_OVF = static_cast<int32_t>(0x800201AE),
  SCE_KERNEL_ERROR_WAIT_DELETE = static_cast<int32_t>(0x800201B5),
  SCE_KERNEL_ERROR_ILLEGAL_COUNT = static_cast<int32_t>(0x800201BD),
  SCE_KERNEL_ERROR_POWER_VMEM_IN_USE = static_cast<int32_t>(0x802b0200),
};
