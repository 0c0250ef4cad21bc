/*
 * Computes the matrices that bend a chain of three bones towards a goal. setupChain must run
 * first: it picks the bones, sizes the five per-bone arrays and appends one track per bone to the
 * track list. Each solve then measures the chain from the actor's current bone matrices, brings
 * joints and goal into the space of the chain root's parent and asks solveTwoBone for a root and a
 * middle rotation. Those are multiplied onto the stored solution matrices, from which the result
 * matrices are rebuilt. The quaternion and vector helpers use row vectors, so in a product the
 * left factor acts first.
 */
#include "engine/sg/igInverseKinematicsAnimation.h"

#include <cmath>

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igInverseKinematicsSource.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

using namespace Core;

// The -1 default of `_goalBoneIndex` fails the bone range test in solve, so without a recorder the
// goal is taken from `_goalMatrix`. `_actor` is uncounted: the animation does not keep its actor
// alive.
IG_FIELDS(igInverseKinematicsAnimation) = {
    IG_FIELD(igMemoryRefMetaField, _initialMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igMemoryRefMetaField, _solutionMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .transient(),
    IG_FIELD(igMemoryRefMetaField, _resultMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .transient(),
    IG_FIELD(igMemoryRefMetaField, _skeletonBoneIndexArray)
        .element<igIntMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igMemoryRefMetaField, _skeletonParentBoneIndexArray)
        .element<igIntMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igObjectRefMetaField, _actor).uncounted(),
    IG_FIELD(igObjectRefMetaField, _recorder),
    IG_FIELD(igIntMetaField, _goalBoneIndex).value(-1),
    IG_FIELD(Math::igMatrix44fMetaField, _goalMatrix).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igVec3fMetaField, _solverPoleVector).finish(&igZAxisDefault),
    IG_FIELD(igFloatMetaField, _solverTwistValue),
};
IG_DEFINE_META(igInverseKinematicsAnimation, igAnimation, .fields = &igInverseKinematicsAnimation::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igInverseKinematicsAnimation::userResolve() { igAnimation::userResolve(); }

namespace {

using Math::igMatrix44f;
using Math::igQuaternionf;
using Math::igVec3f;

// Sizes the arrays and the loops, but solveTwoBone works on exactly a root, a middle and an end,
// so a larger value alone would not make a longer chain bend.
constexpr int kChainLength = 3;
// Below this a squared length, a product of lengths or a cosine's distance
// from a limit counts as zero.
constexpr float kTiny = 1e-5f;
constexpr igQuaternionf kNoRotation = {0.0f, 0.0f, 0.0f, 1.0f};

igVec3f operator+(const igVec3f& a, const igVec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
igVec3f operator-(const igVec3f& a, const igVec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
igVec3f operator*(float s, const igVec3f& a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(const igVec3f& a, const igVec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const igVec3f& a) { return std::sqrt(dot(a, a)); }
igVec3f cross(const igVec3f& a, const igVec3f& b) {
  igVec3f c;
  igVec3f::cross(c, a, b);
  return c;
}
// Rounding can push a cosine slightly past 1, where acos gives NaN. solveTwoBone also relies on
// the clamp for goals no bend can reach.
float clampedAcos(float cosine) { return std::acos(cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine)); }
// Here and in setComponent, 0 is x, 1 is y and any other k is z.
float component(const igVec3f& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
void setComponent(igVec3f& v, int k, float value) { (k == 0 ? v.x : (k == 1 ? v.y : v.z)) = value; }

// The translation sits in the fourth row, as row vectors need.
igVec3f translationOf(const igMatrix44f& m) { return {m.m[12], m.m[13], m.m[14]}; }

igMatrix44f withoutTranslation(const igMatrix44f& m) {
  igMatrix44f r = m;
  r.m[12] = r.m[13] = r.m[14] = 0.0f;
  return r;
}

igMatrix44f rotationMatrix(const igQuaternionf& q) {
  igMatrix44f m;
  igQuaternionf::getMatrix(q, m);
  return m;
}

igVec3f rotated(const igVec3f& v, const igQuaternionf& q) {
  igVec3f r;
  igVec3f::transformVector(r, v, rotationMatrix(q));
  return r;
}

// The rotation by `angle` about `axis` (right-handed on row vectors: the
// vector part is -sin(angle / 2) times the unit axis); none for a
// vanishing axis.
igQuaternionf rotationAbout(const igVec3f& axis, float angle) {
  const float squared = dot(axis, axis);
  if (squared <= kTiny) return kNoRotation;
  float s = -std::sin(angle / 2.0f);
  // The axis need not be a unit vector: its length is divided out here, and the square root is
  // skipped when the squared length is already about 1.
  if (std::fabs(squared - 1.0f) > kTiny) s /= std::sqrt(squared);
  return {s * axis.x, s * axis.y, s * axis.z, std::cos(angle / 2.0f)};
}

// The smallest rotation taking the direction of u to that of v; a half
// turn about an axis perpendicular to u for opposite vectors; none when
// either vanishes.
igQuaternionf shortestArc(const igVec3f& u, const igVec3f& v) {
  const float lengths = length(u) * length(v);
  if (lengths <= kTiny) return kNoRotation;
  const float cosine = dot(u, v) / lengths;
  igVec3f axis = cross(u, v);
  // For opposite vectors the cross product vanishes and gives no axis. One is built from u's
  // largest component k and the one after it, as (-u[next], u[k]), whose dot product with u is 0.
  // With u = (0, 0, 2), k is 2 and next is 0, giving the axis (2, 0, 0). Using the largest
  // component keeps the axis from vanishing as well.
  if (cosine < 0.0f && length(axis) < kTiny) {
    const float ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
    const int k = az >= (ax > ay ? ax : ay) ? 2 : (ax > ay ? 0 : 1);
    const int next = (k + 1) % 3;
    axis = {0.0f, 0.0f, 0.0f};
    setComponent(axis, k, -component(u, next));
    setComponent(axis, next, component(u, k));
  }
  return rotationAbout(axis, clampedAcos(cosine));
}

// Same or opposite directions; a vanishing vector is parallel to nothing.
bool parallel(const igVec3f& u, const igVec3f& v) {
  // Tests against 0 and not kTiny, so short vectors still have a direction. The cosine tolerance
  // of 1e-5 lets through angles up to about 0.26 degrees.
  const float lengths = length(u) * length(v);
  if (lengths <= 0.0f) return false;
  return std::fabs(std::fabs(dot(u, v) / lengths) - 1.0f) <= kTiny;
}

// v less its component along `along` (a non-vanishing vector).
igVec3f perpendicularPart(const igVec3f& v, const igVec3f& along) {
  // Dividing by the squared length lets `along` have any length: v = (1, 2, 0) and along = (0, 4,
  // 0) give 8 / 16 = 0.5 and leave (1, 0, 0).
  return v - (dot(v, along) / dot(along, along)) * along;
}

}  // namespace

int igInverseKinematicsAnimation::getChainLength() { return kChainLength; }

// The pointer leads into the array itself, so a write through it changes the rest pose used by the
// next solve.
Math::igMatrix44f* igInverseKinematicsAnimation::getInitialMatrix(int chainIndex) {
  return chainIndex >= 0 && chainIndex < fieldBlockCount(_initialMatrixArray) ? &_initialMatrixArray[chainIndex]
                                                                              : nullptr;
}

Math::igMatrix44f* igInverseKinematicsAnimation::getResultMatrix(int chainIndex) {
  return chainIndex >= 0 && chainIndex < fieldBlockCount(_resultMatrixArray) ? &_resultMatrixArray[chainIndex]
                                                                             : nullptr;
}

// The skeleton, the size of its translation array and the whole chain are checked before the first
// member is written, so a bone without the needed descendants leaves an existing chain as it was.
int igInverseKinematicsAnimation::setupChain(igActor* actor, int bone) {
  igSkeleton* skeleton = actor && actor->_animationSystem ? actor->_animationSystem->_skeleton : nullptr;
  if (!skeleton || bone < 0 || bone >= skeleton->getBoneCount()) return 0;
  if (!skeleton->_boneTranslationArray ||
      static_cast<int>(Core::igGetSize(skeleton->_boneTranslationArray) / sizeof(igVec3f)) < skeleton->getBoneCount())
    return 0;
  int chain[kChainLength] = {bone, -1, -1};
  for (int i = 1; i < kChainLength; ++i) {
    int cursor = 0;
    // A cursor of 0 starts the child search afresh, which yields the first child.
    chain[i] = skeleton->getNextChild(chain[i - 1], cursor);
    if (chain[i] < 0) return 0;
  }

  _actor = actor;
  bool made = true;
  for (const char* field : {"_solutionMatrixArray", "_resultMatrixArray", "_initialMatrixArray",
                            "_skeletonBoneIndexArray", "_skeletonParentBoneIndexArray"})
    made = igRemakeBlockField(this, field, kChainLength) && made;
  if (_trackList) _trackList->clear();
  if (!made) return 0;

  for (int i = 0; i < kChainLength; ++i) {
    const int b = chain[i];
    _skeletonBoneIndexArray[i] = b;
    _skeletonParentBoneIndexArray[i] = skeleton->getBoneParent(b);
    igMatrix44f::makeTranslation(_initialMatrixArray[i], skeleton->_boneTranslationArray[b]);
    igMatrix44f::makeIdentity(_solutionMatrixArray[i]);
    _resultMatrixArray[i] = _initialMatrixArray[i];
    if (!_trackList) continue;
    auto* source = igInverseKinematicsSource::instantiateFromPool(getMemoryPool());
    // This link back is uncounted. The animation reaches the source through its track list, so a
    // counted link would close a ring of references that keeps itself alive.
    source->_inverseKinematicsAnimation = this;
    source->_boneIndex = static_cast<unsigned int>(i);
    auto* track = igAnimationTrack::instantiateFromPool(getMemoryPool());
    track->setName(skeleton->getBoneName(b));
    track->_source = source;
    _trackList->append(track);
    // Drops the reference held since creation; the list keeps the track.
    track->release();
  }
  return 1;
}

// A missing actor, system or skeleton ends up as bone -1, the same as an unknown name.
int igInverseKinematicsAnimation::setupChainByName(igActor* actor, const char* name) {
  igSkeleton* skeleton = actor && actor->_animationSystem ? actor->_animationSystem->_skeleton : nullptr;
  const int bone = skeleton ? skeleton->findBone(name) : -1;
  return bone < 0 ? 0 : setupChain(actor, bone);
}

// Each early return leaves the solution and result matrices of the previous solve in place. The
// time is not used: the step depends only on the current bone matrices, goal, pole and twist.
void igInverseKinematicsAnimation::solve(int64_t) {
  if (!_actor || fieldBlockCount(_resultMatrixArray) < kChainLength ||
      fieldBlockCount(_solutionMatrixArray) < kChainLength || fieldBlockCount(_initialMatrixArray) < kChainLength ||
      !_skeletonBoneIndexArray || !_skeletonParentBoneIndexArray)
    return;
  igSkeleton* skeleton = _actor->_animationSystem ? _actor->_animationSystem->_skeleton : nullptr;
  const igMatrix44f* bones = _actor->getBoneMatrices();
  if (!skeleton || !bones) return;
  const int boneCount = skeleton->getBoneCount();
  auto within = [boneCount](int b) { return b >= 0 && b < boneCount; };
  igVec3f p[kChainLength];
  for (int i = 0; i < kChainLength; ++i) {
    // The indices date from setupChain, so they are tested against the skeleton in place now
    // before they index its matrices.
    if (!within(_skeletonBoneIndexArray[i])) return;
    p[i] = translationOf(bones[_skeletonBoneIndexArray[i]]);
  }

  igVec3f goal;
  if (_recorder) {
    igMatrix44f modelToWorld, worldToModel;
    // The recorder's position is in world space and the bone matrices are in the actor's model
    // space. Model-view times inverse view leaves model to world, and its inverse carries the goal
    // over.
    igMatrix44f::multiply(modelToWorld, _actor->_mvmWhenTraversed, _actor->_inverseViewWhenTraversed);
    igMatrix44f::invert(worldToModel, modelToWorld);
    igVec3f::transformPoint(goal, translationOf(_recorder->_m), worldToModel);
  } else if (within(_goalBoneIndex)) {
    goal = translationOf(bones[_goalBoneIndex]);
  } else {
    goal = translationOf(_goalMatrix);
  }

  // Into the space of the chain root's parent.
  if (within(_skeletonParentBoneIndexArray[0])) {
    // The result matrices are relative to the parent bone, so the rotations must be found in the
    // parent's space. The pole vector is not transformed and is therefore read as a direction in
    // that same space.
    igMatrix44f toParent;
    igMatrix44f::invert(toParent, bones[_skeletonParentBoneIndexArray[0]]);
    for (igVec3f& point : p) igVec3f::transformPoint(point, igVec3f(point), toParent);
    igVec3f::transformPoint(goal, igVec3f(goal), toParent);
  }

  igQuaternionf rootRotation, middleRotation;
  if (!solveTwoBone(p[0], p[1], p[2], goal, _solverPoleVector, rootRotation, middleRotation, _solverTwistValue)) return;

  // The middle bend is found in the parent's space; the middle bone turns in
  // the root bone's space, so it is carried there through the root's
  // rotation.
  const igMatrix44f rootFrame = withoutTranslation(_resultMatrixArray[0]);
  igMatrix44f rootFrameInverse, bend;
  igMatrix44f::invert(rootFrameInverse, rootFrame);
  igMatrix44f::multiply(bend, rootFrame, rotationMatrix(middleRotation));
  igMatrix44f::multiply(bend, bend, rootFrameInverse);
  // The joints were measured with the earlier solution already applied, so the new rotations are
  // added after it; storing them alone would lose the pose reached so far.
  igMatrix44f::multiply(_solutionMatrixArray[0], _solutionMatrixArray[0], rotationMatrix(rootRotation));
  igMatrix44f::multiply(_solutionMatrixArray[1], _solutionMatrixArray[1], bend);
  // Only the first two solutions are changed above. The end bone keeps the identity from
  // setupChain and with it its rest rotation. Translations come from the rest matrices, so bone
  // lengths stay fixed.
  for (int i = 0; i < kChainLength; ++i) {
    igMatrix44f::multiply(_resultMatrixArray[i], withoutTranslation(_initialMatrixArray[i]), _solutionMatrixArray[i]);
    igMatrix44f::setTranslation(_resultMatrixArray[i], translationOf(_initialMatrixArray[i]));
  }
}

// Works in three stages: bend the middle to get the right root-to-end distance, aim the bent chain
// at the goal, then turn it about the goal axis, which no longer moves the end.
bool igInverseKinematicsAnimation::solveTwoBone(const igVec3f& root, const igVec3f& middle, const igVec3f& end,
                                                const igVec3f& goal, const igVec3f& pole, igQuaternionf& rootRotation,
                                                igQuaternionf& middleRotation, float twist) {
  const igVec3f a = middle - root;
  const igVec3f b = end - middle;
  const igVec3f t = goal - root;
  const igVec3f e = end - root;
  const float upper = length(a), lower = length(b), distance = length(t);
  // Zero lengths would divide by zero below and leave no direction to aim.
  if (upper <= kTiny || lower <= kTiny || distance <= kTiny) return false;
  // The side to which the middle joint stands off the line from root to end, kept in case the new
  // bend straightens the chain and loses it.
  const igVec3f aAcross = dot(e, e) > 0.0f ? perpendicularPart(a, e) : a;

  const float bent = clampedAcos(dot(a, b) / (upper * lower));
  igVec3f axis = pole;
  // A straight chain has no bending plane, since a x b vanishes; the pole then serves as the axis.
  if (std::fabs(bent) > kTiny) {
    axis = cross(a, b);
    axis = (1.0f / length(axis)) * axis;
  }
  // Law of cosines, with the angle counted from a straight chain. For two bones of length 1, a
  // distance of 1 gives (1 - 2) / 2 = -0.5, a bend of 120 degrees; a distance of 3 gives 3.5,
  // clamped to 1, a straight chain. Only the difference from the present bend is turned.
  const float wanted = clampedAcos((distance * distance - upper * upper - lower * lower) / (2.0f * upper * lower));
  middleRotation = rotationAbout(axis, wanted - bent);

  const igVec3f reach = a + rotated(b, middleRotation);
  const igQuaternionf aim = shortestArc(reach, t);
  igVec3f aimedUpper = rotated(a, aim);
  // A straightened chain lies along the goal axis and shows no side to swing, so the side it had
  // before the bend is used.
  if (parallel(aimedUpper, t)) aimedUpper = rotated(aAcross, aim);

  igQuaternionf swing = kNoRotation;
  // A pole along the goal axis names no side, so no swing is made.
  if (!parallel(t, pole)) {
    const igVec3f from = perpendicularPart(aimedUpper, t);
    const igVec3f to = perpendicularPart(pole, t);
    const float lengths = length(from) * length(to);
    if (lengths > kTiny) {
      const float cosine = dot(from, to) / lengths;
      // For opposite sides shortestArc would pick some axis perpendicular to `from`, which could
      // turn the end off the goal; a half turn about t keeps it there.
      swing = std::fabs(1.0f + cosine) < kTiny ? rotationAbout(t, 3.1415927f) : shortestArc(from, to);
    }
  }
  igQuaternionf turn;
  // Swing and twist turn about t, where the end lies only after the aim, so the aim comes first in
  // the product.
  igQuaternionf::multiply(turn, swing, rotationAbout(t, twist));
  igQuaternionf::multiply(rootRotation, aim, turn);
  return true;
}

}  // namespace Gap::Sg
