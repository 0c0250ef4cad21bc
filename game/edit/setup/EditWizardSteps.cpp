/*
 * Moves the wizard between its pages, passing over those that do not apply to the song or have no
 * run.
 */
#include <algorithm>

#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"

namespace {

bool HasBuiltRun(int32_t page) { return edit::GetWizardPage(page) != nullptr; }

}  // namespace

int32_t edit::StepWizard(int32_t page, int32_t result, int32_t songSource, bool (*hasRun)(int32_t page)) {
  if (hasRun == nullptr) hasRun = &HasBuiltRun;
  const int32_t direction = result < 0 ? -1 : 1;
  // From page 2 with result -1 and a song that is not an MP3 file, next is 1; the tempo page is
  // skipped and the loop stops at 0.
  int32_t next = std::clamp(page + result, static_cast<int32_t>(kWizardSong), static_cast<int32_t>(kWizardFinish));
  const auto skipped = [&](int32_t p) {
    if (p == kWizardTempo && songSource != CKruEditSession::kSongUserMp3) return true;
    return !hasRun(p);
  };
  while (next > kWizardSong && next < kWizardFinish && skipped(next)) next += direction;
  return next;
}

int32_t edit::SingerPageBackSteps(int32_t slot, int32_t songSource) {
  return songSource == CKruEditSession::kSongUserMp3 ? -1 : slot - 2;
}
