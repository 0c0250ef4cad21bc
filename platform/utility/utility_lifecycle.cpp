/*
 * Moves one status from 0 through 1, 2, 3 and 4 back to 0 under its own mutex. Start and shutdown
 * refuse any status but their own.
 */
#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {

int UtilityLifecycle::start() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_status != PSP_UTILITY_DIALOG_NONE) return SCE_UTILITY_ERROR_INVALID_STATUS;
  _status = PSP_UTILITY_DIALOG_INIT;
  return 0;
}

int UtilityLifecycle::status() {
  std::lock_guard<std::mutex> lock(_mutex);
  // Kept before the moves below: a query at 1 answers 1 and leaves 2, so updates are refused until
  // one query follows the start.
  const int answer = _status;
  if (_status == PSP_UTILITY_DIALOG_INIT) _status = PSP_UTILITY_DIALOG_VISIBLE;
  if (_status == PSP_UTILITY_DIALOG_FINISHED) _status = PSP_UTILITY_DIALOG_NONE;
  return answer;
}

int UtilityLifecycle::shutdown() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_status != PSP_UTILITY_DIALOG_QUIT) return SCE_UTILITY_ERROR_INVALID_STATUS;
  _status = PSP_UTILITY_DIALOG_FINISHED;
  return 0;
}

void UtilityLifecycle::reset() {
  std::lock_guard<std::mutex> lock(_mutex);
  _status = PSP_UTILITY_DIALOG_NONE;
}

}  // namespace platform::utility
