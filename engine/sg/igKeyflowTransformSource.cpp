/*
 * Answers transform queries by passing them, with this object's track number, to the Keyflow
 * animation source it refers to. It decodes and caches nothing itself, so what a query returns
 * depends on that source and on `_trackId`. With no source set, queries return 0 and leave their
 * outputs as the caller had them.
 */
#include "engine/sg/igKeyflowTransformSource.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

// A new object starts at track -1, outside the 0..n-1 that the decoder's seek accepts, so a real
// track has to be set.
IG_FIELDS(igKeyflowTransformSource) = {
    IG_FIELD(igIntMetaField, _trackId).value(-1),
    IG_FIELD(igObjectRefMetaField, _keyflowAnimationSource),
};
IG_DEFINE_META(igKeyflowTransformSource, igTransformSource, .fields = &igKeyflowTransformSource::_fields,
               .libraryGuard = &igSgLibraryGuard)

int igKeyflowTransformSource::getMatrix(Math::igMatrix44f& out, int64_t time) {
  return _keyflowAnimationSource ? _keyflowAnimationSource->getMatrix(out, time, _trackId) : 0;
}

int igKeyflowTransformSource::getMatrixAt(Math::igMatrix44f& out, int64_t time) {
  return _keyflowAnimationSource ? _keyflowAnimationSource->getMatrixAt(out, time, _trackId) : 0;
}

// The key hint is unnamed because it is neither read nor updated.
int igKeyflowTransformSource::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                           Math::igVec3f* scale, int64_t time, int*) {
  return _keyflowAnimationSource ? _keyflowAnimationSource->getTransform(rotation, translation, scale, time, _trackId)
                                 : 0;
}

int igKeyflowTransformSource::sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                              Math::igVec3f* scale, int64_t time, int*) {
  return _keyflowAnimationSource ? _keyflowAnimationSource->getTransform(rotation, translation, scale, time, _trackId)
                                 : 0;
}

// Scale is left out because a Keyflow record holds only a quaternion and a translation.
unsigned int igKeyflowTransformSource::getDrivenChannels() { return kTranslationChannel | kRotationChannel; }

int64_t igKeyflowTransformSource::getEndTime() {
  return _keyflowAnimationSource ? _keyflowAnimationSource->getDuration() : 0;
}

}  // namespace Gap::Sg
