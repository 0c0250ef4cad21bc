/*
 * Bounds a card's numbers and texts on the way in and guards its table choices on the way out.
 * Init builds a new own card by clearing it, passing the defaults through the setters and asking
 * the clock and the wireless adapter for an identity. CopyProfileCard sends another card through
 * the same setters, so values from a peer are bounded as they are copied. Choices are stored
 * unchecked, so code that indexes a table with one must use the entry getters.
 */
#include "game/app/save/tagProfileCard.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "game/app/save/DefaultCardTexts.h"
#include "platform/io/io.h"
#include "platform/rtc/rtc.h"
#include "platform/wlan/wlan.h"

// The card is stored and sent byte for byte: its size and the places of its
// fields are part of the save file and of the peer record.
static_assert(std::is_standard_layout_v<tagProfileCard>);
// Copying the card as raw bytes depends on this; a virtual function or a std::string member would
// break it.
static_assert(std::is_trivially_copyable_v<tagProfileCard>);
static_assert(offsetof(tagProfileCard, protectedFlag) == 0);
static_assert(offsetof(tagProfileCard, creationTime) == 8);
static_assert(offsetof(tagProfileCard, consoleIdentity) == 16);
static_assert(offsetof(tagProfileCard, name) == 24);
// The name covers bytes 24 to 54, so one byte of padding brings the next int32_t to 56, a multiple
// of four.
static_assert(offsetof(tagProfileCard, padding55) == 55);
static_assert(offsetof(tagProfileCard, firstChoice) == 56);
static_assert(offsetof(tagProfileCard, titleChoice) == 60);
static_assert(offsetof(tagProfileCard, songText) == 64);
static_assert(offsetof(tagProfileCard, comment) == 101);
static_assert(offsetof(tagProfileCard, padding162) == 162);
static_assert(offsetof(tagProfileCard, singerChoice) == 164);
static_assert(offsetof(tagProfileCard, memo) == 168);
static_assert(offsetof(tagProfileCard, padding229) == 229);
static_assert(offsetof(tagProfileCard, playTime) == 232);
static_assert(offsetof(tagProfileCard, points) == 240);
static_assert(offsetof(tagProfileCard, overallRate) == 244);
static_assert(offsetof(tagProfileCard, difficultyRate) == 248);
static_assert(offsetof(tagProfileCard, roomRate) == 264);
static_assert(offsetof(tagProfileCard, moduleRate) == 268);
static_assert(offsetof(tagProfileCard, collectionRate) == 272);
static_assert(offsetof(tagProfileCard, titleRate) == 276);
static_assert(offsetof(tagProfileCard, counterTotal) == 280);
static_assert(offsetof(tagProfileCard, padding282) == 282);

namespace {

// Copies at most `limit` bytes of a zero-terminated text, zero-filling the
// rest of those bytes; the field's last byte (at `limit`) is never written.
void CopyText(char* field, const char* text, std::size_t limit) {
  std::size_t n = 0;
  // A null text leaves n at 0, which clears the field up to the limit.
  if (text != nullptr) {
    // The limit is tested before the byte is read, so a source with no zero is not read past it.
    // With a limit of 30, a 40-byte text keeps its first 30 bytes and a 5-byte text is followed by
    // 25 zeros.
    while (n < limit && text[n] != 0) {
      field[n] = text[n];
      ++n;
    }
  }
  std::memset(field + n, 0, limit - n);
}

// A rate not a number (a peer may send one) counts as 0.
float ClampRate(float percent) { return percent >= 0.0f ? std::min(percent, 100.0f) : 0.0f; }

}  // namespace

void tagProfileCard::Clear() {
  protectedFlag = 0;
  creationTime = 0;
  std::memset(consoleIdentity, 0, sizeof consoleIdentity);
  // The texts are cleared over their full size, including the last byte that the text setters
  // never write. That byte is what ends a text filling the rest of its field.
  std::memset(name, 0, sizeof name);
  firstChoice = 0;
  titleChoice = 0;
  std::memset(songText, 0, sizeof songText);
  std::memset(comment, 0, sizeof comment);
  singerChoice = 0;
  std::memset(memo, 0, sizeof memo);
  playTime = 0;
  points = 0;
  overallRate = 0.0f;
  std::fill(std::begin(difficultyRate), std::end(difficultyRate), 0.0f);
  roomRate = 0.0f;
  moduleRate = 0.0f;
  collectionRate = 0.0f;
  titleRate = 0.0f;
  counterTotal = 0;
}

void tagProfileCard::Init() {
  // Must come first: the time and identity below are written only when their calls succeed, and
  // otherwise keep the zeros set here.
  Clear();
  SetName(kDefaultCardName);
  SetFirstChoice(2);
  SetTitleChoice(0);
  SetSongText(kDefaultCardSongText);
  SetComment(kDefaultCardComment);
  SetMemo(kDefaultCardMemo);
  SetSingerChoice(0);
  ScePspDateTime local{};
  SceUInt64 seconds = 0;
  if (sceRtcGetCurrentClockLocalTime(&local) == 0 && sceRtcGetTime64_t(&local, &seconds) == 0) {
    creationTime = seconds;
  }
  // Starts zeroed so that bytes the call does not write are the same on each run; HasSameIdentity
  // compares all eight.
  uint8_t address[8] = {};
  if (sceWlanGetEtherAddr(address) == 0) SetConsoleIdentity(address);
}

