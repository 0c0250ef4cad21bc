/*
 * Pins down the record of a new game as raw bytes, so a moved field or a changed default is
 * noticed even when the accessors still agree with each other. Chosen offsets are read and
 * compared one by one, and a hash then covers the whole record. Two further tests check that no
 * default is marked as new and that SetDefaults over a used record gives the same bytes as a new
 * one. The values depend on the clock and the MAC address, which are fixed for these tests.
 */
#include <cstdint>
#include <variant>

#include "game/app/save/UnlockKinds.h"
#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using save_test::SaveTest;

// The 64-bit FNV-1a hash: each byte is mixed in before the multiplication, and the product wraps
// at 64 bits. The order of the bytes counts, so two values that change places alter the result.
uint64_t Fnv1a(const uint8_t* bytes, std::size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// A value at an offset of the record, as the Part lays it out.
struct Spot {
  int32_t offset;
  // The type held here also sets how many bytes are read: a plain 0 compares four bytes,
  // uint8_t{0} only one. An entry in the table therefore needs the type of its field.
  std::variant<uint8_t, int32_t, uint16_t, uint64_t, float> value;
};

class SaveDefaults : public SaveTest {
 protected:
  void ExpectSpot(const Spot& spot) const {
    SCOPED_TRACE(spot.offset);
    // The lambda is instantiated for each type of the variant, and decltype picks the matching
    // Read. The offset in the trace names the entry that failed.
    std::visit([&](auto expected) { EXPECT_EQ(Read<decltype(expected)>(spot.offset), expected); }, spot.value);
  }
};

TEST_F(SaveDefaults, SpotValuesOfANewGame) {
  // In the sets, entry n is bit n % 8 of byte n / 8. Module 61 is thus 0x20 in byte 7, at 285507,
  // and module 75 is 0x08 in byte 9, at 285509. Songs 22 and 23 share byte 2 as 0xC0. The rates
  // are written as the same float divisions, so they can be compared exactly. The last entry,
  // 286039, is the record's final byte.
  const Spot spots[] = {
      {0, uint8_t{1}},
      {1, uint8_t{1}},
      {2, uint8_t{0}},
      {3, uint8_t{0}},
      {4, uint8_t{0}},
      {5, uint8_t{0}},
      {8, 0},
      {12, -1},
      {16, -1},
      {60, 75},
      {64, -1},
      {68, -1},
      {112, 70},
      {116, 70},
      {120, uint64_t{0}},
      {128, 0},
      {132, 0},
      {236, uint8_t{50}},
      {244, uint8_t{50}},
      {246, uint16_t{0}},
      {262, uint16_t{0}},
      {1168, uint64_t{1797292800}},
      {1176, 0},
      {1180, 61},
      {1184, 69},
      {1188, 75},
      {1192, 83},
      {1196, 90},
      {1200, 97},
      {1204, 100},
      {1208, 103},
      {1212, -1},
      {1216, -1},
      {1596, -1},
      {1600, -1},
      {1644, 0},
      {1680, 1},
      {1684, -1},
      {1688, uint8_t{0}},
      {2856, 1},
      {2860, -1},
      {3768, 0},
      {3772, -1},
      {3820, 0},
      {3824, -1},
      {3940, -1},
      {4216, -1},
      {6880, -1},
      {12760, -1},
      {12760 + 54180 * 2 + 69 * 4, -1},
      // The own card.
      {175344, uint8_t{0}},
      {175352, uint64_t{1797292800}},
      {175360, uint8_t{0x02}},
      {175365, uint8_t{0x55}},
      {175366, uint8_t{0}},
      {175367, uint8_t{0}},
      {175400, 2},
      {175404, 0},
      {175508, 0},
      {175576, uint64_t{0}},
      {175584, 0},
      {175588, 0.0f},
      {175592, 0.0f},
      {175608, 9.0f / 129.0f * 100.0f},
      {175612, 4.0f / 106.0f * 100.0f},
      {175616, 11.0f / 207.0f * 100.0f},
      {175620, 1.0f / 102.0f * 100.0f},
      {175624, uint16_t{0}},
      // Received cards are empty.
      {175632, uint8_t{0}},
      {175656, uint8_t{0}},
      {175632 + 288 * 49 + 24, uint8_t{0}},
      {190132, uint8_t{1}},
      {190136, 0},
      {190140, 0},
      {190144, uint8_t{0}},
      // Modules {0, 61, 69, 75} in A, B and C; no marks.
      {285500, uint8_t{0x01}},
      {285507, uint8_t{0x20}},
      {285508, uint8_t{0x20}},
      {285509, uint8_t{0x08}},
      {285528, uint8_t{0x01}},
      {285535, uint8_t{0x20}},
      {285536, uint8_t{0x20}},
      {285537, uint8_t{0x08}},
      {285556, uint8_t{0x01}},
      {285563, uint8_t{0x20}},
      {285564, uint8_t{0x20}},
      {285565, uint8_t{0x08}},
      {285514, uint8_t{0}},
      {285549, uint8_t{0}},
      {285570, uint8_t{0xFF}},
      {285571, uint8_t{0x01}},
      {285572, uint8_t{0}},
      {285574, uint8_t{0x01}},
      {285578, uint8_t{0x01}},
      {285582, uint8_t{0x01}},
      {285584, uint8_t{0xFF}},
      {285585, uint8_t{0x01}},
      {285590, uint8_t{0xFF}},
      {285591, uint8_t{0x01}},
      {285596, uint8_t{0xFF}},
      {285597, uint8_t{0x01}},
      {285587, uint8_t{0}},
      {285599, uint8_t{0}},
      {285603, uint8_t{0x01}},
      {285607, uint8_t{0x01}},
      {285609, uint8_t{0}},
      {285623, uint8_t{0}},
      {285637, uint8_t{0x01}},
      {285651, uint8_t{0x01}},
      {285709, uint8_t{0}},
      {285723, uint8_t{0x01}},
      {285737, uint8_t{0x01}},
      {285793, uint8_t{0}},
      {285811, uint8_t{0x3F}},
      {285812, uint8_t{0}},
      {285813, uint8_t{0x3F}},
      // Songs {22, 23, 27, 39, 46} in A.
      {285820, uint8_t{0}},
      {285822, uint8_t{0xC0}},
      {285823, uint8_t{0x08}},
      {285824, uint8_t{0x80}},
      {285825, uint8_t{0x40}},
      {285826, uint8_t{0}},
      // Per difficulty: all 47, then 0..45, then none.
      {285832, uint8_t{0xFF}},
      {285836, uint8_t{0xFF}},
      {285837, uint8_t{0x7F}},
      {285838, uint8_t{0xFF}},
      {285843, uint8_t{0x3F}},
      {285844, uint8_t{0}},
      {285855, uint8_t{0}},
      {285856, uint8_t{0xFF}},
      {285857, uint8_t{0x01}},
      {285860, uint8_t{0xFD}},
      {285861, uint8_t{0x0F}},
      {285862, uint8_t{0}},
      {285912, uint8_t{0x01}},
      {285925, uint8_t{0}},
      {286039, uint8_t{0}},
  };
  for (const Spot& spot : spots) ExpectSpot(spot);
}

TEST_F(SaveDefaults, WholeRecordMatchesItsGolden) {
  // The 286,040 bytes with the clock and MAC fixed, reviewed against the
  // spot values above; any change to the layout or the defaults shows here.
  EXPECT_EQ(Fnv1a(Bytes(), sizeof(CKruSaveData)), 0x07b8f864015ff741ull);
}

TEST_F(SaveDefaults, DefaultsNeverShowAsNew) {
  // The news flag and every mark are clear though the defaults set bits.
  EXPECT_EQ(save->GetNewsFlag(), 0);
  for (const UnlockKindLayout& kind : kUnlockKinds) {
    for (int32_t mark : {kind.marksA, kind.marksB}) {
      // A negative offset means that the kind has no marks for that set; using it would read in
      // front of the record.
      if (mark < 0) continue;
      // The width is in bits: the 112 bits of modules A take 14 bytes, 285514 to 285527, right
      // before set B at 285528.
      for (int32_t byte = 0; byte < kind.width / 8; ++byte) EXPECT_EQ(Bytes()[mark + byte], 0) << mark;
    }
  }
}

TEST_F(SaveDefaults, ReservedAreasAreZeroAfterUse) {
  // Defaults over a used record give the bytes of a fresh one.
  CKruSaveData fresh;
  // The calls touch separate areas: the points, a set with its mark and news flag, the play time
  // with its copy on the card, and a room module. SetDefaults has to bring back each of them.
  save->AddPoints(500);
  save->SetUnlockB(UnlockKind::kModules, 5, 1);
  save->SetPlayTime(77);
  save->SetRoomModule(62);
  save->SetDefaults();
  // Compares raw memory, so bytes that SetDefaults left alone would show even where no reader
  // looks at them. The fixed clock gives both records the same time stamps.
  EXPECT_EQ(0, std::memcmp(Bytes(), &fresh, sizeof fresh));
}

}  // namespace
