/*
 * Keeps the edit's events as variable-length records packed into one array of words, sorted by
 * TIME and then by kind, with -1 words after the last one. Bit planes mirror which kinds each slot
 * holds, and a count of free words goes with them, so an insert or a removal has to change all
 * three together. The typed writers lay out a record's words and hand them to Put, which asks Find
 * for the place; the getters use Find to read the same layouts back. A note is addressed by its
 * hit slot but sorted by a TIME that lies kEditNoteLead slots earlier.
 */
#include "game/app/CKruEditEventList.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One event kind: its record length, occupancy plane, op word and, for a
// singer event (op 37), the singer instruction's op.
struct KindRow {
  // The whole record, counting the leading 1, the TIME and the op word. Walks step by this number
  // and Put refuses any other length, so it must match what the kind's writer lays out.
  int32_t words;
  // Kinds 5 and 23 share plane 0, the singer kinds plane 1, and kinds 0, 3, 6 and 22 plane 2.
  int32_t plane;
  int32_t op;
  // Stands in word 4 of a singer record, after the singer in word 3; -1 for the other kinds.
  int32_t singerOp;
};
constexpr int32_t kSingerSelect = 37;
// A row's index is the kind number, which is also its bit in the planes and its sort order among
// records of one TIME, so moving a row changes all of these. The row of singer 0 must come before
// its twin for singer 1, because MakeOpKinds tells the two apart by order alone.
constexpr KindRow kKinds[] = {
    {6, 2, 15, -1}, {6, 1, 37, 44}, {9, 1, 37, 27}, {24, 2, 31, -1}, {6, 1, 37, 30}, {8, 0, 35, -1},  {5, 2, 34, -1},
    {6, 1, 37, 36}, {6, 1, 37, 44}, {9, 1, 37, 27}, {6, 1, 37, 30},  {6, 1, 37, 36}, {12, 1, 37, 38}, {12, 1, 37, 38},
    {6, 1, 37, 39}, {6, 1, 37, 39}, {6, 1, 37, 40}, {6, 1, 37, 40},  {7, 1, 37, 41}, {7, 1, 37, 41},  {6, 1, 37, 42},
    {6, 1, 37, 42}, {5, 2, 43, -1}, {4, 0, 26, -1}, {6, 1, 37, 48},  {6, 1, 37, 48},
};
// IsKind checks against kEditEventKinds and then lets the kind index kKinds, so a shorter table
// would be read past its end.
static_assert(std::size(kKinds) == kEditEventKinds, "kinds 0 to 25");

// The first and second kind of each singer pair, by the kind of singer 0.
constexpr int32_t kSingerPairs[][2] = {{1, 8},   {2, 9},   {4, 10},  {7, 11},  {12, 13},
                                       {14, 15}, {16, 17}, {18, 19}, {20, 21}, {24, 25}};

// The kind of each op word, and of each singer instruction's op for singer
// 0 and for any other singer word: looked up for every record a walk
// passes, so a table instead of a search of the rows.
constexpr int32_t kOpWords = 49;
struct OpKinds {
  int8_t plain[kOpWords];
  int8_t singer[2][kOpWords];
};
constexpr OpKinds MakeOpKinds() {
  OpKinds table{};
  // Starts at -1 because a zeroed entry would make every unlisted op read as kind 0.
  for (int32_t op = 0; op < kOpWords; ++op) table.plain[op] = table.singer[0][op] = table.singer[1][op] = -1;
  for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kKinds)); ++kind) {
    const KindRow& row = kKinds[kind];
    if (row.op != kSingerSelect) {
      if (table.plain[row.op] < 0) table.plain[row.op] = static_cast<int8_t>(kind);
    } else if (table.singer[0][row.singerOp] < 0) {
      // The first row with a singer op goes to singer 0 and the second to singer 1: op 44 stands
      // in rows 1 and 8, so singer[0][44] becomes 1 and singer[1][44] becomes 8.
      table.singer[0][row.singerOp] = static_cast<int8_t>(kind);
    } else if (table.singer[1][row.singerOp] < 0) {
      table.singer[1][row.singerOp] = static_cast<int8_t>(kind);
    }
  }
  return table;
}
// Built during compilation, so a row whose op lies outside the table stops the build instead of
// writing out of bounds.
constexpr OpKinds kOpKinds = MakeOpKinds();

