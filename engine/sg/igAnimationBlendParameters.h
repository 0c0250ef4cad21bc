// The request with which a combiner's addAnimation adds a state: what to
// play, how it combines and blends in, and with which priorities. It holds
// a counted reference to each object it names and releases them when it goes.
#pragma once

#include <cstdint>

#include "engine/sg/igAnimationState.h"

namespace Gap::Core {
class igIntList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igAnimation;
class igAnimationBinding;

class igAnimationBlendParameters {
 public:
  igAnimationBlendParameters() = default;
  igAnimationBlendParameters(const igAnimationBlendParameters&) = delete;
  igAnimationBlendParameters& operator=(const igAnimationBlendParameters&) = delete;
  virtual ~igAnimationBlendParameters();

  // Each setter retains the new object and releases the one held before.
  void setAnimation(igAnimation* animation);
  void setBinding(igAnimationBinding* binding);
  void setBonePriorities(Core::igIntList* priorities);
  igAnimation* getAnimation() const { return _animation; }
  // Null: the combiner looks the animation's binding up (or makes it).
  igAnimationBinding* getBinding() const { return _binding; }
  // One priority per bone; null: every bone takes `_priority`.
  Core::igIntList* getBonePriorities() const { return _bonePriorities; }

  igAnimationState::CombineMode _combineMode = igAnimationState::kBlend;
  igAnimationState::TransitionMode _transitionMode = igAnimationState::kEaseInReplaceAll;
  igAnimationState::Status _status = igAnimationState::kPlaying;
  // Below 1: the animation's own priority.
  int _priority = -1;
  // Play through the animation's existing mirrored binding for the skeleton.
  bool _mirrored = false;
  // -1: no explicit blend; the state then finds its ramp when it starts.
  float _blendStartRatio = -1.0f;
  float _blendEndRatio = -1.0f;
  int64_t _blendDuration = 0;
  // The local time at which the animation starts (with an explicit blend).
  int64_t _startTime = 0;

 private:
  igAnimation* _animation = nullptr;
  igAnimationBinding* _binding = nullptr;
  Core::igIntList* _bonePriorities = nullptr;
};

}  // namespace Gap::Sg
