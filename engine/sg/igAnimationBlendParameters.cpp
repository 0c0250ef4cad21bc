#include "engine/sg/igAnimationBlendParameters.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igHeldReference.h"

namespace Gap::Sg {

igAnimationBlendParameters::~igAnimationBlendParameters() {
  Core::igObject::releaseIfSet(_animation);
  Core::igObject::releaseIfSet(_binding);
  Core::igObject::releaseIfSet(_bonePriorities);
}

void igAnimationBlendParameters::setAnimation(igAnimation* animation) { holdReference(_animation, animation); }

void igAnimationBlendParameters::setBinding(igAnimationBinding* binding) { holdReference(_binding, binding); }

void igAnimationBlendParameters::setBonePriorities(Core::igIntList* priorities) {
  holdReference(_bonePriorities, priorities);
}

}  // namespace Gap::Sg
