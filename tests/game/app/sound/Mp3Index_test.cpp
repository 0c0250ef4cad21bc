#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/EditSongTempoMaps.h"
#include "game/app/sound/HalfBeatTable.h"
#include "game/app/sound/Mp3AudioRange.h"
#include "game/app/sound/Mp3BeatIndex.h"
#include "tests/game/app/ChangeList.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

TEST(Mp3AudioRange, SkipsTagsAndRefusesRangesOutsideTheFile) {
  const uint8_t id3[10] = {'I', 'D', '3', 3, 0, 0, 0x00, 0x00, 0x02, 0x01};
  const uint8_t huge[10] = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
  const uint8_t plain[10] = {0xFF, 0xFB, 0x90, 0x00};
  const uint8_t tag[3] = {'T', 'A', 'G'};
  const uint8_t noTag[3] = {0, 0, 0};
  const struct {
    const uint8_t* head;
    int64_t size;
    const uint8_t* trailer;
    int32_t result;
    Mp3AudioRange range;
  } cases[] = {
      {id3, 1000, noTag, 0, {267, 1000}},  // 0x201 = 257, plus the header
      {id3, 1000, tag, 0, {267, 872}},
      {plain, 1000, tag, 0, {0, 872}},
      {plain, 128, noTag, 0, {0, 128}},
      {plain, 127, noTag, -1, {}},    // under 128 bytes
      {id3, 267, noTag, -1, {}},      // audio starts at the end
      {id3, 394, tag, -1, {}},        // ... at the end before the trailer
      {huge, 100000, noTag, -1, {}},  // the tag claims more than the file
  };
  for (const auto& c : cases) {
    Mp3AudioRange range{-5, -5};
    EXPECT_EQ(FindMp3AudioRange(c.head, c.size, c.trailer, &range), c.result) << c.size;
    if (c.result == 0) {
      EXPECT_EQ(range.start, c.range.start) << c.size;
      EXPECT_EQ(range.end, c.range.end) << c.size;
    }
  }
}

// 120 beats a minute for measures 0 and 1, 60 from measure 2; 4/4
// throughout.
class TwoTempos : public ::testing::Test {
 protected:
  std::vector<int32_t> _tempos = edit_test::ChangeList({{0, 120}, {2, 60}});
  std::vector<int32_t> _signatures = edit_test::ChangeList({{0, 3}});
};

TEST_F(TwoTempos, HalfBeatTableAddsEachMeasuresStep) {
  static float table[kHalfBeatCount];
  BuildHalfBeatTable(_tempos.data(), _signatures.data(), table);
  EXPECT_EQ(table[0], 0.0f);
  EXPECT_EQ(table[7], 1.75f);
  EXPECT_EQ(table[15], 3.75f);
  // Measure 2 starts where measure 1's last half-beat ends; its own
  // half-beats last as measure 2's tempo gives.
  EXPECT_EQ(table[16], 4.0f);
  EXPECT_EQ(table[17], 4.5f);
  EXPECT_EQ(HalfBeatIndexOf(table, 0.0f), 0);
  EXPECT_EQ(HalfBeatIndexOf(table, 0.3f), 2);
  EXPECT_EQ(HalfBeatIndexOf(table, 4.0f), 16);
  EXPECT_EQ(HalfBeatIndexOf(table, 4.25f), 17);
  EXPECT_EQ(HalfBeatIndexOf(table, 1.0e9f), -1);
}

TEST_F(TwoTempos, HalfBeatTableFollowsTimeSignatureChanges) {
  static float table[kHalfBeatCount];
  // 2/4 from measure 1: 4 half-beats, so measure 2 starts at half-beat 12.
  const std::vector<int32_t> signatures = edit_test::ChangeList({{0, 3}, {1, 1}});
  const std::vector<int32_t> tempos = edit_test::ChangeList({{0, 120}, {2, 60}});
  BuildHalfBeatTable(tempos.data(), signatures.data(), table);
  EXPECT_EQ(table[11], 2.75f);
  EXPECT_EQ(table[12], 3.0f);
}

