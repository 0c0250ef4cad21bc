// The slots of the sharing scene against a scan list: a slot is free for a
// sender when no group of its name is heard, or, with the automatic
// channel, when that group is on another channel than the meeting one; a
// slot has a sender when its group is heard at all.
#include "game/hub/cards/SharingSlots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/net/adhocctl.h"
#include "platform/utility/system_param.h"

namespace {

struct Group {
  const char* name;
  int channel;
};

// A scan list as the control library leaves it in its buffer.
class ScanList {
 public:
  explicit ScanList(std::initializer_list<Group> groups) : bytes_(kAdhocScanBufferSize, 0) {
    auto* entries = reinterpret_cast<SceNetAdhocctlScanInfo*>(bytes_.data());
    int i = 0;
    for (const Group& group : groups) {
      entries[i].channel = group.channel;
      std::memcpy(entries[i].name, group.name, std::min<size_t>(std::strlen(group.name), 8));
      if (i > 0) entries[i - 1].next = &entries[i];
      ++i;
    }
  }
  hub::SharingScanList List() const { return {bytes_.data(), static_cast<int32_t>(bytes_.size())}; }

 private:
  std::vector<uint8_t> bytes_;
};

TEST(SharingSlots, GroupNamesNumberTheSlotsPerKind) {
  char name[8];
  hub::SharingGroupName(name, 1, 0);
  EXPECT_EQ(std::string(name, 8), std::string("Edit01\0\0", 8));
  hub::SharingGroupName(name, 10, 1);
  EXPECT_EQ(std::string(name, 8), std::string("Prof10\0\0", 8));
}

TEST(SharingSlots, AFoundGroupTakesItsSlotByChannelAndSetting) {
  const ScanList list({{"Edit03", 6}, {"Edit04", 11}, {"Prof05", 1}});
  struct Case {
    int32_t slot, card, setting, free, sender;
  };
  const Case kCases[] = {
      {3, 0, 0, 1, 1},                     // automatic channel, the group on channel 6: still free
      {3, 0, 1, -1, 1},                    // a fixed channel: taken
      {4, 0, 0, -1, 1},                    // on the meeting channel: taken
      {5, 0, 0, 1, 0},                     // Prof05 is not an edit slot
      {5, 1, 0, 1, 1},                     // ... but a card slot, off the meeting channel
      {5, 1, 6, -1, 1},  {1, 0, 1, 1, 0},  // nobody there
      {0, 0, 0, -1, 0},                    // no slot 0
      {-2, 0, 0, -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " card " << c.card << " setting " << c.setting);
    EXPECT_EQ(hub::SlotIsFreeForSending(c.slot, c.card, list.List(), c.setting), c.free);
    EXPECT_EQ(hub::SlotHasSender(c.slot, c.card, list.List()), c.sender);
  }
  EXPECT_EQ(hub::SlotIsFreeForSending(1, 0, {}, 0), -1) << "no list";
  EXPECT_EQ(hub::SlotHasSender(1, 0, {}), 0);
}

TEST(SharingSlots, TheChannelSettingIsTheConsoles) {
  EXPECT_EQ(hub::SharingChannelSetting(), 0) << "automatic until set";
  for (const int channel : {6, 1, 11, 0}) {
    ASSERT_TRUE(platform::utility::setAdhocChannel(channel));
    EXPECT_EQ(hub::SharingChannelSetting(), channel);
  }
}

TEST(SharingSlots, AnySlotLooksAtAllTen) {
  const ScanList empty({});
  EXPECT_TRUE(hub::AnySlotFreeForSending(0, empty.List(), 1));
  EXPECT_FALSE(hub::AnySlotHasSender(0, empty.List()));
  const ScanList full({{"Prof01", 11},
                       {"Prof02", 11},
                       {"Prof03", 11},
                       {"Prof04", 11},
                       {"Prof05", 11},
                       {"Prof06", 11},
                       {"Prof07", 11},
                       {"Prof08", 11},
                       {"Prof09", 11},
                       {"Prof10", 11}});
  EXPECT_FALSE(hub::AnySlotFreeForSending(1, full.List(), 0));
  EXPECT_TRUE(hub::AnySlotFreeForSending(0, full.List(), 0)) << "edit slots are other groups";
  EXPECT_TRUE(hub::AnySlotHasSender(1, full.List()));
  const ScanList last({{"Edit10", 3}});
  EXPECT_TRUE(hub::AnySlotHasSender(0, last.List()));
}

}  // namespace
