// A camera that drives a depth-of-field shader.
#pragma once

#include "engine/sg/igCamera.h"

namespace Gap::Sg {

class igDOFShader;

class igDOFCamera : public igCamera {
  IG_DECLARE_META(igDOFCamera)

 public:
  // With a shader: turns it on and hands it the camera's focus, blur, field
  // of view (the vertical one left to the shader: -1) and clip planes, at a
  // 4:3 aspect, and marks it changed.
  void activate() override;
  // With a shader: turns it off.
  void deactivate() override;

  // Reflected fields; the shader is held without a reference count.
  float _focusDistance;
  float _blurriness;
  igDOFShader* _shader = nullptr;
};

}  // namespace Gap::Sg
