// A water surface of the extended pipeline: four sine waves, 0 to 3, each
// with a grid size. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igDrawableAttr.h"

namespace Gap::Attrs {

class igASPWaterAttr : public igDrawableAttr {
  IG_DECLARE_META(igASPWaterAttr)

 public:
  static constexpr int kWaveCount = 4;

  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  // Stores the five values of one wave; an index outside 0 to 3 does nothing.
  virtual void setWave(int wave, int numX, int numY, float amplitude, float frequency, float phase);
  // Reads them; an index outside 0 to 3 writes none of the out-parameters.
  virtual void getWave(int wave, int& numX, int& numY, float& amplitude, float& frequency, float& phase);

  int _wave0numX;
  int _wave0numY;
  int _wave1numX;
  int _wave1numY;
  int _wave2numX;
  int _wave2numY;
  int _wave3numX;
  int _wave3numY;
  float _wave0amplitude;
  float _wave1amplitude;
  float _wave2amplitude;
  float _wave3amplitude;
  float _wave0frequency;
  float _wave1frequency;
  float _wave2frequency;
  float _wave3frequency;
  float _wave0phase;
  float _wave1phase;
  float _wave2phase;
  float _wave3phase;
};

}  // namespace Gap::Attrs
