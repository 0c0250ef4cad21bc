// The edit's singers driven by their events: on or off, shadow, motion,
// hand shapes and hand items, the attachment model and the automatic face.
// Every operation does nothing for a singer slot without a character,
// unless said otherwise.
#include <cstdint>

#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "game/app/CKruEditData.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CSingerFace.h"

namespace {

// Motion slot 0 plays motion 7 of motion set 0; the motions of slots 1 on
// are appended to the set in slot order after its own motions, so slot s
// plays the set's own count + s - 1 (s + 7 for a set of eight motions).
constexpr int32_t kSlotZeroMotion = 7;

// Negative slots also play the slot 0 motion. With eight motions of its own in the set, slot 3
// plays motion 10.
int32_t MotionOfSlot(const stage::CKruPvChara& chara, int32_t slot) {
  return slot <= 0 ? kSlotZeroMotion : chara.GetMotionCount() + slot - 1;
}

// Blend frames of a blended change.
constexpr float kBlendFrames = 12.0f;
constexpr const char* kHandNodeNames[2] = {"L_hand", "R_hand"};

// The singer's "L_hand" and "R_hand" bone-select nodes; null where absent.
void FindHandNodes(const stage::CKruPvChara& singer, Gap::Sg::igModelViewMatrixBoneSelect* (&hands)[2]) {
  for (int32_t hand = 0; hand < 2; ++hand) {
    Gap::Sg::igNode* found = Gap::Sg::igNode::findNamedNode(singer.GetRootNode(), kHandNodeNames[hand],
                                                            Gap::Sg::igModelViewMatrixBoneSelect::getClassMeta());
    // The cast relies on the search returning only nodes of the class passed to it, or null.
    hands[hand] = static_cast<Gap::Sg::igModelViewMatrixBoneSelect*>(found);
  }
}

// Keeps an index other than 0 or 1 away from the two-singer arrays.
bool IsSinger(int32_t singer) { return singer == 0 || singer == 1; }

}  // namespace

// singers_ keeps what was asked for and singerStates_ what the character currently shows. The
// setters here store the request before looking for the character, so it is kept even when there
// is none.
void CKruEditData::SetSingerEnabled(int32_t singer, bool on) {
  if (!IsSinger(singer)) return;
  singers_[singer].enabled = on ? 1 : 0;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  chara->SetVisible(on, true);
  ApplySingerRoots(false, false);
  if (on) {
    // ApplySingerShadow asks the character whether it is visible, so SetVisible has to run before
    // it.
    ApplySingerShadow(singer);
  } else {
    chara->SetShadowVisible(false);
  }
}

// Only the shadow follows this value here, not the character's own visibility. The shadow needs a
// stored value of exactly 1.
void CKruEditData::SetSingerShown(int32_t singer, int32_t shown) {
  if (!IsSinger(singer)) return;
  singers_[singer].shown = shown;
  singerStates_[singer].shown = static_cast<uint8_t>(shown);
  ApplySingerShadow(singer);
}

void CKruEditData::ApplySingerShadow(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  chara->SetShadowVisible(chara->IsVisible() && singerStates_[singer].shown == 1);
}

// `start` is a fraction of the motion's length, not a time, and `time` is the clock value at which
// that point of the motion is reached.
void CKruEditData::SetSingerMotion(int32_t singer, int32_t slot, int64_t time, float rate, float start, bool blend,
                                   bool force) {
  if (!IsSinger(singer)) return;
  singers_[singer].motion = slot;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  const int32_t motion = MotionOfSlot(*chara, slot);
  const Gap::Sg::igAnimation* animation = chara->GetMotion(motion, 0);
  const int64_t duration = animation != nullptr ? animation->_duration : 0;
  // A motion of 4,000,000,000 ns with start 0.25 gives an offset of 1,000,000,000, so it counts as
  // begun one second before `time`. Without an animation the duration, and so the offset, is 0.
  const auto offset = static_cast<int64_t>(static_cast<double>(duration) * start);
  // A start below a thousandth counts as 0. Asking for the motion already playing, from 0 and
  // without force, therefore requests no restart.
  const bool restart = static_cast<int32_t>(start * 1000.0f) != 0 || motion != chara->GetCurrentMotion() || force;
  // The motion is `offset` into its run at `time`.
  chara->ChangeMotionInSet(0, motion, time - offset, restart, false, blend ? kBlendFrames : 0.0f);
  chara->SetPlaybackRate(time, rate);
  // Must be stored before ApplyHandShapes, which looks up the motion's row from it.
  singerStates_[singer].motion = slot;
  ApplyHandShapes(singer);
}

