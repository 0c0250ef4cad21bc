/*
 * Keeps a copy of the installed link and tests its pointers for null before use; the flags they
 * point to must outlive the link.
 */
#include "game/app/system/SharingLink.h"

namespace {

int32_t gOwnErrorPending = 0;
tagSharingLink gLink;

}  // namespace

void SetSharingLink(const tagSharingLink& link) { gLink = link; }

int32_t& SharingErrorPending() { return gLink.errorPending != nullptr ? *gLink.errorPending : gOwnErrorPending; }

int32_t SharingCloseNotice() {
  if (gLink.closeNotice != nullptr) gLink.closeNotice();
  return 1;
}

void SharingSendCompleted() {
  if (gLink.attachCard != nullptr && *gLink.attachCard == 1 && gLink.onSendComplete != nullptr) gLink.onSendComplete();
}
