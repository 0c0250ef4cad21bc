// The 288-byte profile card: the player's name and texts, a console identity
// (creation time and MAC address) and a summary of progress. Kept byte for
// byte in the system save record and in the sharing peer record, so its
// layout is a file format; the setters are the only writers of a field and
// bound what they store. It lives beside the save record that embeds it; the
// received list kept in that record is handled in game/hub/cards.
#pragma once

#include <cstdint>
#include <string_view>

// Entries of the tables a card's choices select.
inline constexpr int32_t kCardFirstChoices = 3;
inline constexpr int32_t kCardTitles = 103;
inline constexpr int32_t kCardSingers = 9;

// The record stays trivial (no constructor): it is stored, sent and cleared
// as bytes. A new card is made by Init.
struct tagProfileCard {
  // Zero every field; padding and the last byte of each text are kept.
  void Clear();
  // A new own card: cleared, the default texts and choices, the creation time
  // from the local clock and the identity from the wireless adapter.
  void Init();

  void SetProtected(uint8_t value) { protectedFlag = value; }
  void SetCreationTime(uint64_t seconds) { creationTime = seconds; }
  void SetConsoleIdentity(const uint8_t* bytes);  // copies 8 bytes
  void SetName(const char* text);                 // at most 30 bytes, zero-padded
  void SetSongText(const char* text);             // at most 36
  void SetComment(const char* text);              // at most 60
  void SetMemo(const char* text);                 // at most 60
  // Choices are stored unchecked; their readers below guard the tables.
  void SetFirstChoice(int32_t value) { firstChoice = value; }
  void SetTitleChoice(int32_t value) { titleChoice = value; }
  void SetSingerChoice(int32_t value) { singerChoice = value; }
  void SetPlayTime(uint64_t microseconds) { playTime = microseconds; }
  void SetPoints(uint32_t value);                             // min(value, 99,999,999)
  void SetOverallRate(float percent);                         // rates clamped to 0..100
  void SetDifficultyRate(int32_t difficulty, float percent);  // 0..3, else nothing
  void SetRoomRate(float percent);
  void SetModuleRate(float percent);
  void SetCollectionRate(float percent);
  void SetTitleRate(float percent);
  void SetCounterTotal(uint32_t value);  // min(value, 9,999)

  bool IsProtected() const { return protectedFlag != 0; }
  // An empty card in the received list is a free slot.
  bool IsEmpty() const { return name[0] == 0; }
  // Two cards are the same card when their creation times and all eight
  // identity bytes are equal.
  bool HasSameIdentity(const tagProfileCard& other) const;
  // The texts, read within their fields whatever bytes a loaded or received
  // card holds: at most 30, 36, 60 and 60 bytes.
  std::string_view GetName() const { return Text(name, sizeof name - 1); }
  std::string_view GetSongText() const { return Text(songText, sizeof songText - 1); }
  std::string_view GetComment() const { return Text(comment, sizeof comment - 1); }
  std::string_view GetMemo() const { return Text(memo, sizeof memo - 1); }
  // A received card's choices may hold anything: the first choice outside
  // 0..2 and the title outside 0..102 show entry 0, a singer outside 0..8 no
  // portrait (-1).
  int32_t GetFirstChoiceEntry() const;
  int32_t GetTitleEntry() const;
  int32_t GetSingerPortrait() const;
  // The per-difficulty rate, 0 outside 0..3.
  float DifficultyRate(int32_t difficulty) const;
  // The four per-difficulty rates summed and divided by 4.
  float AverageDifficultyRate() const;

  uint8_t protectedFlag;
  uint8_t padding1[7];
  alignas(8) uint64_t creationTime;
  uint8_t consoleIdentity[8];
  char name[31];
  uint8_t padding55;
  int32_t firstChoice;
  int32_t titleChoice;
  char songText[37];
  char comment[61];
  uint8_t padding162[2];
  int32_t singerChoice;
  char memo[61];
  uint8_t padding229[3];
  alignas(8) uint64_t playTime;
  uint32_t points;
  float overallRate;
  float difficultyRate[4];
  float roomRate;
  float moduleRate;
  float collectionRate;
  float titleRate;
  uint16_t counterTotal;
  uint8_t padding282[6];

 private:
  static std::string_view Text(const char* field, std::size_t limit);
};

static_assert(sizeof(tagProfileCard) == 288);

// Copies `source` into `destination` field by field through the setters, so
// points, rates, counter and texts arrive bounded; the padding and the last
// byte of each destination text are not written. The choices pass as they are.
void CopyProfileCard(tagProfileCard& destination, const tagProfileCard& source);