void tagProfileCard::SetConsoleIdentity(const uint8_t* bytes) {
  // Reads eight bytes unconditionally, so unlike the text setters it does not accept null.
  std::memcpy(consoleIdentity, bytes, sizeof consoleIdentity);
}
void tagProfileCard::SetName(const char* text) { CopyText(name, text, sizeof name - 1); }
void tagProfileCard::SetSongText(const char* text) { CopyText(songText, text, sizeof songText - 1); }
void tagProfileCard::SetComment(const char* text) { CopyText(comment, text, sizeof comment - 1); }
void tagProfileCard::SetMemo(const char* text) { CopyText(memo, text, sizeof memo - 1); }
void tagProfileCard::SetPoints(uint32_t value) { points = std::min<uint32_t>(value, 99999999); }
void tagProfileCard::SetOverallRate(float percent) { overallRate = ClampRate(percent); }
void tagProfileCard::SetDifficultyRate(int32_t difficulty, float percent) {
  if (difficulty >= 0 && difficulty < 4) difficultyRate[difficulty] = ClampRate(percent);
}
void tagProfileCard::SetRoomRate(float percent) { roomRate = ClampRate(percent); }
void tagProfileCard::SetModuleRate(float percent) { moduleRate = ClampRate(percent); }
void tagProfileCard::SetCollectionRate(float percent) { collectionRate = ClampRate(percent); }
void tagProfileCard::SetTitleRate(float percent) { titleRate = ClampRate(percent); }
void tagProfileCard::SetCounterTotal(uint32_t value) {
  // The limit has to be applied before the cast: 70000 cast directly would wrap to 4464 instead of
  // giving 9999.
  counterTotal = static_cast<uint16_t>(std::min<uint32_t>(value, 9999));
}

float tagProfileCard::DifficultyRate(int32_t difficulty) const {
  return difficulty >= 0 && difficulty < 4 ? difficultyRate[difficulty] : 0.0f;
}

float tagProfileCard::AverageDifficultyRate() const {
  // A rate of 0 still counts in the divisor: 100, 50, 0 and 0 average to 37.5.
  return (difficultyRate[0] + difficultyRate[1] + difficultyRate[2] + difficultyRate[3]) / 4.0f;
}

bool tagProfileCard::HasSameIdentity(const tagProfileCard& other) const {
  // Name, texts and progress are left out, so a card still matches an older copy of itself after
  // they change.
  return creationTime == other.creationTime &&
         std::memcmp(consoleIdentity, other.consoleIdentity, sizeof consoleIdentity) == 0;
}

std::string_view tagProfileCard::Text(const char* field, std::size_t limit) {
  // The search stops at the limit, so a field without a zero gives a view of exactly that length.
  // The view points into the card and must not outlive it.
  const void* end = std::memchr(field, 0, limit);
  return {field, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : limit};
}

int32_t tagProfileCard::GetFirstChoiceEntry() const {
  // The choice is signed and may hold anything, so both ends are tested: 3 and -1 both give entry
  // 0.
  return firstChoice >= 0 && firstChoice < kCardFirstChoices ? firstChoice : 0;
}

int32_t tagProfileCard::GetTitleEntry() const {
  return titleChoice >= 0 && titleChoice < kCardTitles ? titleChoice : 0;
}

int32_t tagProfileCard::GetSingerPortrait() const {
  return singerChoice >= 0 && singerChoice < kCardSingers ? singerChoice : -1;
}

// A plain assignment would carry unbounded values across; here points of 4,000,000,000 arrive as
// 99,999,999 and a rate that is not a number arrives as 0.
void CopyProfileCard(tagProfileCard& destination, const tagProfileCard& source) {
  destination.SetProtected(source.protectedFlag);
  destination.SetCreationTime(source.creationTime);
  destination.SetConsoleIdentity(source.consoleIdentity);
  // The text setters read at most 30, 36, 60 and 60 bytes, within the
  // source's fields: a received card need not be zero-terminated.
  destination.SetName(source.name);
  destination.SetFirstChoice(source.firstChoice);
  destination.SetTitleChoice(source.titleChoice);
  destination.SetSongText(source.songText);
  destination.SetComment(source.comment);
  destination.SetSingerChoice(source.singerChoice);
  destination.SetMemo(source.memo);
  destination.SetPlayTime(source.playTime);
  destination.SetPoints(source.points);
  destination.SetOverallRate(source.overallRate);
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    destination.SetDifficultyRate(difficulty, source.difficultyRate[difficulty]);
  }
  destination.SetRoomRate(source.roomRate);
  destination.SetModuleRate(source.moduleRate);
  destination.SetCollectionRate(source.collectionRate);
  destination.SetTitleRate(source.titleRate);
  destination.SetCounterTotal(source.counterTotal);
}