bool IsKind(int32_t kind) { return kind >= 0 && kind < kEditEventKinds; }
bool IsSlot(int32_t slot) { return slot >= 0 && slot < kEditPlaneSlots; }

// Any singer other than 0 takes the second kind, so firstKind 4 with singer 1 gives 10. A
// firstKind that starts no pair gives -1, which Put refuses.
int32_t SingerKind(int32_t firstKind, int32_t singer) {
  for (const auto& pair : kSingerPairs)
    if (pair[0] == firstKind) return pair[singer == 0 ? 0 : 1];
  return -1;
}

// Fractions are stored as thousandths, truncated toward zero.
int32_t Thousandths(float value) { return static_cast<int32_t>(value * 1000.0f); }
// The digits cut off when storing do not come back: 1.2345 is kept as 1234 and reads as about
// 1.234.
float FromThousandths(int32_t value) { return static_cast<float>(value) * 0.001f; }

// Fills nine words in the order eye, target, up, each as x, y, z. UnpackKey relies on the same
// order.
void PackKey(int32_t* words, const CKruEditEventList::CameraKey& key) {
  const Gap::Math::igVec3f* vectors[] = {&key.eye, &key.target, &key.up};
  for (const Gap::Math::igVec3f* v : vectors) {
    *words++ = Thousandths(v->x);
    *words++ = Thousandths(v->y);
    *words++ = Thousandths(v->z);
  }
}

void UnpackKey(const int32_t* words, CKruEditEventList::CameraKey* key) {
  Gap::Math::igVec3f* vectors[] = {&key->eye, &key->target, &key->up};
  for (Gap::Math::igVec3f* v : vectors) {
    v->x = FromThousandths(words[0]);
    v->y = FromThousandths(words[1]);
    v->z = FromThousandths(words[2]);
    words += 3;
  }
}

// A duration and a preset in one word: unsigned, base 65535.
int32_t PackPreset(int32_t duration, int32_t preset) {
  // Duration 30 with preset 2 gives 30 + 131070 = 131100, which GetCamera splits again by
  // remainder and quotient. A duration of 65535 or more would carry over into the preset. The sum
  // is unsigned because large presets pass the signed range.
  return static_cast<int32_t>(static_cast<uint32_t>(duration) + kEditNoPreset * static_cast<uint32_t>(preset));
}

}  // namespace

void CKruEditEventList::Reset() {
  freeWords = kEditStreamWords;
  zeroWord = 0;
  std::memset(planes, 0, sizeof(planes));
  // Bytes of 0xFF make every word -1, the mark at which walks stop.
  std::memset(stream, 0xFF, sizeof(stream));
}

// An unknown kind gets plane 1, so the result can still index the planes; it does not show that
// the kind is valid.
int32_t CKruEditEventList::PlaneOf(int32_t kind) { return IsKind(kind) ? kKinds[kind].plane : 1; }

// Gives -1 for kinds that belong to no singer.
int32_t CKruEditEventList::SingerOfKind(int32_t kind) {
  for (const auto& pair : kSingerPairs)
    for (int32_t singer = 0; singer < 2; ++singer)
      if (pair[singer] == kind) return singer;
  return -1;
}

// Accepts either kind of a pair: kind 10 with singer 0 gives 4, and kind 4 with singer 1 gives 10.
int32_t CKruEditEventList::SingerPairKind(int32_t kind, int32_t singer) {
  for (const auto& pair : kSingerPairs)
    if (pair[0] == kind || pair[1] == kind) return pair[singer == 0 ? 0 : 1];
  return -1;
}

// Answers from the bit planes without walking the stream. For a note the slot is the hit slot.
int32_t CKruEditEventList::HasEvent(int32_t slot, int32_t kind) const {
  if (!IsKind(kind) || !IsSlot(slot)) return 0;
  return (planes[PlaneOf(kind)][slot] & (1u << kind)) != 0 ? 1 : 0;
}

