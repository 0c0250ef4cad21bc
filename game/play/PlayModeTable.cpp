/*
 * Looks up what a play session does by its type: one row gives the intro card and the successor,
 * and the game data's edit settles the corner marker. No state is kept here; the mode that ends a
 * session asks for the next mode.
 */
#include "game/play/PlayModeTable.h"

#include <cstdio>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"

namespace play {
namespace {

// The final song: it offers no details page.
constexpr int32_t kFinalSong = 46;

}  // namespace

const PlayTypeRow& GetPlayTypeRow(int32_t playType) {
  constexpr int32_t kRows = static_cast<int32_t>(sizeof(kPlayTypeRows) / sizeof(kPlayTypeRows[0]));
  // The last row doubles as the fallback: type -1 or 11 reads row 10, with no card and no
  // successor.
  return kPlayTypeRows[playType >= 0 && playType < kRows ? playType : kRows - 1];
}

bool HasIntroCard(int32_t playType) { return GetPlayTypeRow(playType).introCard; }

ModeId ChoosePlaySuccessor(int32_t playType, bool staffRoll, int32_t lastResult) {
  switch (GetPlayTypeRow(playType).successor) {
    case PlaySuccessor::kHub:
      return staffRoll ? ModeId::kStaffRoll : ModeId::kHub;
    case PlaySuccessor::kTheater:
      return ModeId::kTheater;
    case PlaySuccessor::kTitleOrBoot:
      return lastResult == kDemoEndedByKey ? ModeId::kInstall : ModeId::kBoot;
    case PlaySuccessor::kEditMode:
      return ModeId::kEditEntry;
    case PlaySuccessor::kNone:
      // Leaves the switch for the message and the boot mode below.
      break;
  }
  std::fprintf(stderr, "koru2: a play session of type %d has no successor; back to the boot mode\n",
               static_cast<int>(playType));
  return ModeId::kBoot;
}

bool ShowsCornerMarker(int32_t playType, bool hasEditData, uint8_t editMarkerFlag) {
  if (IsViewingPlay(playType) || playType == kPlayDemo) return true;
  return hasEditData && editMarkerFlag == 0;
}

uint8_t GetEditCornerMarkerFlag() {
  const CKruEditData* edit = GetGameData().GetEditData();
  // The conditional covers the whole "or", so a missing edit gives 1 without being read.
  return edit == nullptr || edit->GetNotesEnabled() ? 1 : 0;
}

// The type is tested first, so other sessions never look at the edit data.
bool IsVideoOnlyEditPlay(int32_t playType) { return playType == kPlayEditNoIntro && GetEditCornerMarkerFlag() == 0; }

bool OffersIntroDetails(int32_t playType, int32_t songId, bool fading) {
  return playType == kPlaySong && songId != kFinalSong && !fading;
}

}  // namespace play
