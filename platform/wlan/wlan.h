// The wireless adapter's MAC address: one per process, made at first use as
// a locally administered unicast address, or set by a test.
#pragma once

#include "platform/psptypes.h"

// Error of a null destination.
constexpr int32_t SCE_WLAN_ERROR_INVALID_ARGUMENT = static_cast<int32_t>(0x80410D13);

// Writes the six bytes of the address. 0, or the error for a null pointer.
int sceWlanGetEtherAddr(uint8_t* address);

namespace platform::wlan {

// Every later sceWlanGetEtherAddr answers these six bytes.
void setEtherAddr(const uint8_t (&address)[6]);

}  // namespace platform::wlan