// The kind only picks the plane: asking with kind 0 also answers 1 when the slot holds just kind
// 3, 6 or 22.
int32_t CKruEditEventList::HasAnyInPlane(int32_t slot, int32_t kind) const {
  if (!IsKind(kind) || !IsSlot(slot)) return 0;
  return planes[PlaneOf(kind)][slot] != 0 ? 1 : 0;
}

// The 0 for an unknown kind would leave a walk standing still, so walks must reject such a record
// before stepping.
int32_t CKruEditEventList::KindLength(int32_t kind) { return IsKind(kind) ? kKinds[kind].words : 0; }

// For a plain op the other two arguments are ignored. Op 37 needs them: singer 1 with second op 30
// gives kind 10.
int32_t CKruEditEventList::KindOf(int32_t op, int32_t singer, int32_t secondOp) {
  if (op != kSingerSelect) return op >= 0 && op < kOpWords ? kOpKinds.plain[op] : -1;
  if (secondOp < 0 || secondOp >= kOpWords) return -1;
  return kOpKinds.singer[singer == 0 ? 0 : 1][secondOp];
}

namespace {

// The kind of the record at `at`, -1 for words that make none; and its
// length (0 when it makes none or runs past the stream).
int32_t RecordKindAt(const int32_t* stream, int32_t at) {
  if (at < 0 || at + 3 > kEditStreamWords || stream[at] != 1) return -1;
  const int32_t op = stream[at + 2];
  // Near the end of the stream words 3 and 4 may not exist. They read as -1, and a second op of -1
  // makes no singer kind.
  const int32_t singer = at + 3 < kEditStreamWords ? stream[at + 3] : -1;
  const int32_t second = at + 4 < kEditStreamWords ? stream[at + 4] : -1;
  const int32_t kind = CKruEditEventList::KindOf(op, singer, second);
  if (kind < 0 || at + CKruEditEventList::KindLength(kind) > kEditStreamWords) return -1;
  return kind;
}

}  // namespace

// Returns the record's index, or -1 with insertAt set to the place that keeps the order. With a
// damaged or completely full stream insertAt may stay untouched, so callers should preset it to -1
// as Put does.
int32_t CKruEditEventList::Find(int32_t slot, int32_t kind, int32_t* insertAt) const {
  // With a lead of 8, a note hit at slot 3 is looked up under TIME -5.
  if (kind == kEventNote) slot -= kEditNoteLead;
  int32_t at = 0;
  while (at < kEditStreamWords) {
    if (stream[at] == -1) {
      if (insertAt != nullptr) *insertAt = at;
      return -1;
    }
    const int32_t recordKind = RecordKindAt(stream, at);
    if (recordKind < 0) return -1;  // not a record: a damaged stream has no place to insert
    const int32_t time = stream[at + 1];
    if (time == slot) {
      if (recordKind == kind) return at;
      // Within one TIME the kinds ascend, so the first larger kind ends the search: kind 4 goes in
      // front of a kind 7 already there.
      if (kind < recordKind) {
        if (insertAt != nullptr) *insertAt = at;
        return -1;
      }
    } else if (slot < time) {
      if (insertAt != nullptr) *insertAt = at;
      return -1;
    }
    at += KindLength(recordKind);
  }
  return -1;
}

