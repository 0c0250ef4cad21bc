// The measure menu's rules, apart from its sprites, sounds and pad.
#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditMeasureMenu.h"

namespace {

constexpr int32_t kSoundMoved = 2;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kArrowFrame = 46;
constexpr int32_t kArrowLimitFrame = 47;
constexpr int32_t kLastMeasure = 599;

// Callers pass whether the value has reached its limit, so the arrow pointing past the end of the
// range gets the limit frame.
int32_t ArrowFrame(bool atLimit) { return atLimit ? kArrowLimitFrame : kArrowFrame; }

}  // namespace

// Works on copies and hands them back, so the caller applies the change itself. A sound of -1
// means there is nothing to play.
CEditMeasureMenu::TempoEdit CEditMeasureMenu::DecideTempoKey(int32_t item, int32_t key, bool userSong, int32_t tempo,
                                                             int32_t signature) {
  TempoEdit result{tempo, signature, -1};
  if (item != kItemBpm && item != kItemSignature) return result;
  if (!userSong) {
    if (key == kKeyCircle) result.sound = kSoundRefused;
    return result;
  }
  const int32_t step = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
  if (step == 0) return result;
  int32_t& value = item == kItemBpm ? result.tempo : result.signature;
  const int32_t lower = item == kItemBpm ? kMinTempo : kMinSignature;
  const int32_t upper = item == kItemBpm ? kMaxTempo : kMaxSignature;
  // Only the limit in the direction of the step stops it. A value beyond the opposite limit goes
  // on to the clamp below.
  if ((step < 0 && value <= lower) || (step > 0 && value >= upper)) return result;
  // A value from outside the offered range (a file's 1/4) steps into it.
  const int32_t next = value + step;
  value = next < lower ? lower : next > upper ? upper : next;
  result.sound = kSoundMoved;
  return result;
}

CEditMeasureMenu::ArrowFrames CEditMeasureMenu::ArrowFramesFor(int32_t tempo, int32_t signature) {
  return {ArrowFrame(tempo <= kMinTempo), ArrowFrame(tempo >= kMaxTempo), ArrowFrame(signature <= kMinSignature),
          ArrowFrame(signature >= kMaxSignature)};
}

CEditMeasureMenu::CellMask CEditMeasureMenu::CellsFor(int32_t signature) {
  // A signature is stored as one less than its beats and a slot is half a beat: 2 stands for 3/4
  // and gives 6 slots. Values outside 0 to 3 are laid out as 8.
  const int32_t slots = signature >= 0 && signature <= 3 ? (signature + 1) * 2 : 8;
  CellMask mask{0, 0};
  for (int32_t slot = 0; slot < 8; ++slot) {
    if (slot < slots) {
      mask.cells = static_cast<uint8_t>(mask.cells | 1u << slot);
    } else if (slot >= 4) {
      // Only slots 4 to 7 have crosses, kept in bits 0 to 3. For 3/4 the cells are 0x3F and the
      // crosses 0x0C.
      mask.crosses = static_cast<uint8_t>(mask.crosses | 1u << (slot - 4));
    }
  }
  return mask;
}

// Returns the place unchanged at the first slot of measure 0, at the last slot of the last
// measure, and for direction 0.
CEditMeasureMenu::SlotPlace CEditMeasureMenu::StepMarkSlot(const CKruEditData& edit, SlotPlace from,
                                                           int32_t direction) {
  SlotPlace to = from;
  if (direction < 0) {
    if (from.slot > 0) {
      to.slot = from.slot - 1;
    } else if (from.measure > 0) {
      to.measure = from.measure - 1;
      // Measures differ in length, so the last slot is taken from the measure stepped into, not
      // the one left.
      to.slot = edit.SlotsInMeasure(to.measure) - 1;
    }
  } else if (direction > 0) {
    if (from.slot < edit.SlotsInMeasure(from.measure) - 1) {
      to.slot = from.slot + 1;
    } else if (from.measure < kLastMeasure) {
      to.measure = from.measure + 1;
      to.slot = 0;
    }
  }
  return to;
}

void CEditMeasureMenu::WriteTempo(CKruEditData& edit, bool userSong, int32_t m, int32_t tempo, int32_t signature) {
  if (!userSong) return;
  edit.SetTempo(m, tempo);
  edit.SetTimeSignature(m, signature);
}
