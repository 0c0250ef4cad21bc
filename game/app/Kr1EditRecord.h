// The predecessor title's edit record (35,828 bytes), as its edit saves
// ("EDIT00" to "EDIT89" of "KRUA00011") hold it: an event area of six word
// streams in script form, their bookkeeping words, the change lists and the
// edit's settings. It is read only, for the edit's import; every word may
// hold whatever the file brought. Little-endian 32-bit words.
#pragma once

#include <cstdint>
#include <cstring>

struct Kr1EditRecord {
  static constexpr int32_t kBytes = 35828;
  // The event area: its first 32,000 bytes, 8,000 words.
  static constexpr int32_t kEventWords = 8000;
  static constexpr int32_t kStreams = 6;
  enum Stream : int32_t { kStageSets = 0, kSingerOn = 1, kMotions = 2, kCameras = 3, kFaces = 4, kNotes = 5 };
  static constexpr int32_t kMeasures = 200;
  static constexpr int32_t kSlots = 1600;
  static constexpr int32_t kStageSlots = 20;
  static constexpr int32_t kMotionSlots = 30;
  static constexpr int32_t kTextBytes = 40;
  // Byte offsets.
  static constexpr int32_t kStreamPointers = 32000;  // six words
  static constexpr int32_t kStreamLengths = 32024;   // six words, in words
  static constexpr int32_t kStreamStarts = 32048;    // six words, in words from the record's start
  static constexpr int32_t kTempoMeasures = 32072;
  static constexpr int32_t kTempoValues = 32872;
  static constexpr int32_t kSignatureMeasures = 33672;
  static constexpr int32_t kSignatureValues = 34472;
  static constexpr int32_t kSongLength = 35272;
  static constexpr int32_t kModule = 35276;
  static constexpr int32_t kStageSlotIds = 35280;
  static constexpr int32_t kMotionSlotIds = 35360;
  static constexpr int32_t kHitSoundSet = 35480;
  static constexpr int32_t kSubtitle = 35488;
  static constexpr int32_t kSubtitleLength = 35528;
  static constexpr int32_t kTitle = 35532;
  static constexpr int32_t kTitleLength = 35572;
  static constexpr int32_t kMusicOffset = 35576;
  static constexpr int32_t kMeasureFlags = 35628;

  // The defaults the import page sets before the load: everything 0 but
  // the stream pointers (the record's address, as the predecessor kept
  // it), both change lists (ResetChangeList), song length 200, module
  // 106, the stage slots and motion slots 1 to 22 empty (-1), and the word
  // after the hit-sound set -1.
  void Reset();
  // A change list at `offset` (kTempoMeasures or kSignatureMeasures): its
  // 200 start measures and 200 values 0, the first start measure -1.
  void ResetChangeList(int32_t offset);

  // The word at byte `offset`; 0 outside the record.
  int32_t Word(int32_t offset) const {
    if (offset < 0 || offset > kBytes - 4) return 0;
    int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
  }
  void SetWord(int32_t offset, int32_t value) {
    if (offset >= 0 && offset <= kBytes - 4) std::memcpy(bytes + offset, &value, 4);
  }
  // Word i of the event area (0 outside it).
  int32_t EventWord(int32_t i) const { return i >= 0 && i < kEventWords ? Word(4 * i) : 0; }

  uint8_t bytes[kBytes];
};
static_assert(sizeof(Kr1EditRecord) == Kr1EditRecord::kBytes, "the predecessor edit record's size");

// One stream of the event area as the import reads it: its first word and
// length, clipped to the event area (a start outside it is an empty
// stream). Computed from the record's start and length words; the record
// itself is not changed.
struct Kr1Stream {
  int32_t first = 0;
  int32_t length = 0;
};
Kr1Stream Kr1StreamOf(const Kr1EditRecord& record, int32_t k);

// The parameter count of predecessor script operation 0..33; -1 for any
// other (an unknown operation ends its stream).
int32_t Kr1ParameterCount(int32_t op);

// The index (within stream k) of the first TIME record whose slot is `s`
// or more, walking records from index `from` (0: the stream's first word;
// a later start gives the same answer when it was the answer for an
// earlier slot). The stream's length when there is none: an empty stream,
// the walk reaching the end, a record reaching past it, or an unknown
// operation.
int32_t Kr1FindSlot(const Kr1EditRecord& record, int32_t k, int32_t s, int32_t from = 0);
// Whether index `at` of stream k holds the TIME record of slot `s`.
bool Kr1IsAtSlot(const Kr1EditRecord& record, int32_t k, int32_t at, int32_t s);
// Word `n` counted from the TIME word at index `at` of stream k, into
// `value`: false when it lies outside the stream.
bool Kr1ReadWord(const Kr1EditRecord& record, int32_t k, int32_t at, int32_t n, int32_t* value);