// Returns 1 when the record is stored and 0 when it is refused. The caller must make words agree
// with slot and kind, as only the length is checked; for a note slot is the hit slot while
// words[1] holds the earlier TIME.
int32_t CKruEditEventList::Put(int32_t slot, int32_t kind, int32_t length, const int32_t* words) {
  if (!IsKind(kind) || length != KindLength(kind) || words == nullptr) return 0;
  const int32_t bitSlot = slot;
  if (!IsSlot(bitSlot)) return 0;
  int32_t insertAt = -1;
  const int32_t found = Find(slot, kind, &insertAt);
  if (found >= 0) {
    // A record of the same kind has the same length, so it is overwritten in place; the bit and
    // freeWords already fit, and this works even with no free words.
    std::memcpy(&stream[found], words, static_cast<size_t>(length) * sizeof(int32_t));
    return 1;
  }
  // The last kEditReserveWords words are held back for bonus markers. With five words free beyond
  // them, a five-word record still fits and a six-word one is refused.
  if (kind != kEventBonusMarker && freeWords - kEditReserveWords < length) return 0;
  if (freeWords < length || insertAt < 0 || insertAt + length > kEditStreamWords) return 0;
  planes[PlaneOf(kind)][bitSlot] |= 1u << kind;
  freeWords -= length;
  // Opens the gap by moving the tail up; the words pushed off the end are free -1 words, which the
  // freeWords test above ensures.
  std::memmove(&stream[insertAt + length], &stream[insertAt],
               static_cast<size_t>(kEditStreamWords - insertAt - length) * sizeof(int32_t));
  std::memcpy(&stream[insertAt], words, static_cast<size_t>(length) * sizeof(int32_t));
  return 1;
}

int32_t CKruEditEventList::Remove(int32_t kind, int32_t slot) {
  if (!HasEvent(slot, kind)) return 0;
  const int32_t at = Find(slot, kind);
  if (at < 0) return 0;
  const int32_t length = KindLength(kind);
  std::memmove(&stream[at], &stream[at + length],
               static_cast<size_t>(kEditStreamWords - at - length) * sizeof(int32_t));
  // In a nearly full stream the move leaves old record words at the end, which would otherwise be
  // read as another record.
  std::fill(&stream[kEditStreamWords - length], &stream[kEditStreamWords], -1);
  planes[PlaneOf(kind)][slot] &= ~(1u << kind);
  freeWords += length;
  return 1;
}

// Drops each kind whose entry is nonzero in a single pass, sliding kept records down to write.
// With records of 6, 9 and 6 words and the middle one dropped, the third moves from 15 to 6, and
// read ends at 21 with write at 12.
int32_t CKruEditEventList::RemoveKinds(const uint8_t (&kinds)[kEditEventKinds]) {
  int32_t read = 0;
  int32_t write = 0;
  int32_t removed = 0;
  while (read < kEditStreamWords && stream[read] != -1) {
    const int32_t kind = RecordKindAt(stream, read);
    // An unreadable record ends the pass; it and what follows are kept and only moved down below.
    if (!IsKind(kind)) break;
    const int32_t length = KindLength(kind);
    if (kinds[kind] != 0) {
      // A note's bit is at its hit slot.
      const int32_t bitSlot = stream[read + 1] + (kind == kEventNote ? kEditNoteLead : 0);
      // The slot comes from the stream's own TIME, so it is checked before it indexes a plane.
      if (IsSlot(bitSlot)) planes[PlaneOf(kind)][bitSlot] &= ~(1u << kind);
      freeWords += length;
      ++removed;
    } else {
      if (write != read) std::memmove(&stream[write], &stream[read], static_cast<size_t>(length) * sizeof(int32_t));
      write += length;
    }
    read += length;
  }
  if (write != read) {
    std::memmove(&stream[write], &stream[read], static_cast<size_t>(kEditStreamWords - read) * sizeof(int32_t));
    // The distance read - write is the number of words removed, so that many at the end become
    // free.
    std::fill(&stream[kEditStreamWords - (read - write)], &stream[kEditStreamWords], -1);
  }
  return removed;
}

// Scans the bits downward and returns a slot, not a stream index; for notes that is the hit slot.
// A slot past the planes starts at the last one, and a negative slot finds nothing.
int32_t CKruEditEventList::FindLastAtOrBefore(int32_t slot, int32_t kind) const {
  if (!IsKind(kind)) return -1;
  for (int32_t s = std::min(slot, kEditPlaneSlots - 1); s >= 0; --s)
    if ((planes[PlaneOf(kind)][s] & (1u << kind)) != 0) return s;
  return -1;
}

