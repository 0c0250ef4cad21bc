/*
 * Manages the counted references of an animation request: the setters exchange them through
 * igSetCountedRef and the destructor releases whatever is still held, so the named objects stay
 * alive as long as the request does.
 */
#include "engine/sg/igAnimationBlendParameters.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igCountedRef.h"

namespace Gap::Sg {

igAnimationBlendParameters::~igAnimationBlendParameters() {
  Core::igObject::releaseIfSet(_animation);
  Core::igObject::releaseIfSet(_binding);
  Core::igObject::releaseIfSet(_bonePriorities);
}

void igAnimationBlendParameters::setAnimation(igAnimation* animation) { igSetCountedRef(_animation, animation); }

void igAnimationBlendParameters::setBinding(igAnimationBinding* binding) { igSetCountedRef(_binding, binding); }

void igAnimationBlendParameters::setBonePriorities(Core::igIntList* priorities) {
  igSetCountedRef(_bonePriorities, priorities);
}

}  // namespace Gap::Sg
