// Questions the play scene answers from its song: the script's stop time,
// the notice window's lines, the difficulty level and the duet partner.
#include <cstring>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "game/play/SongTable.h"

namespace play {
namespace {

// Answers questions from song data without changing what is loaded; the notice lines are the one
// thing built and stored. Edit play and extra songs are told apart by songSource_ and songId_, as
// their levels do not come from a song record. Input out of range gets a fixed answer, 0 or -1,
// instead of a table read.
constexpr float kScriptTimeUnitSeconds = 1e-5f;
constexpr int32_t kDuetPartnerCount = 9;
constexpr size_t kNoticeTextBytes = sizeof(UnlockNotice::text);
constexpr int32_t kDuetPartners[2][kDuetPartnerCount] = {
    {0, 61, 69, 75, 83, 90, 97, 100, 103},   // song 30
    {38, 62, 70, 76, 84, 91, 99, 102, 105},  // song 42
};

}  // namespace

// Walks the script command by command to the first kOpFinish and converts the word before it, so
// 12300000 gives 123 seconds. Null words or a script without a stop give 0.
float GetScriptEndTime(const int32_t* words, int32_t wordCount) {
  if (words == nullptr) return 0.0f;
  if (wordCount > kPvScriptWords) wordCount = kPvScriptWords;
  int32_t pc = 0;
  while (pc < wordCount) {
    const int32_t word = words[pc];
    if (word == kOpFinish) {
      // A stop as the first word has no TIME parameter before it.
      return pc == 0 ? 0.0f : static_cast<float>(words[pc - 1]) * kScriptTimeUnitSeconds;
    }
    // Steps over the parameters, so that a value equal to kOpFinish is not taken for a stop. An
    // unknown word advances by one.
    pc += word >= 0 && word < kOpEditExtraModel ? 1 + PvParamCount(word, true) : 1;
  }
  return 0.0f;
}

// Groups the notices by kind under one heading each. The width is half the longest line's length,
// so 20 bytes give 10; lines beyond kNoticeLines are dropped and not measured.
void CPlayScene::BuildNoticeLines(float* width) {
  noticeLineCount_ = 0;
  float widest = 0.0f;
  const auto add = [&](const char* line, size_t limit) {
    if (noticeLineCount_ >= kNoticeLines) return;
    noticeLines_[noticeLineCount_++] = line;
    const float half = 0.5f * static_cast<float>(strnlen(line, limit));
    if (half > widest) widest = half;
  };
  for (int32_t kind = 0; kind < kNoticeKinds; ++kind) {
    bool headed = false;
    for (const UnlockNotice& notice : notices_) {
      if (notice.id != kind) continue;
      if (!headed) add(stage::kNoticeHeadings[kind], kNoticeTextBytes);
      headed = true;
      add(notice.text, sizeof(notice.text));
    }
  }
  if (width != nullptr) *width = widest;
}

int32_t CPlayScene::GetDifficultyLevel(int32_t difficulty) const {
  if (songSource_ == -1) return 1;
  if (songId_ >= kBuiltInSongs) return GetExtraSongLevel(difficulty);
  const int32_t* record = GetSongRecord(songId_);
  if (record == nullptr || difficulty < 0 || difficulty > 3) return 0;
  return record[kSongLevels + difficulty];
}

int32_t GetExtraSongLevel(int32_t difficulty) {
  if (difficulty < 0 || difficulty > 3) return 0;
  // Levels start at values[1], so difficulty 2 reads values[3].
  return GetGameData().GetSelectedExtraSong().values[1 + difficulty];
}

int32_t CPlayScene::GetDuetPartnerModule(int32_t song, int32_t characterIndex) {
  if (characterIndex < 0 || characterIndex >= kDuetPartnerCount) return -1;
  if (song == 30) return kDuetPartners[0][characterIndex];
  if (song == 42) return kDuetPartners[1][characterIndex];
  return -1;
}

}  // namespace play