// Returns a stream index and, through time, the record's TIME. The walk remembers the latest match
// and stops at the first later record, which the sorting allows. For a note the slot given is a
// hit slot, but the time returned is not.
int32_t CKruEditEventList::FindLastRecordAtOrBefore(int32_t slot, int32_t kind, int32_t* time) const {
  if (kind == kEventNote) slot -= kEditNoteLead;
  int32_t last = -1;
  int32_t lastTime = 0;
  for (int32_t at = 0; at < kEditStreamWords && stream[at] != -1;) {
    const int32_t recordKind = RecordKindAt(stream, at);
    if (recordKind < 0 || stream[at + 1] > slot) break;
    if (recordKind == kind) {
      last = at;
      lastTime = stream[at + 1];
    }
    at += KindLength(recordKind);
  }
  if (last >= 0 && time != nullptr) *time = lastTime;
  return last;
}

int32_t CKruEditEventList::LastTimeAtOrBefore(int32_t slot, int32_t kind) const {
  int32_t time = 0;
  // Without a record the stream's first word stands in (1, or -1 when
  // empty); callers ask only where a record exists or hand it to Remove.
  if (FindLastRecordAtOrBefore(slot, kind, &time) < 0) return stream[0];
  return time;
}

int32_t CKruEditEventList::EndOfRecordsAtOrBefore(int32_t slot, int32_t* time) const {
  // The largest end of each kind's last record at or before the slot (a
  // note's TIME at or before slot - 8), in one walk: each kind's own walk
  // would stop at the first record past its bound, and the end is that of
  // the last record that qualifies (0 when none does).
  int32_t end = 0;
  // Notes close earlier than other kinds: for slot 20 they count up to TIME 12, the rest up to 20.
  // As TIMEs ascend, it never has to reopen.
  bool notesOpen = true;
  for (int32_t at = 0; at < kEditStreamWords && stream[at] != -1;) {
    const int32_t kind = RecordKindAt(stream, at);
    if (kind < 0) break;
    const int32_t recordTime = stream[at + 1];
    // Widened so that subtracting the lead from a very small slot cannot overflow.
    if (static_cast<int64_t>(recordTime) > static_cast<int64_t>(slot) - kEditNoteLead) notesOpen = false;
    if (recordTime > slot) break;
    if (kind != kEventNote || notesOpen) {
      // A note skipped here still lies inside the returned range when a later record qualifies.
      end = at + KindLength(kind);
      if (time != nullptr) *time = recordTime;
    }
    at += KindLength(kind);
  }
  return end;
}

