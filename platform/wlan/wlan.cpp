#include "platform/wlan/wlan.h"

#include <cstring>
#include <mutex>
#include <random>

namespace {

struct Address {
  bool made = false;
  uint8_t bytes[6] = {};
};

std::mutex& addressMutex() {
  static std::mutex mutex;
  return mutex;
}

Address& address() {
  static Address held;
  return held;
}

// Random bytes, with the first byte's low bits marking a locally
// administered unicast address (never a real vendor's, never a group).
void makeAddress(Address& held) {
  std::random_device source;
  for (uint8_t& byte : held.bytes) byte = static_cast<uint8_t>(source());
  held.bytes[0] = static_cast<uint8_t>((held.bytes[0] & 0xFC) | 0x02);
  held.made = true;
}

}  // namespace

int sceWlanGetEtherAddr(uint8_t* destination) {
  if (destination == nullptr) return SCE_WLAN_ERROR_INVALID_ARGUMENT;
  std::lock_guard<std::mutex> lock(addressMutex());
  Address& held = address();
  if (!held.made) makeAddress(held);
  std::memcpy(destination, held.bytes, sizeof held.bytes);
  return 0;
}

namespace platform::wlan {

void setEtherAddr(const uint8_t (&bytes)[6]) {
  std::lock_guard<std::mutex> lock(addressMutex());
  Address& held = address();
  std::memcpy(held.bytes, bytes, sizeof held.bytes);
  held.made = true;
}

}  // namespace platform::wlan
