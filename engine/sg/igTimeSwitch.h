// A group that shows one child chosen by time.
#pragma once

#include "engine/sg/igGroup.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Sg {

class igSpecialDoubleList;

class igTimeSwitch : public igGroup {
  IG_DECLARE_META(igTimeSwitch)

 public:
  bool isSpecialGroup() override;

  // The child to show at `seconds`, or null without children. The first
  // query starts the clock. Only end times that have a child count; without
  // such times, or with a total length that is not positive, the first
  // child shows.
  igNode* getChildAtTime(double seconds);

  // Reflected fields: the children's end times (seconds, ascending), the
  // start of the clock (negative: started by the first query) and how the
  // times repeat.
  igSpecialDoubleList* _timeList = nullptr;
  alignas(8) double _startTime;
  Utils::IG_UTILS_PLAY_MODE _playMode;
};

}  // namespace Gap::Sg
