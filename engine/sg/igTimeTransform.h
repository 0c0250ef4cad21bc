// Groups that rescale and shift the time their subtree sees.
#pragma once

#include <cstdint>

#include "engine/sg/igGroup.h"

namespace Gap::Sg {

// The older form, with the scale and the bias (seconds) as doubles; scene
// files may still hold it. Created as igTimeTransform1_5, which converts a
// record of this class when it is read.
class igTimeTransform : public igGroup {
  IG_DECLARE_META(igTimeTransform)

 public:
  // --- Virtual operations after igGroup's ----------------------------------
  virtual void setScale(float scale) = 0;
  virtual float getScale() = 0;
  // Nanoseconds.
  virtual void setBias(int64_t bias) = 0;
  virtual int64_t getBias() = 0;
  // The subtree's time for a traversal time (nanoseconds).
  virtual int64_t transformTime(int64_t time) = 0;

  // Reflected fields.
  alignas(8) double _scale;
  alignas(8) double _bias;
};

// The form used at run time: a float scale and a bias in nanoseconds.
class igTimeTransform1_5 : public igTimeTransform {
  IG_DECLARE_META(igTimeTransform1_5)

 public:
  // A record stored as igTimeTransform: its double scale and bias (seconds)
  // become `_scaleFloat` and `_biasLong`.
  void userReadMemory(Core::igMetaObject* storedClass) override;

  void setScale(float scale) override;
  float getScale() override;
  void setBias(int64_t bias) override;
  int64_t getBias() override;
  // Unless the scale is 1 (within 5e-7), the time is scaled in units of
  // 2^18 ns (the low 18 bits are dropped); then the bias is added.
  int64_t transformTime(int64_t time) override;

  // Reflected fields.
  float _scaleFloat;
  alignas(8) int64_t _biasLong;
};

}  // namespace Gap::Sg
