/*
 * Checks animation clips from their empty state to the bindings that tie a skeleton's bones to
 * tracks, including the read that rejects bad track indices and the lookup of a source by token
 * name. Each test calls startSgCore before it creates objects by class name, and the helpers
 * addTrack, makeChain and nameBones build the clips and skeletons it needs. Objects are reference
 * counted: the creator holds the first count and either releases it, often right after a list has
 * taken its own, or hands it over by storing the pointer in a field.
 */
#include "engine/sg/igAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sg/igAnimationInfo.h"
#include "engine/sg/igSkeleton.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
namespace sgt = Gap::Sg::testing;
using sgt::createByName;

TEST(igAnimationTest, NewClipsHaveEmptyListsAndTheirFileClassesTheirDefaults) {
  sgt::startSgCore();
  auto* animation = createByName<igAnimation>("igAnimation");
  ASSERT_NE(animation, nullptr);
  for (Core::igObjectList* list : {static_cast<Core::igObjectList*>(animation->_bindingList),
                                   static_cast<Core::igObjectList*>(animation->_trackList),
                                   static_cast<Core::igObjectList*>(animation->_transitionList)}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 0);
  }
  EXPECT_EQ(animation->_useAnimationTransBoolArray, nullptr);
  EXPECT_EQ(animation->_duration, 0);
  // Index 0 is already past the end of the empty track list, so this covers an out-of-range track,
  // which gives null.
  EXPECT_EQ(animation->getTrack(0), nullptr);
  animation->release();

  auto* info = createByName<igAnimationInfo>("igAnimationInfo");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->_data, nullptr);
  EXPECT_EQ(info->_data->getCount(), 0);
  info->release();

  EXPECT_EQ(createByName("igAnimationHierarchy"), nullptr) << "abstract, without a proxy";

  const struct {
    const char* list;
    Core::igMetaObject* element;
  } kLists[] = {
      {"igAnimationList", igAnimation::getClassMeta()},
      {"igAnimationTrackList", igAnimationTrack::getClassMeta()},
      {"igAnimationBindingList", igAnimationBinding::getClassMeta()},
      {"igAnimationTokenList", igAnimationToken::getClassMeta()},
  };
  for (const auto& row : kLists) {
    auto* list = createByName<Core::igObjectList>(row.list);
    ASSERT_NE(list, nullptr) << row.list;
    EXPECT_EQ(list->getElementMeta(), row.element) << row.list;
    list->release();
  }
}

// Returns a borrowed pointer: the creation count is given back here and the clip's track list
// keeps the track alive, so callers must not release it. The source may be null; otherwise the
// track gets a count of its own and the caller keeps his.
igAnimationTrack* addTrack(igAnimation* animation, const char* name, igTransformSource* source) {
  auto* track = createByName<igAnimationTrack>("igAnimationTrack");
  track->setName(name);
  track->_source = source;
  if (source) source->addRef();
  animation->_trackList->append(track);
  track->release();
  return track;
}

// A skeleton of `bones` bones, each the child of the one before.
igSkeleton* makeChain(int bones) {
  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  for (int i = 0; i < bones; ++i) {
    auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
    // The root gets parent -1 and the others the bone before: for three bones the parents are -1,
    // 0 and 1.
    bone->_parentIdx = i - 1;
    bone->_bmIdx = -1;
    skeleton->_boneInfoList->append(bone);
    bone->release();
  }
  // One translation per bone, so the array matches the bone list in length. The caller owns the
  // returned skeleton's count.
  sgt::allocateBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", bones);
  return skeleton;
}

