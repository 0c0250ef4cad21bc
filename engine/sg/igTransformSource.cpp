/*
 * Supplies the neutral answers a source gives when a subclass overrides nothing: an identity
 * matrix, no driven channels and a time span from 0 to 0. The two forwarding methods make virtual
 * calls, so overriding getMatrix or getTransform also changes getMatrixAt or sampleTransform.
 */
#include "engine/sg/igTransformSource.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igTransformSource, Core::igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

int igTransformSource::getMatrix(Math::igMatrix44f& out, int64_t) {
  out = Math::kIGIdentityMatrix;
  return 1;
}

int igTransformSource::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

// Answers 1 with the outputs untouched, so a caller must not take 1 as proof that they were
// filled.
int igTransformSource::getTransform(Math::igQuaternionf*, Math::igVec3f*, Math::igVec3f*, int64_t, int*) { return 1; }

int igTransformSource::sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale,
                                       int64_t time, int* keyHint) {
  return getTransform(rotation, translation, scale, time, keyHint);
}

unsigned int igTransformSource::getDrivenChannels() { return 0; }

bool igTransformSource::isPlain() { return false; }

void igTransformSource::applyTransform(const Math::igMatrix44f&) {}

int64_t igTransformSource::getStartTime() { return 0; }

int64_t igTransformSource::getEndTime() { return 0; }

void igTransformSource::resetKeyHint() {}

}  // namespace Gap::Sg
