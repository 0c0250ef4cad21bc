#include "engine/sg/igKeyflowAnimationSource.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igKeyflowAnimationSource) = {
    IG_FIELD(igMemoryRefMetaField, _keyflowAnimationStream)
        .element<igCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    // No field default: a new source's reset sets the methods.
    IG_FIELD(igUnsignedCharArrayMetaField, _interpolationMethod),
    IG_FIELD(igUnsignedCharMetaField, _drivenChannels).value(3),
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
    IG_FIELD(igFloatMetaField, _lastUpdateTimef).value(-1.0f).transient(),
    IG_FIELD(igLongMetaField, _lastUpdateTime).value(-1).transient(),
};
IG_DEFINE_META(igKeyflowAnimationSource, igObject, .fields = &igKeyflowAnimationSource::_fields,
               .fieldSetup = &igKeyflowAnimationSource::setupClass,
               .initializer = &igKeyflowAnimationSource::initializeDecoder, .libraryGuard = &igSgLibraryGuard)

void igKeyflowAnimationSource::setupClass() { igMetaObject::addCoreCallback(&releaseDecoder); }

void igKeyflowAnimationSource::initializeDecoder() {}

void igKeyflowAnimationSource::releaseDecoder() {}

int igKeyflowAnimationSource::getMatrix(Math::igMatrix44f& out, int64_t, int) {
  out = Math::kIGIdentityMatrix;
  return 1;
}

int igKeyflowAnimationSource::getMatrixAt(Math::igMatrix44f& out, int64_t time, int track) {
  return getMatrix(out, time, track);
}

int igKeyflowAnimationSource::getTransform(Math::igQuaternionf*, Math::igVec3f*, Math::igVec3f*, int64_t, int) {
  return 1;
}

void igKeyflowAnimationSource::userReset(bool fresh) {
  igObject::userReset(fresh);
  // Only a new source: a read one keeps the methods its file gives.
  if (!fresh) return;
  _interpolationMethod[0] = 1;  // linear
  _interpolationMethod[1] = 3;  // spherical linear
  _interpolationMethod[2] = 1;  // linear
}

}  // namespace Gap::Sg