// The half-beat table and the edit's slot times are one clock: half-beat i
// starts when slot i does, for every song's tempo map and for tempo and
// signature changes in one list.
TEST(HalfBeatTable, AgreesWithTheEditsSlotTimes) {
  static float table[kHalfBeatCount];
  auto edit = std::make_unique<CKruEditData>();
  std::vector<int32_t> maps;
  for (int32_t song = 0; song < kEditSongs; ++song) maps.push_back(song);
  maps.push_back(-1);  // 120 then 60 BPM, 4/4 then 1/4, 2/4 and 3/4
  for (const int32_t song : maps) {
    SCOPED_TRACE(song);
    if (song >= 0) {
      edit->ApplySongTempoMap(song);
    } else {
      edit->ClearTempos();
      edit->SetTempo(0, 120);
      edit->SetTempo(2, 60);
      edit->ClearTimeSignatures();
      edit->SetTimeSignature(0, 3);
      edit->SetTimeSignature(1, 0);
      edit->SetTimeSignature(3, 1);
      edit->SetTimeSignature(4, 2);
    }
    const EditChart& chart = edit->GetChart();
    BuildHalfBeatTable(chart.tempos, chart.signatures, table);
    // Within the 600 measures (past them the table holds its last time).
    const int32_t slots = std::min(kHalfBeatCount, edit->MeasureStartSlot(kEditMeasures));
    for (int32_t i = 0; i < slots; i += 13) ASSERT_EQ(table[i], edit->SlotToSeconds(i)) << i;
    ASSERT_EQ(table[slots - 1], edit->SlotToSeconds(slots - 1));
  }
}

int32_t ReadBytes(void* context, int64_t offset, uint8_t* out, int32_t size) {
  const auto& bytes = *static_cast<const std::vector<uint8_t>*>(context);
  if (offset < 0 || offset >= static_cast<int64_t>(bytes.size())) return 0;
  const int64_t count = std::min<int64_t>(size, static_cast<int64_t>(bytes.size()) - offset);
  std::copy(bytes.begin() + offset, bytes.begin() + offset + count, out);
  return static_cast<int32_t>(count);
}

TEST_F(TwoTempos, IndexMatchesHandComputedFrames) {
  const std::vector<uint8_t> audio = mp3gen::EncodeMp3({5.0, 440.0, 44100, 128, false});
  const std::vector<size_t> frames = mp3gen::FrameOffsets(audio);
  // The audio after a tag, so that offsets count from the audio start.
  std::vector<uint8_t> file = mp3gen::Id3Tag({0, 0, 2, 1});
  const int64_t start = static_cast<int64_t>(file.size());
  ASSERT_EQ(start, 267);
  file.insert(file.end(), audio.begin(), audio.end());
  static Mp3BeatRecord records[kHalfBeatCount];
  Mp3BeatIndexScan scan;
  scan.Begin(records, start, static_cast<int64_t>(file.size()), _tempos.data(), _signatures.data(), 0.0f);
  ASSERT_EQ(scan.Run(&ReadBytes, &file, _tempos.data(), _signatures.data(), false, 0), 1);
  // A frame lasts 1,152 / 44,100 s; half-beat k at time t falls in frame
  // floor(t x 44,100 / 1,152): 0.25 s steps up to half-beat 16 (4.0 s),
  // then 0.5 s steps.
  const struct {
    int32_t halfBeat;
    int32_t frame;
  } expected[] = {{0, 0}, {1, 9}, {4, 38}, {8, 76}, {15, 143}, {16, 153}, {17, 172}};
  for (const auto& e : expected) {
    EXPECT_EQ(records[e.halfBeat].frame, e.frame) << e.halfBeat;
    EXPECT_EQ(records[e.halfBeat].offset, static_cast<int64_t>(frames[e.frame])) << e.halfBeat;
  }
  // Beyond the file's frames nothing is known.
  EXPECT_EQ(records[kHalfBeatCount - 1].frame, -1);
  EXPECT_EQ(scan.Position(), static_cast<int64_t>(file.size()));
}

TEST_F(TwoTempos, IndexScanYieldsAndGoesOn) {
  const std::vector<uint8_t> file = mp3gen::EncodeMp3({1.0, 440.0, 44100, 128, false});
  static Mp3BeatRecord records[kHalfBeatCount];
  Mp3BeatIndexScan scan;
  scan.Begin(records, 0, static_cast<int64_t>(file.size()), _tempos.data(), _signatures.data(), 0.0f);
  int32_t calls = 1;
  while (scan.Run(&ReadBytes, const_cast<std::vector<uint8_t>*>(&file), _tempos.data(), _signatures.data(), true, 10) ==
         0)
    ++calls;
  EXPECT_GE(calls, 3);
  EXPECT_EQ(records[1].frame, 9);
}

}  // namespace
