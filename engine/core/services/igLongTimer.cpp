#include "engine/core/services/igLongTimer.h"

#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupLongTimerFields() {
  igMetaObject* meta = igLongTimer::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igLongMetaField>, &igCreateMetaField<igLongMetaField>,
      &igCreateMetaField<igLongMetaField>, &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 3))->setDefault(true);
  static const char* const names[] = {"_startTime", "_additionalTime", "_resetTime", "_isStopped"};
  const int offsets[] = {igOffsetOf(&igLongTimer::_startTime), igOffsetOf(&igLongTimer::_additionalTime),
                         igOffsetOf(&igLongTimer::_resetTime), igOffsetOf(&igLongTimer::_isStopped)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igPSPLongTimer>;
}

}  // namespace

IG_DEFINE_META(igLongTimer, igTimer, .abstract = true, .fieldSetup = &setupLongTimerFields,
               .libraryGuard = &igCoreLibraryGuard)

double igLongTimer::getResolutionSeconds() { return nanosecondsToSeconds(getResolution()); }

double igLongTimer::getElapsedTimeSeconds() { return nanosecondsToSeconds(getElapsedTime()); }

int64_t igLongTimer::getElapsedTime() {
  if (_isStopped) return _additionalTime;
  return _additionalTime + getSystemTime() - _startTime;
}

void igLongTimer::start() {
  if (!_isStopped) return;
  _isStopped = false;
  _startTime = getSystemTime();
}

void igLongTimer::stop() {
  if (_isStopped) return;
  _additionalTime += getSystemTime() - _startTime;
  _isStopped = true;
}

void igLongTimer::reset() {
  _additionalTime = _resetTime;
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

void igLongTimer::setResetTime(int64_t nanoseconds) { _resetTime = nanoseconds; }

double igLongTimer::getResetTimeSeconds() { return nanosecondsToSeconds(getResetTime()); }

int64_t igLongTimer::getResetTime() { return _resetTime; }

bool igLongTimer::isStopped() { return _isStopped; }

}  // namespace Gap::Core
