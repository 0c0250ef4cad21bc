// Histograms and running statistics, carried as reflected data: bins in an
// int list, a value range kept in run-time members and moved through file
// fields (the "Igb" twins) around writing and reading, and the records an
// adaptive float histogram would be built from.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Utils {

class igHistogramBase : public Core::igObject {
  IG_DECLARE_META(igHistogramBase)

 public:
  // --- Virtual operation after igObject's --------------------------------
  // Makes the bin list hold exactly two counts (counts already in them stay;
  // nothing without a list).
  // Does nothing for a plain igHistogramBase, which has no value type.
  virtual void prepareBins();

  // Reflected field: one count per bin (constructed with the histogram).
  Core::igIntList* _bins;
};

// A histogram over values of type T (int or float). The range lives in the
// run-time members; the Igb fields are their file copies.
template <class T>
class igRangeHistogram : public igHistogramBase {
 public:
  // Records the run-time range in the file fields.
  void userPreWrite() override {
    igHistogramBase::userPreWrite();
    _minValueIgb = _minValue;
    _maxValueIgb = _maxValue;
    _binWidthIgb = _binWidth;
  }
  // Restores the run-time range from the file fields.
  void userPostRead() override {
    _minValue = _minValueIgb;
    _maxValue = _maxValueIgb;
    _binWidth = _binWidthIgb;
    igHistogramBase::userPostRead();
  }
  void prepareBins() override;

  // Run-time range, not reflected.
  T _minValue;
  T _maxValue;
  T _binWidth;
  // Reflected fields, in registration order.
  T _minValueIgb;
  T _maxValueIgb;
  T _binWidthIgb;
};

class igIntHistogram : public igRangeHistogram<int32_t> {
  IG_DECLARE_META(igIntHistogram)
};

class igFloatHistogram : public igRangeHistogram<float> {
  IG_DECLARE_META(igFloatHistogram)
};

// Bins of their own widths: `_range` fits a list of bin boundaries.
class igNonUniformIntHistogram : public igIntHistogram {
  IG_DECLARE_META(igNonUniformIntHistogram)

 public:
  // Reflected field after igIntHistogram's (not constructed).
  Core::igIntList* _range;
};

// A running sum, a running sum of squares and a sample count.
class igMeanAndStandardDeviation : public Core::igObject {
  IG_DECLARE_META(igMeanAndStandardDeviation)

 public:
  // Reflected fields, in registration order.
  float _sigma;
  float _sigmaSq;
  uint32_t _sampleCount;
};

// Ties samples, their statistics and a float histogram together.
class igAdaptiveFloatHistogramBuilder : public Core::igObject {
  IG_DECLARE_META(igAdaptiveFloatHistogramBuilder)

 public:
  // Reflected fields, in registration order. The first two are constructed
  // with the builder; the histogram starts null.
  igMeanAndStandardDeviation* _meanAndSd;
  Core::igFloatList* _samples;
  igFloatHistogram* _histogram;
};

}  // namespace Gap::Utils