// The combiner indexes the clip's tracks with the binding's entries, one per
// bone: a file whose entries leave the track list, or that lacks an entry
// for a bone, fails its read.
TEST(igAnimationTest, AFileWhoseBindingsLeaveTheTrackListOrMissBonesFailsItsRead) {
  sgt::startSgCore();
  const struct {
    const char* what;
    std::vector<int> indices;
    int bones;
    bool reads;
  } kCases[] = {
      {"indices within the three tracks", {0, 2, 1}, 3, true},
      {"bones without a track", {-1, 2, -1}, 3, true},
      {"an index past the last track", {0, 3, 1}, 3, false},
      {"a negative index other than -1", {0, -2, 1}, 3, false},
      {"fewer entries than bones", {0, 1}, 3, false},
      {"more entries than bones", {0, 1, 2}, 2, true},
      {"no skeleton", {2, 1}, 0, true},
  };
  // With three tracks the valid entries are 0 to 2, plus -1 for a bone that has no track. Two
  // entries for three bones fail because bone 2 would have none, while a surplus entry does no
  // harm as long as it is in range itself.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto* animation = createByName<igAnimation>("igAnimation");
    animation->setName("walk");
    for (const char* name : {"a", "b", "c"}) addTrack(animation, name, nullptr);
    auto* binding = createByName<igAnimationBinding>("igAnimationBinding");
    // The skeleton's creation count passes to the binding, so nothing releases it here. The field
    // is set directly because setSkeleton would size the entries to the bone count, and the cases
    // with too few or too many entries could not be built.
    if (c.bones > 0) binding->_skeleton = makeChain(c.bones);
    int* entries = sgt::allocateBlock<int>(binding, "_boneTrackIdxArray", static_cast<int>(c.indices.size()));
    for (std::size_t i = 0; i < c.indices.size(); ++i) entries[i] = c.indices[i];
    binding->_bindCount = 1;
    animation->_bindingList->append(binding);
    binding->release();
    // Both settings of swap must give the same verdict for the same clip.
    for (bool swap : {false, true}) {
      sgt::igSgRoundTrip trip(animation, swap);
      // Writing succeeds even for the bad clips; the entries are judged when the file is read.
      EXPECT_GT(trip.written, 0);
      if (c.reads) {
        auto* read = trip.get<igAnimation>();
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isAlikeDeep(animation));
        EXPECT_EQ(read->getTrackCount(), 3);
      } else {
        EXPECT_EQ(trip.read, -1);
      }
    }
    animation->release();
  }
}

// The tokens are appended in name order, which a search by halving depends on. "neck" would lie
// between "leg" and "tail" and so ends without a match, and "Arm" shows that case counts.
TEST(igAnimationTest, AnAnimationInfoFindsTheSourceOfATokenByHalvingItsSortedTokens) {
  sgt::startSgCore();
  auto* info = createByName<igAnimationInfo>("igAnimationInfo");
  std::vector<igTransformSource*> sources;
  for (const char* name : {"arm", "head", "leg", "tail"}) {
    auto* token = createByName<igAnimationToken>("igAnimationToken");
    token->_transformName.set(name);
    // The token takes over the source's creation count. The vector keeps plain pointers, good
    // until info is released at the end.
    token->_source = createByName<igTransformSource>("igTransformSequence");
    sources.push_back(token->_source);
    info->_data->append(token);
    token->release();
  }
  const struct {
    const char* key;
    int source;  // -1: none
  } kLookups[] = {{"arm", 0}, {"head", 1}, {"leg", 2}, {"tail", 3}, {"neck", -1}, {"", -1}, {"Arm", -1}};
  for (const auto& row : kLookups)
    EXPECT_EQ(info->findReference(row.key, nullptr), row.source < 0 ? nullptr : sources[row.source]) << row.key;
  EXPECT_EQ(info->findReference(nullptr, nullptr), nullptr);
  info->release();
}

// Names bone i of a skeleton made by makeChain; null leaves it unnamed.
void nameBones(igSkeleton* skeleton, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* name : names) {
    if (name) skeleton->getBone(i)->setName(name);
    // Advances for a null name too, so a name's place in the list is its bone index. Callers pass
    // one entry per bone.
    ++i;
  }
}

