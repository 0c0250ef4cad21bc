/*
 * Registers a camera that copies its lens settings into a shader on activation and switches that
 * shader off on deactivation. The copy is made only in activate, so later changes to the camera
 * wait for the next activation.
 */
#include "engine/sg/igDOFCamera.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igDOFShader.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igDOFCamera) = {
    IG_FIELD(igFloatMetaField, _focusDistance).value(5.0f),
    IG_FIELD(igFloatMetaField, _blurriness).value(2.0f),
    IG_FIELD(igObjectRefMetaField, _shader).uncounted(),
};
IG_DEFINE_META(igDOFCamera, igCamera, .fields = &igDOFCamera::_fields, .libraryGuard = &igSgLibraryGuard)

void igDOFCamera::activate() {
  if (!_shader) return;
  _shader->_bEnabled = true;
  _shader->_fBlurriness = _blurriness;
  _shader->_fFocusRange = _focusDistance;
  _shader->_fHFOV = _horizontalFieldOfView;
  _shader->_fVFOV = -1.0f;
  _shader->_fNearClip = _nearPlane;
  _shader->_fFarClip = _farPlane;
  _shader->_fAspectRatio = 4.0f / 3.0f;
  _shader->_bChanged = true;
}

void igDOFCamera::deactivate() {
  if (_shader) _shader->_bEnabled = false;
}

}  // namespace Gap::Sg