// Changes the character and its state but leaves the request in singers_ alone, and does nothing
// for a slot without a catalogue row. `offset` goes unchanged into the argument that
// SetSingerMotion fills with its start time. A negative blend means the usual 12 frames, while 0
// is passed on as it is.
void CKruEditData::ApplySingerMotionSlot(int32_t singer, int32_t slot, int64_t offset, bool shapes, bool restart,
                                         float blend) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr || GetMotionEntry(slot) == nullptr) return;
  chara->ChangeMotionInSet(0, MotionOfSlot(*chara, slot), offset, restart, false, blend < 0.0f ? kBlendFrames : blend);
  singerStates_[singer].motion = slot;
  if (!shapes) return;
  const stage::MotionCatalogueRow* row = GetMotionEntry(slot);
  chara->SelectPartShape(0, row->handShapes[0]);
  chara->SelectPartShape(1, row->handShapes[1]);
  // Runs after the motion's shapes are selected, so a held item's shape replaces them.
  ApplyHandShapes(singer);
}

// Decides each hand by itself: an item with a file for that hand sets the shape, otherwise the
// motion does, and with neither the hand keeps its shape. With an item that has only a left file,
// the left hand takes the item's kind and the right hand the motion's shape.
void CKruEditData::ApplyHandShapes(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  const stage::MotionCatalogueRow* motion = GetMotionEntry(singerStates_[singer].motion);
  const stage::HandItemCatalogueRow* item = GetHandItemEntry(singerStates_[singer].handItem);
  for (int32_t hand = 0; hand < 2; ++hand) {
    const int32_t file = item == nullptr ? -1 : hand == 0 ? item->leftFileId : item->rightFileId;
    // `file` is -1 whenever there is no item, so this test also protects the use of item below.
    if (file != -1) {
      chara->SelectPartShape(hand, item->kind);
    } else if (motion != nullptr) {
      chara->SelectPartShape(hand, motion->handShapes[hand]);
    }
  }
}

// Takes a motion id rather than a slot and ignores held items. Nothing is stored, so the next
// ApplyHandShapes replaces these shapes.
void CKruEditData::ApplyMotionHandShapes(int32_t singer, int32_t motionId) {
  stage::CKruPvChara* chara = GetSinger(singer);
  const stage::MotionCatalogueRow* row = FindMotionEntry(motionId);
  if (chara == nullptr || row == nullptr) return;
  for (int32_t hand = 0; hand < 2; ++hand) chara->SelectPartShape(hand, row->handShapes[hand]);
}

// Slot -1 takes the items away. Another slot out of range is kept as the request but leaves the
// character as it was.
void CKruEditData::SetSingerHandItems(int32_t singer, int32_t slot) {
  if (!IsSinger(singer)) return;
  singers_[singer].handItems = slot;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr || !chara->HasMotionSet(0)) return;
  if (slot == -1) {
    RemoveSingerHandItems(singer);
    return;
  }
  if (!InSlots(slot, kHandItemSlots)) return;
  Gap::Sg::igModelViewMatrixBoneSelect* hands[2];
  FindHandNodes(*chara, hands);
  // The old items are found through singerStates_, so they must come off before the new slot is
  // stored there.
  RemoveSingerHandItems(singer);
  const stage::HandItemCatalogueRow* item = GetHandItemEntry(slot);
  for (int32_t hand = 0; hand < 2; ++hand) {
    const int32_t file = item == nullptr ? -1 : hand == 0 ? item->leftFileId : item->rightFileId;
    const NodeRef& node = handItemNodes_[singer][hand][slot];
    // A hand stays empty when the item has no file for it, the skeleton lacks the hand node or no
    // item node is held for this slot.
    if (file != -1 && hands[hand] != nullptr && node != nullptr) hands[hand]->appendChild(node.get());
  }
  singerStates_[singer].handItem = slot;
  ApplyHandShapes(singer);
}

