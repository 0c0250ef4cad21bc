// libFuzzer harness of the MP3 player's readers: each input is the bytes of
// a music file. Its audio range is found from the "ID3" and "TAG" tags; a
// range found is scanned for the half-beat index of a two-tempo edit (every
// record inside the range, frame numbers rising) and decoded through the
// platform decoder in feed mode, once with one loop, for at most 3,000
// frames. Nothing may read outside the input.
//
// With MP3_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// into that folder (tones and silence encoded by the fixture writer, with
// and without tags) and exits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/sound/HalfBeatTable.h"
#include "game/app/sound/Mp3AudioRange.h"
#include "game/app/sound/Mp3BeatIndex.h"
#include "platform/mp3/mp3.h"
#include "tests/game/app/ChangeList.h"
#include "tools/fuzz/seedFile.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

constexpr const char* kHarness = "mp3_fuzz";
constexpr int kMaxFrames = 3000;

std::string asString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

int writeSeeds(const char* folder) {
  const std::vector<uint8_t> tone = mp3gen::EncodeMp3({0.3, 440.0, 44100, 128, false});
  std::vector<uint8_t> tagged = mp3gen::Id3Tag({0, 0, 2, 1});
  tagged.insert(tagged.end(), tone.begin(), tone.end());
  const std::vector<uint8_t> trailer = mp3gen::TagTrailer();
  tagged.insert(tagged.end(), trailer.begin(), trailer.end());
  fuzzseed::Seeds seeds = {
      {"tone.mp3", asString(tone)},
      {"tagged.mp3", asString(tagged)},
      {"mono32k.mp3", asString(mp3gen::EncodeMp3({0.3, 300.0, 32000, 48, true}))},
      {"silence.mp3", asString(mp3gen::SilentMp3(1.0))},
      {"mpeg2.mp3", asString(mp3gen::EncodeMp3({0.2, 440.0, 22050, 32, false}))},
  };
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

const std::vector<int32_t> kTempos = edit_test::ChangeList({{0, 180}, {2, 90}});
const std::vector<int32_t> kSignatures = edit_test::ChangeList({{0, 3}, {3, 1}});

int32_t readAt(void* context, int64_t offset, uint8_t* out, int32_t size) {
  const auto& bytes = *static_cast<const std::vector<uint8_t>*>(context);
  if (offset < 0 || size < 0 || offset >= static_cast<int64_t>(bytes.size())) return 0;
  const int64_t count = std::min<int64_t>(size, static_cast<int64_t>(bytes.size()) - offset);
  std::copy(bytes.begin() + offset, bytes.begin() + offset + count, out);
  return static_cast<int32_t>(count);
}

void scan(const std::vector<uint8_t>& bytes, const Mp3AudioRange& range) {
  static Mp3BeatRecord records[kHalfBeatCount];
  Mp3BeatIndexScan index;
  index.Begin(records, range.start, range.end, kTempos.data(), kSignatures.data(), 0.5f);
  while (index.Run(&readAt, const_cast<std::vector<uint8_t>*>(&bytes), kTempos.data(), kSignatures.data(), true, 500) ==
         0) {}
  int32_t lastFrame = -1;
  for (const Mp3BeatRecord& record : records) {
    if (record.frame < 0) break;
    if (record.offset < 0 || record.offset >= range.end - range.start || record.frame < lastFrame) std::abort();
    lastFrame = record.frame;
  }
}

void decode(const std::vector<uint8_t>& bytes, const Mp3AudioRange& range) {
  static uint8_t stream[8192];
  static uint8_t pcm[9216];
  SceMp3InitArg arg{};
  arg.mp3StreamStart = static_cast<SceUInt64>(range.start);
  arg.mp3StreamEnd = static_cast<SceUInt64>(range.end);
  arg.mp3Buf = stream;
  arg.mp3BufSize = sizeof(stream);
  arg.pcmBuf = pcm;
  arg.pcmBufSize = sizeof(pcm);
  const SceInt32 handle = sceMp3ReserveMp3Handle(&arg);
  if (handle < 0) std::abort();
  auto feed = [&] {
    while (sceMp3CheckStreamDataNeeded(handle) > 0) {
      uint8_t* dst = nullptr;
      SceInt32 toWrite = 0;
      SceInt32 position = 0;
      sceMp3GetInfoToAddStreamData(handle, &dst, &toWrite, &position);
      if (toWrite <= 0) return;
      const int32_t got = readAt(const_cast<std::vector<uint8_t>*>(&bytes), position, dst, toWrite);
      if (got != toWrite) std::abort();
      sceMp3NotifyAddStreamData(handle, got);
    }
  };
  feed();
  if (sceMp3Init(handle) == 0) {
    sceMp3SetLoopNum(handle, 1);
    for (int frames = 0, retries = 0; frames < kMaxFrames && retries < 1000;) {
      int16_t* out = nullptr;
      const int result = sceMp3Decode(handle, &out);
      if (result == SCE_MP3_ERROR_NEED_DATA) {
        feed();
        ++retries;
        continue;
      }
      if (result <= 0) break;
      if (out != reinterpret_cast<int16_t*>(pcm) || result > static_cast<int>(sizeof(pcm))) std::abort();
      ++frames;
      retries = 0;
    }
  }
  sceMp3ReleaseMp3Handle(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("MP3_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  sceMp3InitResource();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  uint8_t head[10] = {};
  uint8_t trailer[3] = {};
  std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(size, sizeof(head)), head);
  if (size >= 128) std::copy(bytes.end() - 128, bytes.end() - 125, trailer);
  Mp3AudioRange range{};
  if (FindMp3AudioRange(head, static_cast<int64_t>(size), trailer, &range) != 0) return 0;
  if (range.start < 0 || range.end > static_cast<int64_t>(size) || range.start >= range.end) std::abort();
  scan(bytes, range);
  decode(bytes, range);
  return 0;
}
