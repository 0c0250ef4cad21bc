// The newer morph node: geometry whose coefficients (one weight per target)
// feed a morphed-geometry attribute, optionally driven by a morph sequence.
// Morph infos publish a file's instances and sequences.
#pragma once

#include <cstdint>

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igObjectList.h"
#include "engine/sg/igGeometry.h"

namespace Gap::Attrs {
class igMorphedGeometryAttr2;
}  // namespace Gap::Attrs
namespace Gap::Core {
class igFloatList;
class igObjectStringMap;
}  // namespace Gap::Core

namespace Gap::Sg {

class igMorphSequenceSource;

class igMorphInstance2 : public igGeometry {
  IG_DECLARE_META(igMorphInstance2)

 public:
  // The old coefficients get as many entries as the coefficients, each the
  // largest float, so that the first pass hands every coefficient on.
  void userResolve() override;
  // Never: the morph targets would not follow the matrix.
  bool canApplyTransform() override;

  // --- Virtual operations after igGeometry's ----------------------------------
  // For n >= 0: both coefficient lists get n entries, then resetCoefficients.
  virtual void setCoefficientCount(int n);
  virtual int getCoefficientCount();
  // Every coefficient 0, every old coefficient the largest float.
  virtual void resetCoefficients();
  // Ignored out of range.
  virtual void setCoefficient(int index, float value);
  // 0 out of range.
  virtual float getCoefficient(int index);
  // Hands the coefficients above 5e-7 in magnitude, in order, to
  // `_morphGeometry`'s targets 0 to 14 (the rest are dropped) and makes
  // their number its active target count; every coefficient is remembered
  // as the old one. The attribute is marked changed when some coefficient
  // changed.
  virtual void updateMorphGeometry();

  // Sets `_morphSequence`; keeping the time offset sets `_initTimeOffset`,
  // otherwise it is cleared and `_timeOffset` becomes 0.
  void setMorphSequence(igMorphSequenceSource* sequence, bool keepTimeOffset);
  // Per frame: with a sequence, the coefficients are reset and evaluated at
  // `time` less the time offset (taken from this time when asked to); then
  // updateMorphGeometry; a sequence's update always marks the attribute
  // changed.
  void update(int64_t time);

  // Reflected fields, after igGeometry's.
  // Current coefficient per target.
  Core::igFloatList* _coefficientList = nullptr;
  igMorphSequenceSource* _morphSequence = nullptr;
  Attrs::igMorphedGeometryAttr2* _morphGeometry = nullptr;
  bool _normalizeNormalsState;
  bool _initTimeOffset;
  alignas(8) int64_t _timeOffset;
  // Coefficients last passed on.
  Core::igFloatList* _oldCoefficientList = nullptr;
};

class igMorphInstance2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igMorphInstance2List)
};

class igMorphInstance2Info : public Core::igInfo {
  IG_DECLARE_META(igMorphInstance2Info)

 public:
  // --- Virtual operations after igInfo's: the sequences by name ---------------
  virtual void addMorphSequence(const char* name, Core::igObject* sequence);
  // The first sequence of that name, or null.
  virtual Core::igObject* findMorphSequence(const char* name);
  // The i-th sequence, or null.
  virtual Core::igObject* getMorphSequence(int index);
  virtual int getMorphSequenceCount();

  // Reflected fields, after igInfo's.
  igMorphInstance2List* _morphInstance2List = nullptr;
  // Morph sequences by name.
  Core::igObjectStringMap* _morphSequenceStringMap = nullptr;
};

}  // namespace Gap::Sg