void CKruEditData::RemoveSingerHandItems(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr || !chara->HasMotionSet(0)) return;
  Gap::Sg::igModelViewMatrixBoneSelect* hands[2];
  FindHandNodes(*chara, hands);
  const int32_t slot = singerStates_[singer].handItem;
  if (InSlots(slot, kHandItemSlots)) {
    for (int32_t hand = 0; hand < 2; ++hand) {
      const NodeRef& node = handItemNodes_[singer][hand][slot];
      if (hands[hand] != nullptr && node != nullptr) hands[hand]->removeChild(node.get());
    }
  }
  // With the state at -1, ApplyHandShapes falls back to the motion's own shapes. This happens even
  // when nothing was held.
  singerStates_[singer].handItem = -1;
  ApplyHandShapes(singer);
}

void CKruEditData::SetSingerAttachment(int32_t singer, bool on) {
  if (!IsSinger(singer)) return;
  singers_[singer].extraModel = on ? 1 : 0;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr || !chara->HasMotionSet(0) || attachmentsLoaded_ == 0) return;
  const NodeRef parent = chara->GetTransformNode();
  const NodeRef& node = attachmentNodes_[singer];
  // The shown flag keeps the node from being appended a second time when the attachment is already
  // on.
  if (on && singerStates_[singer].attachmentShown == 0 && parent != nullptr && node != nullptr) {
    parent->appendChild(node.get());
  } else if (!on) {
    DetachAttachment(singer);
  }
  singerStates_[singer].attachmentShown = on ? 1 : 0;
}

// Clears the flag even when there is no character, so a later switch-on appends the node again.
void CKruEditData::DetachAttachment(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara != nullptr && singerStates_[singer].attachmentShown != 0) {
    const NodeRef parent = chara->GetTransformNode();
    if (parent != nullptr && attachmentNodes_[singer] != nullptr) parent->removeChild(attachmentNodes_[singer].get());
  }
  singerStates_[singer].attachmentShown = 0;
}

void CKruEditData::SetSingerAutoFace(int32_t singer, int32_t value) {
  if (!IsSinger(singer)) return;
  singers_[singer].autoFace = value;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  chara->SetAutoBlink(value == 0);
  singerStates_[singer].autoFace = value;
  // Has the last word on automatic blinking, since it weighs the expression too: value 0 under an
  // expression that does not allow blinking ends with it off.
  ApplyAutoFace(singer);
}

// Reads the stored mode and expression, so both must be up to date before the call. Mode 0 blinks
// automatically where the expression allows it; in the other modes automatic blinking ends up off.
void CKruEditData::ApplyAutoFace(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  constexpr int32_t kEyesShut = 22;
  const int32_t preset = singerStates_[singer].expression;
  const bool allowed = stage::CSingerFace::AutoBlinkAllowed(preset);
  switch (singerStates_[singer].autoFace) {
    case 0:
      // SetSingerExpression shuts the eyelids for preset 22, so no Blink call is made for it here.
      if (preset != kEyesShut) {
        chara->Blink(2, 0.0f);
        chara->SetAutoBlink(allowed);
      } else {
        chara->SetAutoBlink(false);
      }
      return;
    case 1:
      if (preset != kEyesShut) chara->Blink(2, 0.0f);
      chara->SetAutoBlink(false);
      return;
    default:
      // Blink(1) is the call that SetSingerExpression uses for closed eyelids; it is made only for
      // expressions that allow blinking.
      if (allowed) chara->Blink(1, 0.0f);
      chara->SetAutoBlink(false);
      return;
  }
}
