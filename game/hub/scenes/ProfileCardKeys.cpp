/*
 * Turns the pad masks of one frame into a single card action, with no state of its own.
 */
#include "game/hub/scenes/ProfileCardKeys.h"

#include "game/app/CPadState.h"

namespace hub {
namespace {

// Shifts the button's bit down to bit 0: mask 0x0008 with button 3 gives 1, with button 2 gives 0.
bool In(uint16_t mask, int32_t button) { return ((mask >> button) & 1u) != 0; }

}  // namespace

CardAction DecideCardKeys(uint16_t pressed, uint16_t repeated, bool embedded, bool detail, int32_t cards) {
  if (In(pressed, kPadCross)) return embedded ? CardAction::kEndEmbedded : CardAction::kBack;
  if (In(pressed, kPadCircle)) return detail ? CardAction::kView : CardAction::kDetail;
  if (!embedded) {
    if (In(pressed, kPadSquare)) return CardAction::kProtect;
    if (In(pressed, kPadTriangle)) return CardAction::kDelete;
    if (In(pressed, kPadStart)) return CardAction::kMemo;
  }
  if (cards < 2) return CardAction::kNone;
  // Next is tested first, so it wins when both directions repeat together.
  if (In(repeated, kPadRight) || In(repeated, kPadR)) return CardAction::kNext;
  if (In(repeated, kPadLeft) || In(repeated, kPadL)) return CardAction::kPrevious;
  return CardAction::kNone;
}

}  // namespace hub
