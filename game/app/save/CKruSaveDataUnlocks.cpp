// The unlock bit sets of the save record, their readers and the percentages
// of content owned.
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/app/save/SaveBits.h"

namespace {

// Extra songs have the numbers 47 to 55 but bits 0 to 8 in their own unlock set, so this offset is
// subtracted before a lookup: song 50 is bit 3.
constexpr int32_t kSongOffsetForExtras = 47;
constexpr int32_t kExtraSongCount = 9;

bool IsExtraSong(int32_t song) { return song >= kSongOffsetForExtras && song < kSongOffsetForExtras + kExtraSongCount; }

}  // namespace

// A negative offset in the layout means the kind has no such set, and the call does nothing.
// Otherwise the unlock bit and its "new" mark are handled in one call. The card percentage is
// refreshed after the bit is written, because it is counted from the bits, and this happens even
// if nothing changed.
int32_t CKruSaveData::SetUnlockA(UnlockKind kind, int32_t n, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  if (layout.setA < 0) return 0;
  const int32_t changed = SetBitMarked(n, value, layout.width, At(layout.setA), At(layout.marksA));
  RefreshKindPercent(kind);
  return changed;
}

// Works as SetUnlockA does, but leaves the card alone. A result of 1 also raises flag byte 5,
// which stays set until SetFlagByte lowers it.
int32_t CKruSaveData::SetUnlockB(UnlockKind kind, int32_t n, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  if (layout.setB < 0) return 0;
  const int32_t changed = SetBitMarked(n, value, layout.width, At(layout.setB), At(layout.marksB));
  if (changed == 1) flags_[5] = 1;
  return changed;
}

int32_t CKruSaveData::SetUnlockC(UnlockKind kind, int32_t n, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  return layout.setC < 0 ? 0 : SetBit(n, value, layout.width, At(layout.setC));
}

// The common reader behind the unlock and mark tests. The offset picks the set, while the kind
// gives the width, so the sets of one kind share one width. A kind without the set answers 0.
int32_t CKruSaveData::TestIn(int32_t offset, UnlockKind kind, int32_t n) const {
  return offset < 0 ? 0 : TestBit(n, LayoutOf(kind).width, At(offset));
}

int32_t CKruSaveData::TestUnlockA(UnlockKind kind, int32_t n) const { return TestIn(LayoutOf(kind).setA, kind, n); }

int32_t CKruSaveData::TestUnlockB(UnlockKind kind, int32_t n) const { return TestIn(LayoutOf(kind).setB, kind, n); }

int32_t CKruSaveData::TestUnlockC(UnlockKind kind, int32_t n) const { return TestIn(LayoutOf(kind).setC, kind, n); }

int32_t CKruSaveData::IsNewA(UnlockKind kind, int32_t n) const { return TestIn(LayoutOf(kind).marksA, kind, n); }

int32_t CKruSaveData::IsNewB(UnlockKind kind, int32_t n) const { return TestIn(LayoutOf(kind).marksB, kind, n); }

// Touches only the mark: the unlock bit and the card percentage stay as they are. This is the way
// to clear "new" without taking the content away.
int32_t CKruSaveData::SetNewMarkA(UnlockKind kind, int32_t n, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  return layout.marksA < 0 ? 0 : SetBit(n, value, layout.width, At(layout.marksA));
}

int32_t CKruSaveData::SetNewMarkB(UnlockKind kind, int32_t n, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  return layout.marksB < 0 ? 0 : SetBit(n, value, layout.width, At(layout.marksB));
}

int32_t CKruSaveData::SetSongDifficulty(int32_t difficulty, int32_t song, int32_t value) {
  if (difficulty < 0 || difficulty >= kDifficulties) return 0;
  // The difficulties have separate sets laid out 6 offsets apart, so difficulty 2 starts at
  // kSongDifficultySets + 12. The range check above keeps the offset inside this block, and
  // TestSongDifficulty must use the same step.
  return SetBit(song, value, kSongDifficultyWidth, At(kSongDifficultySets + 6 * difficulty));
}

int32_t CKruSaveData::TestSongDifficulty(int32_t difficulty, int32_t song) const {
  if (difficulty < 0 || difficulty >= kDifficulties) return 0;
  return TestBit(song, kSongDifficultyWidth, At(kSongDifficultySets + 6 * difficulty));
}

// Uses the counts offset without testing it for a negative value, so the layout of kLayoutTypes
// must have a count array. The count is limited to 9, as in the other count writers.
void CKruSaveData::SetLayoutTypeCount(int32_t type, int32_t value) {
  const UnlockKindLayout& layout = LayoutOf(UnlockKind::kLayoutTypes);
  SetByteClamped(type, layout.entries, value, 9, reinterpret_cast<int8_t*>(At(layout.counts)));
}

