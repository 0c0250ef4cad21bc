// The engine-wide directory of statistic counters. Each library installs
// one list of descriptions in its group (IG_STATISTIC_GROUP); the context
// numbers the statistics of all ten groups consecutively, keeps two 64-bit
// values per statistic and one flag per description, and offers the
// engine's microsecond clock (getTime).
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStatisticData.h"

namespace Gap::Core {

class igMetaEnum;
class igStatisticDataList;
class igStatisticDataListList;
class igUnsignedIntList;
class igLongList;
class igBoolList;
class igBoolListList;

class igStatisticContext : public igObject {
  IG_DECLARE_META(igStatisticContext)

 public:
  static constexpr int kGroupCount = IG_STATISTIC_GROUP_MAX_COUNT;
  // Most statistics of all groups together: each has a 64-bit value in a
  // list whose byte size is a signed 32-bit number.
  static constexpr int kMaxStatisticCount = 0x7FFFFFFF / 8;

  igStatisticContext() = default;

  // Makes the per-group lists (ten empty groups; the user group counts
  // `userCapacity` statistics and gets an empty list when that is not 0).
  // A negative capacity, or one above kMaxStatisticCount, is refused with a
  // report, and the user group counts none.
  void initialize(int userCapacity);
  // Installs a library's list in the group (the context takes a reference
  // of its own) with `count` numbers, which may exceed the list's entries to
  // reserve numbers, and gives the group `count` cleared flags. A group
  // outside 0 to 9, a negative count, or one that would take the total past
  // kMaxStatisticCount, is not installed.
  void setGroupStatistics(igStatisticDataList* list, int group, int count);
  // The group's flags, with one reference for the caller; null for a group
  // outside 0 to 9 or one not installed.
  igBoolList* getGroupStateList(int group);
  // Each group's first number is the sum of the counts before it; both value
  // lists get one cleared value per statistic.
  void updateOffsets();

  // Microseconds since the console started (any thread), counted in
  // `_getTimeCount`.
  static void getTime(int64_t& time);
  // The enumeration "IG_STATISTIC_GROUP" (made on first use).
  static igMetaEnum* getStatisticGroupMetaEnum();

  // Calls of getTime (a Core statistic).
  alignas(8) static int64_t _getTimeCount;

  // Reflected fields, in registration order.
  // Per group, the installed list or null.
  igStatisticDataListList* _groupStatisticList = nullptr;
  bool _configured = false;
  // The number of statistics of all groups.
  int _maxIndex = 0;
  // Per group, its count.
  igUnsignedIntList* _maxIndexList = nullptr;
  // Per group, its first statistic's number.
  igUnsignedIntList* _offsetIndexList = nullptr;
  unsigned int _captureState = 0;
  // Two values per statistic, `_maxIndex` each.
  igLongList* _internalStatisticList[2] = {nullptr, nullptr};
  // Per group, one flag per entry.
  igBoolListList* _internalStatisticStateList = nullptr;
  float _lastCachedFrameCount = 1.0f;
  // Set once the graphics group is installed.
  bool _frameCountCapability = false;
};

static_assert(sizeof(igStatisticContext) == 52, "header and ten fields");

}  // namespace Gap::Core
