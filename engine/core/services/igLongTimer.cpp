/*
 * Measures elapsed nanoseconds as an accumulated part plus, while running, the distance from the
 * last start to the platform clock. Starting and stopping move time between these two parts, and
 * the resets replace the accumulated part by the reset time. The methods in seconds convert the
 * nanosecond results.
 */
#include "engine/core/services/igLongTimer.h"

#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// The class is abstract, so its meta object gets a proxy to the platform's igPSPLongTimer.
void setupLongTimerClass() { igLongTimer::_Meta->_abstractProxy = &igProxyTo<igPSPLongTimer>; }

}  // namespace

IG_FIELDS(igLongTimer) = {
    IG_FIELD(igLongMetaField, _startTime),
    IG_FIELD(igLongMetaField, _additionalTime),
    IG_FIELD(igLongMetaField, _resetTime),
    IG_FIELD(igBoolMetaField, _isStopped).value(true),
};

IG_DEFINE_META(igLongTimer, igTimer, .abstract = true, .fields = &igLongTimer::_fields,
               .fieldSetup = &setupLongTimerClass, .libraryGuard = &igCoreLibraryGuard)

double igLongTimer::getResolutionSeconds() { return nanosecondsToSeconds(getResolution()); }

double igLongTimer::getElapsedTimeSeconds() { return nanosecondsToSeconds(getElapsedTime()); }

// With 500 accumulated, a start at 2000 and the clock now at 2300, the result is 800.
int64_t igLongTimer::getElapsedTime() {
  if (_isStopped) return _additionalTime;
  return _additionalTime + getSystemTime() - _startTime;
}

void igLongTimer::start() {
  // Starting a running timer again would overwrite _startTime and lose the time since the last
  // start.
  if (!_isStopped) return;
  _isStopped = false;
  _startTime = getSystemTime();
}

void igLongTimer::stop() {
  if (_isStopped) return;
  // Folds the running interval into the total before the flag changes; a second stop must not add
  // it again.
  _additionalTime += getSystemTime() - _startTime;
  _isStopped = true;
}

void igLongTimer::reset() {
  _additionalTime = _resetTime;
  // Without a new start time, a running timer would still count the interval from before the
  // reset.
  if (!_isStopped) _startTime = getSystemTime();
}

void igLongTimer::resetAndStop() {
  _isStopped = true;
  _additionalTime = _resetTime;
}

void igLongTimer::resetAndStart() {
  _isStopped = false;
  _additionalTime = _resetTime;
  _startTime = getSystemTime();
}

void igLongTimer::setResetTimeSeconds(double seconds) { setResetTime(static_cast<int64_t>(seconds * 1000000000.0)); }

// Takes effect at the next reset; the current elapsed time stays as it is.
void igLongTimer::setResetTime(int64_t nanoseconds) { _resetTime = nanoseconds; }

double igLongTimer::getResetTimeSeconds() { return nanosecondsToSeconds(getResetTime()); }

int64_t igLongTimer::getResetTime() { return _resetTime; }

bool igLongTimer::isStopped() { return _isStopped; }

}  // namespace Gap::Core