// Writes the kind's starting record at slot 0. Notes, texts and bonus markers have none and give
// 0, as does an unknown kind.
int32_t CKruEditEventList::PutDefault(int32_t kind, bool twoSingers) {
  const CameraKey key{{0.0f, 6.0f, 15.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  const int32_t noPreset = static_cast<int32_t>(kEditNoPreset);
  switch (kind) {
    case kEventStageSet:
      return PutStageSet(0, 0);
    case kEventCamera:
      return PutCamera(0, key, key, noPreset, 0, 0.0f, 1.0f);
    case kEventStageEffect:
      return PutStageEffect(-1, 0, 1.0f);
    default:
      break;
  }
  if (!IsKind(kind) || kind == kEventNote || kind == kEventText || kind == kEventBonusMarker) return 0;
  // Reduces a second singer's kind to its pair's first kind, so one case serves both: kind 13
  // becomes first 12 with singer 1.
  int32_t singer = 0;
  int32_t first = kind;
  for (const auto& pair : kSingerPairs) {
    if (pair[1] == kind) {
      singer = 1;
      first = pair[0];
    }
  }
  // The flag only changes the positions, to -3 and 3 instead of the middle; the second singer's
  // records are written either way.
  const float x = twoSingers ? (singer == 0 ? -3.0f : 3.0f) : 0.0f;
  const Gap::Math::igVec3f at{x, 0.0f, 0.0f};
  switch (first) {
    case 1:
      return PutSingerEnabled(singer, 1, 0);
    case 2:
      return PutMotion(singer, 0, 0, 0, 1.0f, 0.0f);
    case 4:
      return PutExpression(singer, 21, 0);
    case 7:
      return PutMouthShape(singer, 8, 0);
    case 12:
      return PutMove(singer, 0, at, at, noPreset, 0, 0.0f, 0.0f);
    case 14:
      return PutShown(singer, 1, 0);
    case 16:
      return PutAutoFace(singer, 0, 0);
    case 18:
      return PutEyePreset(singer, 0, 0, 0);
    case 20:
      return PutHandItem(singer, -1, 0);
    case 24:
      return PutModelAttach(singer, 0, 0);
    default:
      return 0;
  }
}

void CKruEditEventList::ResetWithDefaults(bool twoSingers) {
  Reset();
  // Ascending kinds all at slot 0 mean that each record lands behind the previous one.
  for (int32_t kind = 0; kind < kEditEventKinds; ++kind) PutDefault(kind, twoSingers);
}

int32_t CKruEditEventList::PutStageSet(int32_t stageSlot, int32_t slot) {
  const int32_t words[] = {1, slot, 15, -1, 14, stageSlot + 1};
  return Put(slot, kEventStageSet, 6, words);
}

int32_t CKruEditEventList::PutSingerEnabled(int32_t singer, int32_t on, int32_t slot) {
  // Only the low byte of on is stored, so 256 would be kept as 0.
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 44, on & 0xFF};
  return Put(slot, SingerKind(1, singer), 6, words);
}

int32_t CKruEditEventList::PutMotion(int32_t singer, int32_t motionSlot, int32_t blend, int32_t slot, float speed,
                                     float start) {
  // The words do not follow the parameter order: speed comes before blend, and start is last.
  const int32_t words[] = {
      1, slot, 37, singer == 0 ? 0 : 1, 27, motionSlot, Thousandths(speed), blend & 0xFF, Thousandths(start)};
  return Put(slot, SingerKind(2, singer), 9, words);
}

int32_t CKruEditEventList::PutCamera(int32_t duration, const CameraKey& start, const CameraKey& end, int32_t preset,
                                     int32_t slot, float easePoint, float easeStrength) {
  // Words 4 to 12 hold the start key, 13 to 21 the end key and the last two the easing. GetCamera
  // reads by the same indices.
  int32_t words[24] = {1, slot, 31, PackPreset(duration, preset)};
  PackKey(&words[4], start);
  PackKey(&words[13], end);
  words[22] = Thousandths(easePoint);
  words[23] = Thousandths(easeStrength);
  return Put(slot, kEventCamera, 24, words);
}

int32_t CKruEditEventList::PutExpression(int32_t singer, int32_t preset, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 30, preset};
  return Put(slot, SingerKind(4, singer), 6, words);
}

int32_t CKruEditEventList::PutNote(int32_t type, int32_t holdLength, int32_t hitSlot, float x, float y, float angle) {
  const int32_t words[] = {
      1, hitSlot - kEditNoteLead, 35, type, Thousandths(x), Thousandths(y), Thousandths(angle), holdLength};
  // Passes the hit slot, not the TIME in the words, because the bit sits at the hit slot and Find
  // subtracts the lead itself.
  return Put(hitSlot, kEventNote, 8, words);
}

int32_t CKruEditEventList::PutTextEvent(int32_t line, int32_t span, int32_t slot) {
  const int32_t words[] = {1, slot, 34, line + 1, span};
  return Put(slot, kEventText, 5, words);
}

int32_t CKruEditEventList::PutMouthShape(int32_t singer, int32_t shape, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 36, shape};
  return Put(slot, SingerKind(7, singer), 6, words);
}

int32_t CKruEditEventList::PutMove(int32_t singer, int32_t duration, const Gap::Math::igVec3f& from,
                                   const Gap::Math::igVec3f& to, int32_t preset, int32_t slot, float startAngle,
                                   float endAngle) {
  // Only x and z of both points are kept; their y is dropped.
  const int32_t words[] = {1,
                           slot,
                           37,
                           singer == 0 ? 0 : 1,
                           38,
                           PackPreset(duration, preset),
                           Thousandths(from.x),
                           Thousandths(from.z),
                           Thousandths(to.x),
                           Thousandths(to.z),
                           Thousandths(startAngle),
                           Thousandths(endAngle)};
  return Put(slot, SingerKind(12, singer), 12, words);
}

