// One statistic description: where a library keeps a 64-bit counter, which
// group and number it has and how it is read. The element of
// igStatisticDataList, described by igStatisticDataMetaField (24 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Gap::Core {

// The ten groups of the statistics context (reflected as
// "IG_STATISTIC_GROUP", igStatisticContext::getStatisticGroupMetaEnum).
enum IG_STATISTIC_GROUP : int {
  IG_STATISTIC_GROUP_USER = 0,
  IG_STATISTIC_GROUP_GFX = 1,
  IG_STATISTIC_GROUP_SCENEGRAPH = 2,
  IG_STATISTIC_GROUP_ATTRIBUTE = 3,
  IG_STATISTIC_GROUP_VISTREL = 4,
  IG_STATISTIC_GROUP_CORE = 5,
  IG_STATISTIC_GROUP_DISPLAY = 6,
  IG_STATISTIC_GROUP_SOUND = 7,
  IG_STATISTIC_GROUP_SCENEGRAPH2 = 8,
  IG_STATISTIC_GROUP_ANIM = 9,
  IG_STATISTIC_GROUP_MAX_COUNT = 10,
};

struct igStatisticData {
  // The value the statistic starts from.
  alignas(8) int64_t _initValue;
  // The counter the owning library advances.
  int64_t* _value;
  IG_STATISTIC_GROUP _group;
  // The statistic's number within its library.
  int _enum;
  bool _bPerFrame;
  // The statistic is a time.
  bool _bMsecs;
  bool _bAdditive;
};

static_assert(sizeof(igStatisticData) == 24, "the record size of igStatisticDataMetaField");
static_assert(offsetof(igStatisticData, _value) == 8 && offsetof(igStatisticData, _group) == 12 &&
                  offsetof(igStatisticData, _enum) == 16 && offsetof(igStatisticData, _bPerFrame) == 20 &&
                  offsetof(igStatisticData, _bMsecs) == 21 && offsetof(igStatisticData, _bAdditive) == 22,
              "the sub-field offsets of igStatisticDataMetaField");

}  // namespace Gap::Core
