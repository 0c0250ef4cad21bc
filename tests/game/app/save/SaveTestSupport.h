// The save record's tests run on a fixed clock and MAC address and read the
// record as the bytes it is stored as.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "game/app/save/CKruSaveData.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "platform/wlan/wlan.h"

namespace save_test {

// 2026-12-15 00:00:00 local.
inline constexpr uint64_t kStartSeconds = 1797292800;
inline constexpr uint8_t kMac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(0);
    platform::rtc::fixStartTime(kStartSeconds);
    platform::wlan::setEtherAddr(kMac);
    save = std::make_unique<CKruSaveData>();
  }
  void TearDown() override {
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
  }

  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(save.get()); }
  template <typename T>
  T Read(int32_t offset) const {
    T value;
    std::memcpy(&value, Bytes() + offset, sizeof value);
    return value;
  }

  std::unique_ptr<CKruSaveData> save;
};

}  // namespace save_test