int32_t CKruSaveData::GetOwnedCount(UnlockKind kind, int32_t n) const {
  const UnlockKindLayout& layout = LayoutOf(kind);
  return layout.counts < 0 ? 0 : GetByte(n, layout.entries, reinterpret_cast<const int8_t*>(At(layout.counts)));
}

void CKruSaveData::AddOwnedCount(UnlockKind kind, int32_t n, int32_t delta) {
  const UnlockKindLayout& layout = LayoutOf(kind);
  if (layout.counts >= 0) AddByteClamped(n, layout.entries, delta, 9, reinterpret_cast<int8_t*>(At(layout.counts)));
}

// Takes one from the stock through the same clamped add as AddOwnedCount. It relies on kSixKind
// having a count array, since the offset is not tested here.
void CKruSaveData::UseConditionStock(int32_t kind) {
  const UnlockKindLayout& layout = LayoutOf(UnlockKind::kSixKind);
  AddByteClamped(kind, layout.entries, -1, 9, reinterpret_cast<int8_t*>(At(layout.counts)));
}

bool CKruSaveData::OwnedCountAtLeast(UnlockKind kind, int32_t n, int32_t value) const {
  const UnlockKindLayout& layout = LayoutOf(kind);
  return layout.counts >= 0 &&
         ByteAtLeast(n, layout.entries, value, reinterpret_cast<const int8_t*>(At(layout.counts)));
}

bool CKruSaveData::IsModuleOwned(int32_t module) const { return TestUnlockA(UnlockKind::kModules, module) != 0; }

// A number outside the singer range counts as available, so callers can pass a "no singer" value
// without a test of their own. Only real singers are looked up in the unlock set.
bool CKruSaveData::IsSingerAvailable(int32_t singer) const {
  return singer < 0 || singer >= kSingers || TestUnlockA(UnlockKind::kSingers, singer) != 0;
}

// Built-in songs use their number as the bit, while extra songs are moved down to start at 0 in a
// second set. A number in neither range is not owned. IsSongNew splits the numbers in the same way
// and must stay in step.
bool CKruSaveData::IsSongOwned(int32_t song) const {
  if (song >= 0 && song < kBuiltInSongs) return TestUnlockA(UnlockKind::kSongs, song) != 0;
  return IsExtraSong(song) && TestUnlockA(UnlockKind::kExtraSongs, song - kSongOffsetForExtras) != 0;
}

bool CKruSaveData::IsSongNew(int32_t song) const {
  if (song >= 0 && song < kBuiltInSongs) return IsNewA(UnlockKind::kSongs, song) != 0;
  return IsExtraSong(song) && IsNewA(UnlockKind::kExtraSongs, song - kSongOffsetForExtras) != 0;
}

int32_t CKruSaveData::SetSongNewMark(int32_t song, int32_t value) {
  return SetNewMarkA(UnlockKind::kSongs, song, value);
}

bool CKruSaveData::IsCollectionOwned(int32_t entry) const { return TestUnlockA(UnlockKind::kCollection, entry) != 0; }

// Group 0 consists of song 46 alone, and group 1 of the first 46 entries of the song list. Other
// groups have nothing new.
bool CKruSaveData::AnySongNew(int32_t group) const {
  if (group == 0) return IsSongNew(46);
  if (group != 1) return false;
  for (int32_t n = 0; n < 46; ++n) {
    if (IsSongNew(SongList(n))) return true;
  }
  return false;
}

// Stops at the first marked module; a singer with a module count of 0 gives false.
bool CKruSaveData::AnyModuleNewForSinger(int32_t singer) const {
  for (int32_t n = 0; n < SingerModuleCount(singer); ++n) {
    if (IsNewA(UnlockKind::kModules, SingerModuleAt(singer, n)) != 0) return true;
  }
  return false;
}

// Keeps the player's own card in step with the unlock sets. The four room kinds share one rate
// because RoomCollectionPercent counts them together. Kinds that reach the default have no rate
// refreshed here, so a new kind shown on the card needs a case.
void CKruSaveData::RefreshKindPercent(UnlockKind kind) {
  switch (kind) {
    case UnlockKind::kModules:
      ownCard_.SetModuleRate(ModulePercent());
      break;
    case UnlockKind::kLayoutCategories:
    case UnlockKind::kLayoutTypes:
    case UnlockKind::kRoomItems:
    case UnlockKind::kSecondRoomItems:
      ownCard_.SetRoomRate(RoomCollectionPercent());
      break;
    case UnlockKind::kCollection:
      ownCard_.SetCollectionRate(CollectionPercent());
      break;
    case UnlockKind::kTitles:
      ownCard_.SetTitleRate(TitlePercent());
      break;
    default:
      break;
  }
}

