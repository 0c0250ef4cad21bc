/*
 * Draws a time readout with a clock sprite beside it, for a place in the edit or for the running
 * music. DrawTimeDisplay picks the time in seconds, SplitEditTime clamps it and cuts it into
 * single digits, and the digits go out through one printf-style call in game text. The print
 * colour is shared state, so it is changed for the text and then put back to white.
 */
#include "game/edit/screens/EditTimeDisplay.h"

#include "game/app/CKruEditData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {
// 99:59.999, the most the display's two minute digits hold.
constexpr float kLongestTime = 5999.999f;
// The clock the session creates.
constexpr int32_t kClockSprite = 15;
}  // namespace

EditTimeDigits SplitEditTime(float seconds) {
  // The comparison is false for NaN too.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  if (seconds > kLongestTime) seconds = kLongestTime;
  // Both casts cut towards zero. For 75.25, whole is 75 and millis is 75250 % 1000 = 250, giving
  // minute 1, seconds 1 and 5, milliseconds 2, 5 and 0.
  const int32_t whole = static_cast<int32_t>(seconds);
  const int32_t millis = static_cast<int32_t>(1000.0f * seconds) % 1000;
  const int32_t inMinute = whole % 60;
  return {whole / 60, {inMinute / 10, inMinute % 10}, {millis / 100, millis / 10 % 10, millis % 10}};
}

void DrawTimeDisplay(CKruEditSession* session, int32_t measure, int32_t slot, int32_t fromEdit, int32_t clockVisible,
                     int32_t x, int32_t y) {
  // The edit must exist even when the time comes from the music, since it is dereferenced before
  // the choice is made.
  const CKruEditData& edit = *session->GetEdit();
  float seconds = 0.0f;
  if (fromEdit != 0) {
    seconds = edit.SlotToSeconds(edit.MeasureStartSlot(measure) + slot);
  } else {
    seconds = GetSoundManager().GetBgmTime(session->songSource == CKruEditSession::kSongUserMp3 ? kBgmKindMp3
                                                                                                : kBgmKindStream);
  }
  const EditTimeDigits d = SplitEditTime(seconds);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, ui::CUiContext::IsDimmed() != 0 ? 0.5f : 1.0f);
  // The separators are the game text's colon and period.
  ScreenPrintf(x, y, "%2d\x81\x46%d%d\x81\x44%d%d%d", d.minutes, d.seconds[0], d.seconds[1], d.milliseconds[0],
               d.milliseconds[1], d.milliseconds[2]);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const EditSlotColour& plain = kEditSlotColours[0];
  sprites.SetColorNoShow(CKruEditSession::kSpriteGroup, kClockSprite, plain.r, plain.g, plain.b, 255);
  sprites.SetVisible(CKruEditSession::kSpriteGroup, kClockSprite, clockVisible != 0 ? 1 : 0);
  sprites.SetPosition(CKruEditSession::kSpriteGroup, kClockSprite, static_cast<float>(x - 10),
                      static_cast<float>(y - 2));
}
