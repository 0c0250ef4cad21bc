// The Core statistics of IGB reads (numbers 7 to 21 of the Core group): the
// reader keeps the counters, the Core start-up publishes them.
#include <iterator>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core {

// Totals the IGB reads of the program in one static table shared by every igIGBFile:
// countReadBegun counts the read and hands back a start time, which must be passed to
// countReadDone to add the duration and section sizes.
alignas(8) int64_t igIGBFile::_readStatistics[kReadStatisticCount] = {};

int64_t igIGBFile::countReadBegun() {
  ++readStatistic(7);
  // Without a timer the read is still counted, and -1 makes countReadDone skip the duration.
  if (!igGetCoreTimer()) return -1;
  int64_t start = 0;
  igStatisticContext::getTime(start);
  return start;
}

void igIGBFile::countReadDone(int64_t startTime) const {
  if (startTime >= 0) {
    int64_t now = 0;
    igStatisticContext::getTime(now);
    readStatistic(8) += now - startTime;
  }
  readStatistic(9) += int64_t{kHeaderBytes} + _entryBufferSize + _memoryRefBufferSize + _metaFieldBufferSize +
                      _objectBufferSize + _indexBufferSize + _stringBufferSize + _metaObjectBufferSize;
  // The order is the numbering: element i goes to statistic 10 + i, so _indexBufferSize, element
  // 11, lands in 21.
  const int32_t added[] = {_objectCount,       _objectBufferSize,   _entryCount,      _entryBufferSize,
                           _metaObjectCount,   _metaObjectBufferSize, _metaFieldCount,  _metaFieldBufferSize,
                           _memoryRefCount,    _memoryRefBufferSize, _stringBufferSize, _indexBufferSize};
  for (int i = 0; i < static_cast<int>(std::size(added)); ++i) readStatistic(10 + i) += added[i];
}

}  // namespace Gap::Core
