/*
 * Builds the name and the help lines of a title from the hub's text table. Both public functions
 * first map the title into the table's range, then treat title 0 apart, as it has fixed texts and
 * no condition to explain. For the others, the help pairs a text chosen by the condition's kind
 * with a value made from its parameter. Results go into the caller's fixed buffers, and nothing is
 * kept between calls.
 */
#include "game/hub/cards/ProfileTitles.h"

#include <cstdio>

#include "game/app/save/ContentTables.h"
#include "game/app/save/tagProfileCard.h"
#include "game/hub/cards/TitleUnlocks.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/GameTextCut.h"

namespace hub {
namespace {

// The help text of each condition kind; the singer kinds share one.
constexpr int16_t kKindHelp[] = {
    kHubNoText,
    kTextProfileHelpKind1,
    kTextProfileHelpKind1 + 1,
    kTextProfileHelpKind1 + 2,
    kTextProfileHelpKind1 + 3,
    kTextProfileHelpKind1 + 4,
    kTextProfileHelpKind1 + 5,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 6,
    kTextProfileHelpKind1 + 7,
    kTextProfileHelpKind1 + 8,
    kTextProfileHelpKind1 + 9,
    kTextProfileHelpKind1 + 10,
    kTextProfileHelpKind1 + 11,
    kTextProfileHelpKind1 + 12,
    kTextProfileHelpKind1 + 13,
    kTextProfileHelpKind1 + 14,
    kTextProfileHelpKind1 + 15,
};
// The table is indexed by kind, so a kind added at the end without its text stops the build. Kinds
// 7 to 15 share one text, and kind 16 goes on with the next.
static_assert(sizeof kKindHelp / sizeof kKindHelp[0] == kTitleAnyTopRank + 1, "one help a kind");

// Everything that indexes by title goes through here: -1 and 103 both become 0, so the condition
// table is read only within 0..102.
int32_t Entry(int32_t title) { return title >= 0 && title < kCardTitles ? title : 0; }

// What follows the condition's text: a difficulty's name, a song's title
// or the threshold; the predecessor's data needs none.
void ConditionValue(const TitleCondition& condition, char (&out)[kTitleHelpBytes]) {
  switch (condition.kind) {
    case kTitleAllCleared:
    case kTitleAllTopRank:
    case kTitleAnyTopRank:
      std::snprintf(out, sizeof out, "%s", DifficultyName(condition.parameter));
      return;
    case kTitleSongCleared:
      std::snprintf(out, sizeof out, "%s", Window::GetSongTitle(condition.parameter));
      return;
    case kTitlePredecessorBonus:
      // Leaves the second help line blank, while the locked text still follows on the third.
      out[0] = '\0';
      return;
    // The remaining kinds have a plain number as their parameter, printed as it is.
    default:
      std::snprintf(out, sizeof out, "%d", static_cast<int>(condition.parameter));
      return;
  }
}

}  // namespace

void GetTitleText(int32_t title, char (&out)[kTitleTextBytes]) {
  const int32_t entry = Entry(title);
  if (entry == 0) {
    std::snprintf(out, sizeof out, "%s", GetHubText(kTextProfileTitleZero));
  } else {
    // Three digits keep the names equally long: title 7 ends in "007", title 102 in "102".
    std::snprintf(out, sizeof out, "%s%03d", GetHubText(kTextProfileTitleNumber), static_cast<int>(entry));
  }
  ui::CutGameText(out, kTitleTextBytes - 1);
}

void GetTitleHelp(int32_t title, char (&out)[kTitleHelpLines][kTitleHelpBytes]) {
  // Every line is emptied first because title 0 fills only two of the three.
  for (auto& line : out) line[0] = '\0';
  const int32_t entry = Entry(title);
  if (entry == 0) {
    std::snprintf(out[0], kTitleHelpBytes, "%s", GetHubText(kTextProfileHelpZero0));
    std::snprintf(out[1], kTitleHelpBytes, "%s", GetHubText(kTextProfileHelpZero1));
    return;
  }
  // Reached only with an entry of 1 or more, since title 0 has returned above.
  const TitleCondition& condition = kTitleConditions[entry];
  char value[kTitleHelpBytes];
  ConditionValue(condition, value);
  // The kind is used as an index without a check, so each entry of the condition table must hold a
  // kind that kKindHelp covers.
  std::snprintf(out[0], kTitleHelpBytes, "%s", GetHubText(kKindHelp[condition.kind]));
  std::snprintf(out[1], kTitleHelpBytes, "%s", value);
  std::snprintf(out[2], kTitleHelpBytes, "%s", GetHubText(kTextProfileHelpLocked));
  // Trims each line at a character boundary, as snprintf may have stopped inside a double-byte
  // character.
  for (auto& line : out) ui::CutGameText(line, kTitleHelpBytes - 1);
}

}  // namespace hub
