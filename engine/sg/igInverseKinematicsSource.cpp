/*
 * Hands one chain bone's matrix to its animation track. The three sources of a chain share one
 * animation: the one at position 0 runs the solver, the others read what it left, so the root must
 * be sampled first for all of them to show the same solution. The other sampling methods go
 * through getMatrix.
 */
#include "engine/sg/igInverseKinematicsSource.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igInverseKinematicsSource) = {
    IG_FIELD(igObjectRefMetaField, _inverseKinematicsAnimation).uncounted(),
    IG_FIELD(igUnsignedIntMetaField, _boneIndex),
    IG_FIELD(igBoolMetaField, _evaluated).transient(),
};
IG_DEFINE_META(igInverseKinematicsSource, igTransformSource, .fields = &igInverseKinematicsSource::_fields,
               .libraryGuard = &igSgLibraryGuard)

int igInverseKinematicsSource::getMatrix(Math::igMatrix44f& out, int64_t time) {
  igInverseKinematicsAnimation* chain = _inverseKinematicsAnimation;
  const int position = static_cast<int>(_boneIndex);
  if (!chain || !chain->getResultMatrix(position) || !chain->getInitialMatrix(position)) return 0;
  // The first sample gives the rest pose without solving, because solve measures bones that must
  // already have been posed from this chain.
  if (!_evaluated) {
    _evaluated = true;
    out = *chain->getInitialMatrix(position);
    return 1;
  }
  // A solve adds to the last one, so a second root sample before the actor's bone matrices are
  // renewed would apply the same correction twice.
  if (position == 0) chain->solve(time);
  out = *chain->getResultMatrix(position);
  return 1;
}

int igInverseKinematicsSource::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

int igInverseKinematicsSource::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f*,
                                            int64_t time, int*) {
  alignas(16) Math::igMatrix44f m;
  if (!getMatrix(m, time)) return 0;
  if (rotation) Math::igQuaternionf::setFromMatrix(*rotation, m);
  if (translation) Math::igMatrix44f::getTranslation(m, *translation);
  return 1;
}

int igInverseKinematicsSource::sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                               Math::igVec3f* scale, int64_t time, int* keyHint) {
  return getTransform(rotation, translation, scale, time, keyHint);
}

// Scale is left out, matching getTransform, which never writes it.
unsigned int igInverseKinematicsSource::getDrivenChannels() { return kTranslationChannel | kRotationChannel; }

}  // namespace Gap::Sg
