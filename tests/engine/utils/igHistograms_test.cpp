/*
 * Tests how histograms keep their range and bins across files, what prepareBins does to the bin
 * list, and what a new adaptive builder holds. The range test writes each histogram in native and
 * in swapped byte order, then compares the object read back with the values set. Bins are filled
 * directly through a helper rather than by adding samples, so no binning arithmetic is tested.
 */
#include "engine/utils/igHistograms.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class HistogramTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

void appendInts(igIntList* list, std::initializer_list<int> values) {
  for (int v : values) list->appendArraySized(1, &v, igIntList::kElementSize);
}

// The index is not checked, so i must lie within the list's storage.
int intAt(igIntList* list, int i) { return static_cast<int*>(list->_data)[i]; }

// The run-time range travels through its Igb twins.
TEST_F(HistogramTest, RangeTravelsThroughFilesInBothByteOrders) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igIntHistogram* ints = igIntHistogram::instantiateFromPool(nullptr);
    // Just the run-time members are set. The values found later in the Igb twins show that writing
    // filled them, and the matching run-time values show that reading copied them back.
    ints->_minValue = -5;
    ints->_maxValue = 95;
    ints->_binWidth = 10;
    appendInts(ints->_bins, {3, 0, 7});
    {
      igRoundTrip trip(ints, swap);
      auto* read = trip.get<igIntHistogram>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->_minValueIgb, -5);
      EXPECT_EQ(read->_maxValueIgb, 95);
      EXPECT_EQ(read->_binWidthIgb, 10);
      EXPECT_EQ(read->_minValue, -5);
      EXPECT_EQ(read->_maxValue, 95);
      EXPECT_EQ(read->_binWidth, 10);
      ASSERT_EQ(read->_bins->_count, 3);
      EXPECT_EQ(intAt(read->_bins, 2), 7);
    }
    ints->release();

    igFloatHistogram* floats = igFloatHistogram::instantiateFromPool(nullptr);
    // These fractions are exact as floats, which lets the checks below use plain equality.
    floats->_minValue = -1.5f;
    floats->_maxValue = 2.25f;
    floats->_binWidth = 0.125f;
    {
      igRoundTrip trip(floats, swap);
      auto* read = trip.get<igFloatHistogram>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->_minValueIgb, -1.5f);
      EXPECT_EQ(read->_minValue, -1.5f);
      EXPECT_EQ(read->_maxValue, 2.25f);
      EXPECT_EQ(read->_binWidth, 0.125f);
      // An empty bin list must come back as a list with count 0, not as null.
      ASSERT_NE(read->_bins, nullptr);
      EXPECT_EQ(read->_bins->_count, 0);
    }
    floats->release();

    igNonUniformIntHistogram* nonUniform = igNonUniformIntHistogram::instantiateFromPool(nullptr);
    EXPECT_EQ(nonUniform->_range, nullptr);
    // Unlike _bins, _range starts null, so a list has to be supplied. The test does not release
    // that list itself: its reference passes to the histogram.
    nonUniform->_range = igIntList::instantiateFromPool(nullptr);
    appendInts(nonUniform->_range, {0, 1, 4, 9});
    appendInts(nonUniform->_bins, {2, 5, 1});
    nonUniform->_minValue = 0;
    nonUniform->_maxValue = 9;
    nonUniform->_binWidth = 3;
    {
      igRoundTrip trip(nonUniform, swap);
      auto* read = trip.get<igNonUniformIntHistogram>();
      ASSERT_NE(read, nullptr);
      ASSERT_NE(read->_range, nullptr);
      ASSERT_EQ(read->_range->_count, 4);
      EXPECT_EQ(intAt(read->_range, 3), 9);
      ASSERT_EQ(read->_bins->_count, 3);
      EXPECT_EQ(intAt(read->_bins, 1), 5);
      EXPECT_EQ(read->_minValue, 0);
      EXPECT_EQ(read->_maxValue, 9);
      EXPECT_EQ(read->_binWidth, 3);
    }
    nonUniform->release();
  }
}

TEST_F(HistogramTest, PrepareBinsLeavesTwoCounts) {
  igIntHistogram* fresh = igIntHistogram::instantiateFromPool(nullptr);
  ASSERT_NE(fresh->_bins, nullptr);
  EXPECT_EQ(fresh->_bins->_capacity, 0);
  fresh->prepareBins();
  EXPECT_EQ(fresh->_bins->_count, 2);
  EXPECT_EQ(fresh->_bins->_capacity, 4);
  fresh->release();

  igFloatHistogram* filled = igFloatHistogram::instantiateFromPool(nullptr);
  // prepareBins cuts the count from 5 to 2 but keeps the capacity of 8 and the first two values, 4
  // and 6, so it neither shrinks the storage nor zeroes the bins that remain.
  appendInts(filled->_bins, {4, 6, 1, 1, 1});
  ASSERT_EQ(filled->_bins->_capacity, 8);
  igHistogramBase* base = filled;
  base->prepareBins();
  EXPECT_EQ(filled->_bins->_count, 2);
  EXPECT_EQ(filled->_bins->_capacity, 8);
  EXPECT_EQ(intAt(filled->_bins, 0), 4);
  EXPECT_EQ(intAt(filled->_bins, 1), 6);
  // A histogram without its list is left alone.
  igObject::releaseIfSet(filled->_bins);
  // With the reference given up, the pointer must be cleared, or prepareBins and the histogram's
  // own release would reach a list it no longer holds.
  filled->_bins = nullptr;
  filled->prepareBins();
  filled->release();
}

TEST_F(HistogramTest, NewRecordsStartEmpty) {
  igAdaptiveFloatHistogramBuilder* builder = igAdaptiveFloatHistogramBuilder::instantiateFromPool(nullptr);
  ASSERT_NE(builder->_meanAndSd, nullptr);
  EXPECT_EQ(builder->_meanAndSd->_sigma, 0.0f);
  EXPECT_EQ(builder->_meanAndSd->_sigmaSq, 0.0f);
  EXPECT_EQ(builder->_meanAndSd->_sampleCount, 0u);
  ASSERT_NE(builder->_samples, nullptr);
  EXPECT_EQ(builder->_samples->_count, 0);
  EXPECT_EQ(builder->_histogram, nullptr);
  builder->release();
}

}  // namespace
}  // namespace Gap::Utils::testing
