// The predecessor edit record's defaults and the walk over its streams.
// Each stream is clipped to the event area and each read to its stream:
// the start and length words are the file's.
#include "game/app/Kr1EditRecord.h"

#include <cstdint>
#include <iterator>

namespace {

// Operation 1 is the TIME record, and its single parameter is the slot that Kr1FindSlot compares.
constexpr int32_t kOpTime = 1;
constexpr int32_t kNoStartMeasure = -1;
constexpr int32_t kDefaultSongLength = 200;
constexpr int32_t kDefaultModule = 106;
constexpr int32_t kEmptySlot = -1;
constexpr int32_t kLastDefaultMotionSlot = 22;

// Parameters of the predecessor's script operations 0 to 33.
constexpr int8_t kParameterCounts[] = {
    0, 1, 3, 1, 1, 1, 7, 2,   // 0..7
    1, 5, 2, 1, 6, 2, 1, 1,   // 8..15
    3, 2, 2, 2, 2, 3, 1, 2,   // 16..23
    1, 0, 1, 2, 2, 1, 2, 19,  // 24..31
    0, 2,                     // 32, 33
};
static_assert(std::size(kParameterCounts) == 34, "operations 0 to 33");

}  // namespace

void Kr1EditRecord::Reset() {
  std::memset(bytes, 0, sizeof bytes);
  // Only the low 32 bits of the address fit the word. Kr1StreamOf finds a stream by its start and
  // length words, not by this one.
  const int32_t address = static_cast<int32_t>(reinterpret_cast<uintptr_t>(this));
  for (int32_t k = 0; k < kStreams; ++k) SetWord(kStreamPointers + 4 * k, address);
  ResetChangeList(kTempoMeasures);
  ResetChangeList(kSignatureMeasures);
  SetWord(kSongLength, kDefaultSongLength);
  SetWord(kModule, kDefaultModule);
  for (int32_t i = 0; i < kStageSlots; ++i) SetWord(kStageSlotIds + 4 * i, kEmptySlot);
  // Motion slot 0, like those after 22, keeps the 0 of the memset.
  for (int32_t i = 1; i <= kLastDefaultMotionSlot; ++i) SetWord(kMotionSlotIds + 4 * i, kEmptySlot);
  SetWord(kHitSoundSet + 4, -1);
}

void Kr1EditRecord::ResetChangeList(int32_t offset) {
  // The values follow the 200 start measures.
  for (int32_t i = 0; i < 2 * kMeasures; ++i) SetWord(offset + 4 * i, 0);
  // This comes after the loop, which zeroes the first start measure too.
  SetWord(offset, kNoStartMeasure);
}

Kr1Stream Kr1StreamOf(const Kr1EditRecord& record, int32_t k) {
  if (k < 0 || k >= Kr1EditRecord::kStreams) return {};
  const int32_t start = record.Word(Kr1EditRecord::kStreamStarts + 4 * k);
  const int32_t length = record.Word(Kr1EditRecord::kStreamLengths + 4 * k);
  if (start < 0 || start >= Kr1EditRecord::kEventWords || length <= 0) return {};
  // A start of 7,990 with a length of 50 leaves room for 10 words, so the length becomes 10.
  // Comparing with the room avoids adding two file values that could overflow.
  const int32_t room = Kr1EditRecord::kEventWords - start;
  return {start, length < room ? length : room};
}

int32_t Kr1ParameterCount(int32_t op) {
  return op >= 0 && op < static_cast<int32_t>(std::size(kParameterCounts)) ? kParameterCounts[op] : -1;
}

// Steps from operation to operation, so a parameter that happens to be 1 is not taken for TIME.
// With the words 1, 100, 3, 7, 1, 200 and slot 150, it passes index 0 (slot 100 is too early) and
// index 2 (operation 3, one parameter), then returns 4.
int32_t Kr1FindSlot(const Kr1EditRecord& record, int32_t k, int32_t s, int32_t from) {
  const Kr1Stream stream = Kr1StreamOf(record, k);
  int32_t at = from < 0 ? 0 : from;
  while (at < stream.length) {
    const int32_t op = record.EventWord(stream.first + at);
    const int32_t parameters = Kr1ParameterCount(op);
    if (parameters < 0) break;
    // A TIME record cut off by the stream's end is no TIME.
    if (op == kOpTime && at + 1 < stream.length && record.EventWord(stream.first + at + 1) >= s) return at;
    // The step is at least 1, so the walk ends. It may overshoot the stream, which is why the
    // length is returned below and not this index.
    at += 1 + parameters;
  }
  return stream.length;
}

// The index must be the start of a record, as Kr1FindSlot gives it. Its "none" answer, the
// stream's length, yields false here.
bool Kr1IsAtSlot(const Kr1EditRecord& record, int32_t k, int32_t at, int32_t s) {
  const Kr1Stream stream = Kr1StreamOf(record, k);
  return at >= 0 && at + 1 < stream.length && record.EventWord(stream.first + at) == kOpTime &&
         record.EventWord(stream.first + at + 1) == s;
}

bool Kr1ReadWord(const Kr1EditRecord& record, int32_t k, int32_t at, int32_t n, int32_t* value) {
  const Kr1Stream stream = Kr1StreamOf(record, k);
  // Subtracting keeps a large n from overflowing at + n. In a stream of 10 words, index 8 allows n
  // of 0 and 1. On false the value is left untouched.
  if (at < 0 || n < 0 || at >= stream.length || n >= stream.length - at) return false;
  *value = record.EventWord(stream.first + at + n);
  return true;
}
