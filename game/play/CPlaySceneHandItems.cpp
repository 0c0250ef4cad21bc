// The singers' hand items: the song's models loaded for the first singer,
// cloned for the second, and hung under a hand's bone-select node while a
// hand holds them.
#include "engine/sg/igNode.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"

namespace play {
namespace {

// The order sets the hand numbers used throughout: 0 is the left hand and 1 the right.
constexpr const char* kHandBoneNames[2] = {"L_hand", "R_hand"};

// The singer's "L_hand" and "R_hand" bone-select nodes, searched from its
// root; a missing node stays null.
void BindHandBones(const CKruPvChara& singer, CPlayScene::BoneRef (&bones)[2]) {
  for (int32_t hand = 0; hand < 2; ++hand) {
    Gap::Sg::igNode* found = Gap::Sg::igNode::findNamedNode(singer.GetRootNode(), kHandBoneNames[hand],
                                                            Gap::Sg::igModelViewMatrixBoneSelect::getClassMeta());
    // The search asks for this node class, which is what makes the downcast valid; a null result
    // stays null.
    bones[hand] = static_cast<Gap::Sg::igModelViewMatrixBoneSelect*>(found);
  }
}

bool InRange(int32_t singer, int32_t item) { return singer >= 0 && singer <= 1 && item >= 0 && item < kHandItemModels; }

}  // namespace

// Called on every hand item step but binds only once, until ReleaseHandItems clears the flag.
void CPlayScene::BindFirstHandBones() {
  if (handBonesBound_[0] != 0) return;
  // A scene loaded again starts from empty hands.
  ReleaseHandItems();
  // Binding must follow the release, which nulls the bone references and clears both bound flags.
  BindHandBones(stage::GetPvCharacter(), firstHandBones_);
  handBonesBound_[0] = 1;
  handItemIndex_ = 0;
}

// Loads one item over one or more calls and returns true at the first -1 or after kMaxHandItems
// entries. With two files followed by -1, true comes on the call after the second has loaded.
bool CPlayScene::LoadHandItemStep(const int32_t* record) {
  BindFirstHandBones();
  const int32_t item = handItemIndex_;
  const int32_t file = item < kMaxHandItems ? record[kSongHandItems + item] : -1;
  if (file == -1) {
    handItemIndex_ = 0;
    return true;
  }
  if (handModels_[item] == nullptr) handModels_[item] = new stage::CModelObject();
  // The item keeps its loaded pose: no clock, no billboard.
  stage::CModelObject::Load(firstHandNodes_[item], handModels_[item], file, stage::kPlayNone, false, false);
  // A built-in item that did not read is an empty model: it shows nothing.
  if (firstHandNodes_[item] != nullptr) ++handItemIndex_;
  return false;
}

// Run this after the first singer's items have loaded: an item without a model or node is skipped
// and its slot stays empty. Clones keep their item number, so one number means the same item for
// both singers.
void CPlayScene::CloneHandItems(int64_t now) {
  if (secondSinger_ != nullptr) {
    BindHandBones(*secondSinger_, secondHandBones_);
    handBonesBound_[1] = 1;
    for (int32_t item = 0; item < kHandItemModels; ++item) {
      if (handModels_[item] == nullptr || firstHandNodes_[item] == nullptr) continue;
      stage::CModelObject::CloneFrom(secondHandNodes_[item], &secondHandModels_[item], handModels_[item], now);
    }
  }
  handItemIndex_ = 0;
}

void CPlayScene::ReleaseHandItems() {
  for (int32_t singer = 0; singer < 2; ++singer) {
    // The hands are emptied first, while the bones and nodes are still there for SetHandItem to
    // detach.
    for (int32_t hand = 0; hand < 2; ++hand) SetHandItem(singer, hand, -1);
  }
  for (int32_t item = 0; item < kHandItemModels; ++item) {
    secondHandNodes_[item] = nullptr;
    secondHandModels_[item].Release();
    firstHandNodes_[item] = nullptr;
    // Only the contents are released; the model object stays allocated and the load steps use it
    // again.
    if (handModels_[item] != nullptr) handModels_[item]->Release();
  }
  for (int32_t hand = 0; hand < 2; ++hand) {
    firstHandBones_[hand] = nullptr;
    secondHandBones_[hand] = nullptr;
  }
  handBonesBound_[0] = 0;
  handBonesBound_[1] = 0;
}

// An item of -1 empties the hand. Arguments out of range change nothing.
void CPlayScene::SetHandItem(int32_t singer, int32_t hand, int32_t item) {
  if (singer < 0 || singer > 1 || hand < 0 || hand > 1) return;
  if (item < -1 || item >= kHandItemModels) return;
  NodeRef* nodes = singer == 0 ? firstHandNodes_ : secondHandNodes_;
  const BoneRef& bone = singer == 0 ? firstHandBones_[hand] : secondHandBones_[hand];
  // Two entries a singer, so the second singer's right hand is 1 * 2 + 1 = 3.
  int32_t& current = hands_[singer * 2 + hand];
  // The old node comes off before the new one is added, or the hand would show both.
  if (bone != nullptr && current >= 0 && nodes[current] != nullptr) bone->removeChild(nodes[current]);
  // Recorded even when the bone or node is missing, so GetHandItem tells what was asked for, not
  // what is shown.
  current = item;
  if (bone != nullptr && item >= 0 && nodes[item] != nullptr) bone->appendChild(nodes[item]);
}

// An empty hand and an index out of range both give -1.
int32_t CPlayScene::GetHandItem(int32_t singer, int32_t hand) const {
  if (singer < 0 || singer > 1 || hand < 0 || hand > 1) return -1;
  return hands_[singer * 2 + hand];
}

const stage::CModelObject* CPlayScene::GetHandItemModel(int32_t singer, int32_t item) const {
  if (!InRange(singer, item)) return nullptr;
  // The first singer's models are pointers and may be null; the second's are held in the scene, so
  // a valid index gives a model even when nothing was cloned into it.
  return singer == 0 ? handModels_[item] : &secondHandModels_[item];
}

CPlayScene::NodeRef CPlayScene::GetHandItemNode(int32_t singer, int32_t item) const {
  if (!InRange(singer, item)) return nullptr;
  return singer == 0 ? firstHandNodes_[item] : secondHandNodes_[item];
}

CPlayScene::BoneRef CPlayScene::GetHandBone(int32_t singer, int32_t hand) const {
  if (singer < 0 || singer > 1 || hand < 0 || hand > 1) return nullptr;
  return singer == 0 ? firstHandBones_[hand] : secondHandBones_[hand];
}

}  // namespace play
