// The status machine every system utility shares (utility_params.h). The
// starting and shutting-down statuses each last for one status query, so
// that a program that only queries, updates at 2 and shuts down at 3 (as the
// console's programs do) sees every status in order.
#pragma once

#include <mutex>

#include "platform/utility/utility_params.h"

namespace platform::utility {

class UtilityLifecycle {
 public:
  // 0 and status 1, or SCE_UTILITY_ERROR_INVALID_STATUS while running.
  int start();
  // The status now; 1 becomes 2 and 4 becomes 0 after it is answered.
  int status();
  // At status 2: runs `step` (which answers true once the user has
  // finished, the utility then at 3) and answers 0; else
  // SCE_UTILITY_ERROR_INVALID_STATUS.
  template <typename Step>
  int update(Step&& step) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_status != PSP_UTILITY_DIALOG_VISIBLE) return SCE_UTILITY_ERROR_INVALID_STATUS;
    if (step()) _status = PSP_UTILITY_DIALOG_QUIT;
    return 0;
  }
  // At status 3: 0 and status 4; else SCE_UTILITY_ERROR_INVALID_STATUS.
  int shutdown();
  // Back to status 0. For tests.
  void reset();

 private:
  std::mutex _mutex;
  int _status = PSP_UTILITY_DIALOG_NONE;
};

}  // namespace platform::utility
