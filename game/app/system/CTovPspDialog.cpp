#include "game/app/system/CTovPspDialog.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"

CTovPspDialog::CTovPspDialog() = default;

CTovPspDialog::~CTovPspDialog() = default;

void* CTovPspDialog::operator new(size_t size) noexcept {
  Gap::Core::igMemoryPool* pool = Gap::Core::igGetMemoryPoolByName("User0");
  return pool ? Gap::Core::igMallocFromPool(static_cast<unsigned int>(size), pool) : nullptr;
}

void CTovPspDialog::operator delete(void* block) noexcept { Gap::Core::igFree(block); }

CKruDialog::~CKruDialog() = default;
