/*
 * Checks that the hardware address stays the same between reads until one is set, and that a null
 * buffer is refused.
 */
#include "platform/wlan/wlan.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WlanAddress, OneAddressPerProcessUntilSet) {
  uint8_t first[6] = {};
  uint8_t second[6] = {};
  ASSERT_EQ(sceWlanGetEtherAddr(first), 0);
  ASSERT_EQ(sceWlanGetEtherAddr(second), 0);
  EXPECT_EQ(0, std::memcmp(first, second, 6));
  // Locally administered, unicast.
  EXPECT_EQ(first[0] & 0x03, 0x02);

  const uint8_t fixed[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  // Comes after the reads above, which need the process's own address.
  platform::wlan::setEtherAddr(fixed);
  ASSERT_EQ(sceWlanGetEtherAddr(second), 0);
  EXPECT_EQ(0, std::memcmp(second, fixed, 6));
  EXPECT_EQ(sceWlanGetEtherAddr(nullptr), SCE_WLAN_ERROR_INVALID_ARGUMENT);
}

}  // namespace
