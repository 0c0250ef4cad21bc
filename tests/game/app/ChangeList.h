// A change list as the edit keeps its tempo and beat changes: 600 start
// measures (-1 after the last) followed by their 600 values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace edit_test {

// From {start measure, value} pairs in order.
inline std::vector<int32_t> ChangeList(std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
  std::vector<int32_t> list(1200, -1);
  int32_t i = 0;
  for (const auto& [start, value] : pairs) {
    list[i] = start;
    list[600 + i] = value;
    ++i;
  }
  return list;
}

}  // namespace edit_test