// The tracks are knee 0, hip 1, knee 2 and tail 3. Bone "hip" therefore maps to 1 and "knee" to 0,
// the first of its two tracks, while the unnamed bone and "toe" get -1.
TEST(igAnimationTest, ABindingMapsEachBoneToTheFirstTrackOfItsNameAndIsMadeOncePerSkeleton) {
  sgt::startSgCore();
  auto* animation = createByName<igAnimation>("igAnimation");
  for (const char* name : {"knee", "hip", "knee", "tail"}) addTrack(animation, name, nullptr);
  igSkeleton* legs = makeChain(4);
  nameBones(legs, {"hip", "knee", nullptr, "toe"});
  // A mirrored binding for the same skeleton, read from a file.
  auto* mirrored = createByName<igAnimationBinding>("igAnimationBinding");
  mirrored->setSkeleton(legs);
  // A mask in _reflectTrack is what makes a binding a mirrored one; findBinding passes over it and
  // findReflectedBinding looks for it.
  mirrored->_reflectTrack = createByName<Core::igBitMask>("igBitMask");
  animation->_bindingList->append(mirrored);
  mirrored->release();

  igAnimationBinding* binding = nullptr;
  EXPECT_EQ(animation->findBinding(legs, binding), -1) << "a mirrored binding is not a plain one";
  EXPECT_EQ(binding, nullptr);
  // Nothing plain is found, so a binding is made and appended behind the mirrored one, at index 1.
  // The result is the number of bones that found a track, here 2, and not an index as with
  // findBinding.
  EXPECT_EQ(animation->getBinding(legs, binding), 2);
  ASSERT_NE(binding, nullptr);
  ASSERT_EQ(binding->getBoneTrackCount(), 4);
  const int kTracks[] = {1, 0, -1, -1};
  for (int bone = 0; bone < 4; ++bone) EXPECT_EQ(binding->_boneTrackIdxArray[bone], kTracks[bone]) << bone;
  EXPECT_EQ(binding->_bindCount, 2);
  EXPECT_EQ(binding->_skeleton, legs);
  EXPECT_EQ(binding->_reflectTrack, nullptr);

  igAnimationBinding* again = nullptr;
  EXPECT_EQ(animation->getBinding(legs, again), 2);
  EXPECT_EQ(again, binding) << "kept and found again";
  EXPECT_EQ(animation->findBinding(legs, again), 1);
  EXPECT_EQ(animation->findReflectedBinding(legs, again), 0);
  EXPECT_EQ(again, mirrored);
  EXPECT_EQ(animation->_bindingList->getCount(), 2);

  // No bone name matches a track: no binding, nothing kept.
  igSkeleton* strangers = makeChain(2);
  nameBones(strangers, {"wing", nullptr});
  // again still points at the mirrored binding from the lookup above, so the null that follows
  // shows that a failed call clears its output.
  EXPECT_EQ(animation->getBinding(strangers, again), 0);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(animation->findReflectedBinding(strangers, again), -1);
  EXPECT_EQ(animation->createBinding(nullptr, again), 0);
  EXPECT_EQ(animation->_bindingList->getCount(), 2);

  // Setting another skeleton sizes and zeroes the entries.
  EXPECT_EQ(binding->setSkeleton(strangers), 1);
  EXPECT_EQ(binding->getBoneTrackCount(), 2);
  EXPECT_EQ(binding->_boneTrackIdxArray[0], 0);
  EXPECT_EQ(binding->_boneTrackIdxArray[1], 0);
  EXPECT_EQ(binding->_skeleton, strangers);
  binding->setSkeleton(nullptr);
  EXPECT_EQ(binding->getBoneTrackCount(), 0);
  legs->release();
  strangers->release();
  animation->release();
}

// Bone b uses bits 2b and 2b+1. A code of 1, 2 or 3 stands for axis 0, 1 or 2, and a result of 3
// means no mirroring.
TEST(igAnimationTest, AMirroredBindingGivesTwoBitsPerBoneAsAnAxisOrNone) {
  sgt::startSgCore();
  auto* binding = createByName<igAnimationBinding>("igAnimationBinding");
  EXPECT_EQ(binding->getMirrorAxis(0), 3) << "no mask";
  auto* mask = createByName<Core::igBitMask>("igBitMask");
  // Seven bits hold three whole pairs and half of the fourth. Bit 2 gives bone 1 code 1, bit 5
  // gives bone 2 code 2, and bone 3 has bit 6 but no bit 7, so its incomplete pair counts as none.
  // Bone 4 lies wholly outside the mask and gives none as well.
  mask->setBitCount(7);
  // Bones 0 to 3: codes 0 (none), 1 (x), 2 (y), 3 (z, only its low bit held).
  for (unsigned int bit : {2u, 5u, 6u}) mask->setBit(bit);
  // The binding takes over the mask's creation count, so releasing the binding is enough.
  binding->_reflectTrack = mask;
  const int kAxes[] = {3, 0, 1, 3, 3};
  for (int bone = 0; bone < 5; ++bone) EXPECT_EQ(binding->getMirrorAxis(bone), kAxes[bone]) << bone;
  EXPECT_EQ(binding->getMirrorAxis(-1), 3);
  binding->release();
}

}  // namespace