int32_t CKruEditEventList::PutShown(int32_t singer, int32_t shown, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 39, shown & 0xFF};
  return Put(slot, SingerKind(14, singer), 6, words);
}

int32_t CKruEditEventList::PutAutoFace(int32_t singer, int32_t value, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 40, value};
  return Put(slot, SingerKind(16, singer), 6, words);
}

int32_t CKruEditEventList::PutEyePreset(int32_t singer, int32_t preset, int32_t span, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 41, preset, span};
  return Put(slot, SingerKind(18, singer), 7, words);
}

int32_t CKruEditEventList::PutHandItem(int32_t singer, int32_t itemSlot, int32_t slot) {
  // The slot is stored unshifted, unlike in PutStageSet, so the default of -1 stays -1.
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 42, itemSlot};
  return Put(slot, SingerKind(20, singer), 6, words);
}

int32_t CKruEditEventList::PutStageEffect(int32_t effectSlot, int32_t slot, float speed) {
  const int32_t words[] = {1, slot, 43, effectSlot, Thousandths(speed)};
  return Put(slot, kEventStageEffect, 5, words);
}

int32_t CKruEditEventList::PutBonusMarker(int32_t value, int32_t slot) {
  const int32_t words[] = {1, slot, 26, value};
  // May use the reserved words, so four free words are enough.
  return Put(slot, kEventBonusMarker, 4, words);
}

int32_t CKruEditEventList::PutModelAttach(int32_t singer, int32_t attached, int32_t slot) {
  const int32_t words[] = {1, slot, 37, singer == 0 ? 0 : 1, 48, attached & 0xFF};
  return Put(slot, SingerKind(24, singer), 6, words);
}

int32_t CKruEditEventList::GetNote(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength,
                                   int32_t hitSlot) const {
  const int32_t at = Find(hitSlot, kEventNote);
  if (at < 0) {
    // Without a note the type is set to 12 and the other outputs keep their old values, so callers
    // should check the result.
    if (type != nullptr) *type = 12;
    return 0;
  }
  const int32_t* r = &stream[at];
  if (type != nullptr) *type = r[3];
  if (x != nullptr) *x = FromThousandths(r[4]);
  if (y != nullptr) *y = FromThousandths(r[5]);
  if (angle != nullptr) *angle = FromThousandths(r[6]);
  if (holdLength != nullptr) *holdLength = r[7];
  return 1;
}

int32_t CKruEditEventList::GetCamera(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint,
                                     float* easeStrength, int32_t* preset, int32_t slot) const {
  const int32_t at = Find(slot, kEventCamera);
  if (at < 0) return 0;
  const int32_t* r = &stream[at];
  // Must be unsigned before the split: preset 65535 with duration 0 is stored as -131071, which
  // reads as 4294836225, or 65535 times 65535.
  const uint32_t packed = static_cast<uint32_t>(r[3]);
  if (duration != nullptr) *duration = static_cast<int32_t>(packed % kEditNoPreset);
  if (preset != nullptr) *preset = static_cast<int32_t>(packed / kEditNoPreset);
  if (start != nullptr) UnpackKey(&r[4], start);
  if (end != nullptr) UnpackKey(&r[13], end);
  if (easePoint != nullptr) *easePoint = FromThousandths(r[22]);
  if (easeStrength != nullptr) *easeStrength = FromThousandths(r[23]);
  return 1;
}

int32_t CKruEditEventList::GetTextEvent(int32_t* line, int32_t* span, int32_t slot) const {
  const int32_t at = Find(slot, kEventText);
  if (at < 0) return 0;
  if (line != nullptr) *line = stream[at + 3] - 1;
  if (span != nullptr) *span = stream[at + 4];
  return 1;
}
