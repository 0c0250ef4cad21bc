// The peer record two consoles exchange: clearing keeps the card area, the
// own record carries the own card and its name, the edit names come from
// the chart area only with lengths 0 to 40, and a partner's texts are read
// within their fields however they end.
#include "game/hub/cards/SharingPeerRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using hub::tagSharingPeerRecord;

std::vector<uint8_t> Chart(int32_t firstLength, int32_t secondLength) {
  std::vector<uint8_t> chart(kEditChartBytes, 0xEE);
  std::memset(chart.data() + hub::kChartFirstName, 'F', hub::kEditNameBytes);
  std::memset(chart.data() + hub::kChartSecondName, 'S', hub::kEditNameBytes);
  std::memcpy(chart.data() + hub::kChartFirstNameLength, &firstLength, 4);
  std::memcpy(chart.data() + hub::kChartSecondNameLength, &secondLength, 4);
  return chart;
}

TEST(SharingPeerRecord, ClearingZeroesTheOwnFieldsAndKeepsTheCard) {
  tagSharingPeerRecord record;
  std::memset(&record, 0x5A, sizeof record);
  hub::ClearPeerRecord(record);
  EXPECT_EQ(record.role, 0);
  EXPECT_EQ(record.attach, 0);
  for (char c : record.name) ASSERT_EQ(c, 0);
  for (char c : record.editFirstName) ASSERT_EQ(c, 0);
  for (char c : record.editSecondName) ASSERT_EQ(c, 0);
  const auto* card = reinterpret_cast<const uint8_t*>(&record.card);
  for (size_t i = 0; i < sizeof record.card; ++i) ASSERT_EQ(card[i], 0x5A) << i;
}

TEST(SharingPeerRecord, TheOwnRecordCarriesTheRoleTheCardAndItsName) {
  tagProfileCard own;
  own.Init();
  own.SetName("Mika");
  own.SetPoints(1234);
  tagSharingPeerRecord record;
  std::memset(&record, 0x5A, sizeof record);
  hub::MakeOwnPeerRecord(record, own, hub::kSharingReceiver);
  EXPECT_EQ(record.role, hub::kSharingReceiver);
  EXPECT_EQ(std::string(record.name), "Mika");
  EXPECT_EQ(record.card.GetName(), "Mika");
  EXPECT_EQ(record.card.points, 1234u);
  EXPECT_EQ(record.attach, 0);
}

TEST(SharingPeerRecord, EditNamesAreTakenOnlyWithLengthsFromZeroToForty) {
  struct Case {
    int32_t first, second;
    bool taken;
  };
  const Case kCases[] = {{0, 0, true},   {40, 40, true}, {3, 17, true},  {41, 3, false},
                         {3, 41, false}, {-1, 3, false}, {3, -1, false}, {INT32_MAX, 0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    const std::vector<uint8_t> chart = Chart(c.first, c.second);
    tagSharingPeerRecord record{};
    std::memset(record.editFirstName, 'x', sizeof record.editFirstName);
    EXPECT_EQ(hub::HasValidEditNames(chart.data()), c.taken);
    ASSERT_EQ(hub::TakeEditNames(chart.data(), record), c.taken);
    if (!c.taken) {
      EXPECT_EQ(record.editFirstName[0], 'x') << "left as it was";
      continue;
    }
    EXPECT_EQ(strnlen(record.editFirstName, sizeof record.editFirstName), static_cast<size_t>(c.first));
    EXPECT_EQ(strnlen(record.editSecondName, sizeof record.editSecondName), static_cast<size_t>(c.second));
    for (int32_t i = c.first; i < hub::kEditNameBytes; ++i) ASSERT_EQ(record.editFirstName[i], 0) << i;
  }
}

TEST(SharingPeerRecord, FieldsWithoutATerminatorAreReadWithinTheFieldAndCutWhole) {
  // A 128-byte name with no NUL, cut at 31 for a line.
  char name[hub::kPeerNameBytes];
  std::memset(name, 'N', sizeof name);
  char out[64];
  std::memset(out, 0x7F, sizeof out);
  hub::CopyFieldText(out, sizeof out, name, sizeof name, 31);
  EXPECT_EQ(std::string(out), std::string(31, 'N'));
  // A 40-byte edit name with no NUL, read whole.
  char edit[hub::kEditNameBytes];
  std::memset(edit, 'E', sizeof edit);
  hub::CopyFieldText(out, sizeof out, edit, sizeof edit, 40);
  EXPECT_EQ(std::string(out), std::string(40, 'E'));
  // A double-byte character across the cut is left out, not split.
  std::memset(name, 'A', 30);
  name[30] = '\x82';
  name[31] = '\xA0';
  hub::CopyFieldText(out, sizeof out, name, sizeof name, 31);
  EXPECT_EQ(std::string(out), std::string(30, 'A'));
  // A short output still ends in a NUL.
  char tiny[4];
  hub::CopyFieldText(tiny, sizeof tiny, edit, sizeof edit, 40);
  EXPECT_EQ(std::string(tiny), "EEE");
}

}  // namespace
