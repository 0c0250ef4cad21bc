/*
 * Gives the data-cache calls empty bodies; no argument is read, so null or size 0 changes nothing.
 */
#include "platform/kernel/cache.h"

void sceKernelDcacheWritebackAll() {}

void sceKernelDcacheWritebackInvalidateAll() {}

void sceKernelDcacheWritebackRange(const void*, unsigned int) {}

void sceKernelDcacheWritebackInvalidateRange(const void*, unsigned int) {}

void sceKernelDcacheInvalidateRange(const void*, unsigned int) {}