namespace {

// Built-in song slots 0..45 whose record passes the test, on one difficulty
// or, for -1, on each of the four.
int32_t CountRecords(const SaveSongRecord (&songs)[kSongSlots], bool (*test)(const SaveDifficultyRecord&),
                     int32_t difficulty) {
  int32_t count = 0;
  for (int32_t slot = 0; slot < 46; ++slot) {
    for (int32_t d = 0; d < kDifficulties; ++d) {
      // A negative difficulty lets all records through, up to 46 * 4 = 184; a given one leaves at
      // most 46. The callers divide by these two numbers, so the loop bounds and the divisors must
      // change together.
      if ((difficulty < 0 || d == difficulty) && test(songs[slot].difficulties[d])) ++count;
    }
  }
  return count;
}

}  // namespace

float CKruSaveData::ClearedPercent() const { return Percent(CountRecords(songs_, IsCleared, -1), 184); }

// An out-of-range difficulty is stopped here, because CountRecords would take a negative one as
// "all four" and the divisor of 46 would no longer fit.
float CKruSaveData::ClearedPercent(int32_t difficulty) const {
  if (difficulty < 0 || difficulty >= kDifficulties) return 0.0f;
  return Percent(CountRecords(songs_, IsCleared, difficulty), 46);
}

float CKruSaveData::TopRankPercent() const { return Percent(CountRecords(songs_, HasTopRank, -1), 184); }

float CKruSaveData::TopRankPercent(int32_t difficulty) const {
  if (difficulty < 0 || difficulty >= kDifficulties) return 0.0f;
  return Percent(CountRecords(songs_, HasTopRank, difficulty), 46);
}

// The divisor is the sum of the four loop bounds: 16 + 13 + 51 + 49 = 129. The sum works because
// TestUnlockA answers as a number to add.
float CKruSaveData::RoomCollectionPercent() const {
  int32_t count = 0;
  for (int32_t n = 0; n < 16; ++n) count += TestUnlockA(UnlockKind::kLayoutCategories, n);
  for (int32_t n = 0; n < 13; ++n) count += TestUnlockA(UnlockKind::kLayoutTypes, n);
  for (int32_t n = 0; n < 51; ++n) count += TestUnlockA(UnlockKind::kRoomItems, n);
  for (int32_t n = 0; n < 49; ++n) count += TestUnlockA(UnlockKind::kSecondRoomItems, n);
  return Percent(count, 129);
}

float CKruSaveData::ModulePercent() const {
  const UnlockKindLayout& layout = LayoutOf(UnlockKind::kModules);
  return PercentOfBits(0, 105, layout.width, At(layout.setA));
}

float CKruSaveData::CollectionPercent() const {
  const UnlockKindLayout& layout = LayoutOf(UnlockKind::kCollection);
  return PercentOfBits(0, 206, layout.width, At(layout.setA));
}

float CKruSaveData::TitlePercent() const {
  int32_t count = 0;
  // Title 95 is left out of the count, so indexes 0 to 102 give 103 - 1 = 102 titles, the divisor
  // below.
  for (int32_t n = 0; n <= 102; ++n) count += n == 95 ? 0 : TestUnlockA(UnlockKind::kTitles, n);
  return Percent(count, 102);
}

// Built-in and extra songs are counted from their separate sets, here by bit number, so the extra
// songs need no offset of 47.
float CKruSaveData::SongPercent() const {
  int32_t count = 0;
  for (int32_t n = 0; n < kBuiltInSongs; ++n) count += TestUnlockA(UnlockKind::kSongs, n);
  for (int32_t n = 0; n < kExtraSongCount; ++n) count += TestUnlockA(UnlockKind::kExtraSongs, n);
  return Percent(count, 56);
}

// The divisor is counted along with the owned songs, so it follows the SongGroup table. Extra
// songs are not part of it, and a group without songs reaches Percent as 0 of 0.
float CKruSaveData::SongPercentOfGroup(int32_t group) const {
  int32_t count = 0;
  int32_t total = 0;
  for (int32_t n = 0; n < kBuiltInSongs; ++n) {
    if (SongGroup(n) != group) continue;
    ++total;
    count += TestUnlockA(UnlockKind::kSongs, n);
  }
  return Percent(count, total);
}

// Each of slots 0 to 45 needs a clear on this difficulty or above; the first slot without one ends
// the search. An out-of-range difficulty gives false, as IsClearedFrom refuses it.
bool CKruSaveData::AllClearedFrom(int32_t difficulty) const {
  for (int32_t slot = 0; slot < 46; ++slot) {
    if (!IsClearedFrom(slot, difficulty)) return false;
  }
  return true;
}
