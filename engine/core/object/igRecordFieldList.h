// Which stored fields a file's records of one class hold: the numbers of
// the class's persistent fields, in increasing order, where a class's
// persistent non-run-time fields are numbered 0, 1, 2 ... in field order.
// The file layer keeps one list per class index of its meta-object table.
#pragma once

#include <cstdint>

namespace Gap::Core {

struct igRecordFieldList {
  const int16_t* numbers;
  int count;
};

}  // namespace Gap::Core
