/*
 * Builds small skeletons and an animation system whose pose a test controls by hand, and compares
 * the matrices that result. A test describes bones and inverse joints, passes the skeleton to
 * create, which sets every matrix to identity, and then writes the local matrices itself or sets a
 * chain. Each update runs the chain's track sources into the local matrices and answers that
 * array. It never touches the bone and blend arrays.
 */
#include "tests/engine/sg/igPoseSystem.h"

#include <gtest/gtest.h>

#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTraversal.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

IG_DEFINE_META(igPoseSystem, igAnimationSystem)

igPoseSystem* igPoseSystem::create(igSkeleton* skeleton) {
  // The class has to be registered before its meta object is used to create an instance.
  registerClass();
  auto* system = static_cast<igPoseSystem*>(Core::igMetaObject::createInstance(getClassMeta()));
  // The fields have no initialisers in the class, so every matrix and flag gets its starting value
  // here.
  for (int i = 0; i < kMaxBones; ++i) {
    Math::igMatrix44f::makeIdentity(system->local[i]);
    Math::igMatrix44f::makeIdentity(system->bones[i]);
    Math::igMatrix44f::makeIdentity(system->blends[i]);
  }
  system->updates = 0;
  system->skeletonUpdated = false;
  system->keepPose = false;
  system->chain = nullptr;
  Core::igObject::addRefIfSet(skeleton);
  system->_skeleton = skeleton;
  return system;
}

Math::igMatrix44f* igPoseSystem::update(igTraversal* traversal, igActor*) {
  ++updates;
  if (!keepPose) skeletonUpdated = false;
  // A missing chain or track list counts as no tracks, so the local matrices stay as the test set
  // them.
  const int tracks = chain && chain->_trackList ? chain->_trackList->getCount() : 0;
  for (int i = 0; i < tracks; ++i) {
    igAnimationTrack* track = chain->_trackList->getTrack(i);
    const int bone = chain->_skeletonBoneIndexArray[i];
    // A bone index outside 0 to 7 is skipped, as writing through it would leave the array. Without
    // a traversal the source is evaluated at time 0.
    if (track && track->_source && bone >= 0 && bone < kMaxBones)
      track->_source->getMatrix(local[bone], traversal ? traversal->getTime() : 0);
  }
  return local;
}

igSkeleton* makeTestSkeleton(std::initializer_list<igTestBone> bones,
                             std::initializer_list<Math::igMatrix44f> inverseJoints) {
  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  const int count = static_cast<int>(bones.size());
  // The block has one entry per bone and the pointer moves on once per row, so translations and
  // bone infos share the same index.
  auto* rest = allocateBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", count);
  for (const igTestBone& row : bones) {
    auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
    bone->setName(row.name);
    bone->_parentIdx = row.parent;
    bone->_bmIdx = row.blendMatrix;
    *rest++ = row.rest;
    skeleton->_boneInfoList->append(bone);
    // The skeleton's list keeps the bone from here on.
    bone->release();
  }
  skeleton->_jointCount = static_cast<int>(inverseJoints.size());
  auto* inverse = allocateBlock<Math::igMatrix44f>(skeleton, "_invJointArray", skeleton->_jointCount);
  for (const Math::igMatrix44f& m : inverseJoints) *inverse++ = m;
  return skeleton;
}

Math::igMatrix44f rows(const Math::igVec3f& x, const Math::igVec3f& y, const Math::igVec3f& z, const Math::igVec3f& t) {
  return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1}};
}

void expectMatrixNear(const Math::igMatrix44f& actual, const Math::igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

}  // namespace Gap::Sg::testing
