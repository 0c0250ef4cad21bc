/*
 * Takes dialog objects from the game pool and returns them there; as operator new is noexcept, a
 * null block yields a null pointer and no constructor runs.
 */
#include "game/app/system/CTovPspDialog.h"

#include "game/app/GamePool.h"

CTovPspDialog::CTovPspDialog() = default;

CTovPspDialog::~CTovPspDialog() = default;

void* CTovPspDialog::operator new(size_t size) noexcept { return AllocateFromGamePool(static_cast<uint32_t>(size)); }

void CTovPspDialog::operator delete(void* block) noexcept { FreeToGamePool(block); }

CKruDialog::~CKruDialog() = default;
