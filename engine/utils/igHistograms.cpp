/*
 * Registers the histogram and statistics classes and sizes the bin list of the typed histograms.
 * The int and float histograms share one template for range and bins, while each registers its own
 * file fields. Those fields are the Igb twins, so a change to the run-time range reaches a file
 * through userPreWrite, and a loaded range becomes usable after userPostRead.
 */
#include "engine/utils/igHistograms.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igHistogramBase) = {
    IG_FIELD(igObjectRefMetaField, _bins).constructed(),
};
IG_DEFINE_META(igHistogramBase, igObject, .fields = &igHistogramBase::_fields)

void igHistogramBase::prepareBins() {}

template <class T>
void igRangeHistogram<T>::prepareBins() {
  constexpr int kBins = 2;
  // A file may carry a histogram without its list.
  if (!_bins) return;
  _bins->setCount(kBins, igIntList::kElementSize);
}

// The body of prepareBins is visible in this source file alone, so these instantiations provide it
// for the classes derived from the template. A histogram over another value type needs its own
// line here.
template class igRangeHistogram<int32_t>;
template class igRangeHistogram<float>;

IG_FIELDS(igIntHistogram) = {
    IG_FIELD(igIntMetaField, _minValueIgb),
    IG_FIELD(igIntMetaField, _maxValueIgb),
    IG_FIELD(igIntMetaField, _binWidthIgb),
};
IG_DEFINE_META(igIntHistogram, igHistogramBase, .fields = &igIntHistogram::_fields)

IG_FIELDS(igFloatHistogram) = {
    IG_FIELD(igFloatMetaField, _minValueIgb),
    IG_FIELD(igFloatMetaField, _maxValueIgb),
    IG_FIELD(igFloatMetaField, _binWidthIgb),
};
IG_DEFINE_META(igFloatHistogram, igHistogramBase, .fields = &igFloatHistogram::_fields)

IG_FIELDS(igNonUniformIntHistogram) = {
    IG_FIELD(igObjectRefMetaField, _range),
};
IG_DEFINE_META(igNonUniformIntHistogram, igIntHistogram, .fields = &igNonUniformIntHistogram::_fields)

IG_FIELDS(igMeanAndStandardDeviation) = {
    IG_FIELD(igFloatMetaField, _sigma),
    IG_FIELD(igFloatMetaField, _sigmaSq),
    IG_FIELD(igUnsignedIntMetaField, _sampleCount),
};
IG_DEFINE_META(igMeanAndStandardDeviation, igObject, .fields = &igMeanAndStandardDeviation::_fields)

IG_FIELDS(igAdaptiveFloatHistogramBuilder) = {
    IG_FIELD(igObjectRefMetaField, _meanAndSd).constructed(),
    IG_FIELD(igObjectRefMetaField, _samples).constructed(),
    IG_FIELD(igObjectRefMetaField, _histogram),
};
IG_DEFINE_META(igAdaptiveFloatHistogramBuilder, igObject, .fields = &igAdaptiveFloatHistogramBuilder::_fields)

}  // namespace Gap::Utils
