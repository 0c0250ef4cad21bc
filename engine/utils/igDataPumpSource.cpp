/*
 * Maps a time into a source's window by its play mode, then finds the pair of keys that surrounds
 * it. findKeyInterval works in four steps: it rejects windows that its mode cannot divide by, maps
 * the time, searches the ascending key times, and picks a second key by the mode's family.
 * Interfaces call it before they read values, since getValue does no checks of its own and relies
 * on the key and value counts having been compared. The lists come from reflected references, so
 * the counts test their class before trusting their data.
 */
#include "engine/utils/igDataPumpSource.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

igMetaEnum* getMetaEnum_IG_UTILS_PLAY_MODE() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REPEAT),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_CLAMP),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_BOUNCE),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_LOOP),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_BOUNCEONCE),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_MANUAL),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REVERSE_REPEAT),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REVERSE_CLAMP),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REVERSE_BOUNCE),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REVERSE_LOOP),
      IG_ENUMERATOR(IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE),
  };
  if (!kept) kept = igMetaEnum::create("IG_UTILS_PLAY_MODE", rows);
  return kept;
}

IG_FIELDS(igDataPumpSource) = {
    IG_FIELD(igObjectRefMetaField, _timeList),
    IG_FIELD(igLongMetaField, _timeDuration),
    IG_FIELD(igEnumMetaField, _timeMode).metaEnum(&getMetaEnum_IG_UTILS_PLAY_MODE, IG_UTILS_PLAY_MODE_REPEAT),
    IG_FIELD(igLongMetaField, _timeStart),
    IG_FIELD(igIntMetaField, _sourceCount).value(1),
};
IG_DEFINE_META(igDataPumpSource, igObject, .fields = &igDataPumpSource::_fields)

IG_FIELDS(igDataPumpFloatSource) = {
    IG_FIELD(igObjectRefMetaField, _floatList),
};
IG_DEFINE_META(igDataPumpFloatSource, igDataPumpSource, .fields = &igDataPumpFloatSource::_fields)

IG_FIELDS(igDataPumpVec3fSource) = {
    IG_FIELD(igObjectRefMetaField, _v3fList),
};
IG_DEFINE_META(igDataPumpVec3fSource, igDataPumpSource, .fields = &igDataPumpVec3fSource::_fields)

IG_FIELDS(igDataPumpVec4fSource) = {
    IG_FIELD(igObjectRefMetaField, _v4fList),
};
IG_DEFINE_META(igDataPumpVec4fSource, igDataPumpSource, .fields = &igDataPumpVec4fSource::_fields)

IG_FIELDS(igDataPumpBitMaskSource) = {
    IG_FIELD(igObjectRefMetaField, _dataList),
};
IG_DEFINE_META(igDataPumpBitMaskSource, igDataPumpSource, .fields = &igDataPumpBitMaskSource::_fields)

// --- Time mapping and key search ----------------------------------------------------------

namespace {

// Times come from files: differences wrap instead of overflowing.
int64_t difference(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t sum(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }

// m = x rem period (truncating), moved into [0, period); period > 0.
int64_t wrap(int64_t x, int64_t period) {
  // The remainder takes the sign of x, so a time before the window needs the shift: with a period
  // of 100, x = -30 gives -30 and then 70, while -100 gives 0 and stays.
  const int64_t m = x % period;
  return m < 0 ? m + period : m;
}

// The bounce of T into [0, D] counted from S: m and whether the number of
// whole windows passed is odd; D > 0.
int64_t bounce(int64_t t, int64_t s, int64_t d, bool& odd) {
  const int64_t offset = difference(t, s);
  // The magnitude is taken in unsigned arithmetic, where even the lowest 64-bit value can be
  // negated. Using it mirrors times before S: S - 30 and S + 30 give the same m. With D = 100 an
  // offset of 130 gives one whole window, so odd is true and m is 30.
  const uint64_t a = offset < 0 ? 0 - static_cast<uint64_t>(offset) : static_cast<uint64_t>(offset);
  const uint64_t q = a / static_cast<uint64_t>(d);
  odd = (q & 1u) != 0;
  return static_cast<int64_t>(a % static_cast<uint64_t>(d));
}

// Whether T lies outside [S, S + 2 x D] (the once modes' early exit); D > 0.
bool pastBounceOnce(int64_t t, int64_t s, int64_t d) {
  // Past this test t is not before S, so the unsigned difference is the true distance; twice a
  // positive D also fits in 64 unsigned bits.
  if (t < s) return true;
  return static_cast<uint64_t>(t) - static_cast<uint64_t>(s) > 2 * static_cast<uint64_t>(d);
}

enum class igModeFamily { kRepeat, kClamp, kBounce, kLoop };

// A forward mode and its reverse share a family, because they need the same window check and
// choose the second key alike; only the mapping of the time differs. Unlisted values fall to
// repeat here, as they do in the mapping switch.
igModeFamily familyOf(int mode) {
  switch (mode) {
    case IG_UTILS_PLAY_MODE_CLAMP:
    case IG_UTILS_PLAY_MODE_REVERSE_CLAMP:
      return igModeFamily::kClamp;
    case IG_UTILS_PLAY_MODE_BOUNCE:
    case IG_UTILS_PLAY_MODE_BOUNCEONCE:
    case IG_UTILS_PLAY_MODE_REVERSE_BOUNCE:
    case IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE:
      return igModeFamily::kBounce;
    case IG_UTILS_PLAY_MODE_LOOP:
    case IG_UTILS_PLAY_MODE_REVERSE_LOOP:
      return igModeFamily::kLoop;
    default:
      return igModeFamily::kRepeat;
  }
}

}  // namespace

int igDataPumpSource::getKeyCount() const {
  const igLongList* keys = detail::igIfOfType<igLongList>(_timeList);
  return keys && keys->_data ? keys->_count : 0;
}

bool igDataPumpSource::findKeyInterval(int64_t time, KeyInterval& interval) const {
  const int n = getKeyCount();
  if (n <= 0) return false;
  const int64_t s = _timeStart;
  const int64_t e = _timeDuration;
  const int64_t d = difference(e, s);
  const int mode = _timeMode;
  const igModeFamily family = familyOf(mode);
  // Repeat windows have the period D + 1; loop and bounce windows divide by D.
  if (family == igModeFamily::kRepeat && (d < 0 || d == INT64_MAX)) return false;
  if ((family == igModeFamily::kLoop || family == igModeFamily::kBounce) && d <= 0) return false;

  bool odd = false;
  int64_t t = 0;
  switch (mode) {
    case IG_UTILS_PLAY_MODE_CLAMP:
      t = time > e ? e : (time < s ? s : time);
      break;
    case IG_UTILS_PLAY_MODE_REVERSE_CLAMP:
      // Inside the window the time is mirrored: for S = 100 and E = 300, 150 becomes 400 - 150 =
      // 250. Times before the window give E and times after it give S.
      t = time > e ? s : (time < s ? e : difference(sum(s, e), time));
      break;
    case IG_UTILS_PLAY_MODE_BOUNCEONCE:
      // Outside its single trip there and back the mode rests at S, with odd still false. At
      // exactly S + 2 x D the bounce below also gives S, so there is no jump.
      if (pastBounceOnce(time, s, d)) {
        t = s;
        break;
      }
      [[fallthrough]];
    case IG_UTILS_PLAY_MODE_BOUNCE: {
      const int64_t m = bounce(time, s, d, odd);
      // Odd windows run backwards: with S = 0 and D = 100, time 30 stays 30 and time 130 becomes
      // 100 - 30 = 70.
      t = sum(s, odd ? d - m : m);
      break;
    }
    case IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE:
      if (pastBounceOnce(time, s, d)) {
        // Rests at E, where the reversed bounce starts and ends.
        t = e;
        break;
      }
      [[fallthrough]];
    case IG_UTILS_PLAY_MODE_REVERSE_BOUNCE: {
      const int64_t m = bounce(time, s, d, odd);
      t = sum(s, odd ? m : d - m);
      break;
    }
    case IG_UTILS_PLAY_MODE_LOOP:
      // The period is D, so time E maps back to S; the result stays below E.
      t = sum(s, wrap(difference(time, s), d));
      break;
    case IG_UTILS_PLAY_MODE_REVERSE_LOOP:
      // The wrapped part is less than D, so the result lies above S and reaches E: with S = 0 and
      // D = 100, time 0 gives 100 and time 30 gives 70.
      t = sum(s, d - wrap(difference(time, s), d));
      break;
    case IG_UTILS_PLAY_MODE_REVERSE_REPEAT:
      t = sum(s, (d + 1) - wrap(difference(time, s), d + 1));
      break;
    default:  // REPEAT, MANUAL and values outside the enumeration
      // The period D + 1 keeps E itself reachable: for S = 0 and E = 99, time 99 stays 99 and time
      // 100 becomes 0.
      t = sum(s, wrap(difference(time, s), d + 1));
      break;
  }

  // The last key not after t, or the exact key.
  const int64_t* k = static_cast<const int64_t*>(_timeList->_data);
  int lo = 0;
  int hi = n - 1;
  bool exact = false;
  int i = 0;
  // Binary search that may stop one key too far, which the step after it corrects. For keys 0, 40,
  // 80 and t = 50, mid = 1 moves lo to 2, the loop ends with i = 2, and since 80 > 50 i drops to
  // 1. Among keys with equal times any of them may be the one found.
  while (!exact && lo < hi) {
    const int mid = (lo + hi) / 2;
    if (k[mid] == t) {
      exact = true;
      i = mid;
    } else if (k[mid] > t) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  if (!exact) {
    // hi is -1 when t lies before the first key. Key 0 is then used although it is later than t,
    // so with a second key the fraction is negative.
    i = hi < 0 ? 0 : hi;
    if (k[i] == t)
      exact = true;
    else if (k[i] > t && i > 0)
      --i;
  }

  interval.time = t;
  interval.firstIndex = i;
  interval.firstTime = k[i];
  // Pairing the key with itself is the default; the equal times tell the interfaces not to blend.
  int second = i;
  int64_t secondTime = k[i];
  switch (family) {
    case igModeFamily::kRepeat:
      if (!exact) {
        // After the last key this wraps to key 0 with that key's own time, which makes the span
        // negative; a single key pairs with itself.
        second = (i + 1) % n;
        secondTime = k[second];
      }
      break;
    case igModeFamily::kClamp:
      // An exact hit needs no special case: its distance from the first key is 0, so linear
      // blending returns that key's value. The last key keeps itself as partner, which holds its
      // value.
      if (i + 1 < n) {
        second = i + 1;
        secondTime = k[second];
      }
      break;
    case igModeFamily::kBounce:
      if (exact) break;
      // Past the last key, an odd window keeps the same key and ends the segment at E, so linear
      // blending holds the value. An even one pairs with the key before and extends the last
      // slope: values 0 and 8 at times 0 and 80 give, at 90, a fraction of 10 / -80 = -0.125 and
      // the value 9.
      if (i + 1 < n) {
        second = i + 1;
        secondTime = k[second];
      } else if (odd) {
        secondTime = e;
      } else if (i > 0) {
        second = i - 1;
        secondTime = k[second];
      }  // a single key pairs with itself
      break;
    case igModeFamily::kLoop:
      if (exact) break;
      if (i < n - 1) {
        second = i + 1;
        secondTime = k[second];
      } else {
        // The segment after the last key leads back to key 0's value, reached at E, which closes
        // the loop. With keys at 0 and 80 and E = 100, time 90 gives the fraction 10 / 20 = 0.5.
        second = 0;
        secondTime = e;
      }
      break;
  }
  interval.secondIndex = second;
  interval.secondTime = secondTime;
  return true;
}

// --- Values ----------------------------------------------------------------------------------

namespace {

// The count of a list of the class T.
template <class T>
int valueCount(igDataList* list) {
  // A null list, one of another class or one without data counts as empty, so the interfaces stop
  // before any element is read.
  const igDataList* typed = detail::igIfOfType<T>(list);
  return typed && typed->_data ? typed->_count : 0;
}

}  // namespace

float igDataPumpFloatSource::getValue(int key) const { return static_cast<const float*>(_floatList->_data)[key]; }
int igDataPumpFloatSource::getValueCount() const { return valueCount<igFloatList>(_floatList); }

const Math::igVec3f& igDataPumpVec3fSource::getValue(int key) const {
  return static_cast<const Math::igVec3f*>(_v3fList->_data)[key];
}
int igDataPumpVec3fSource::getValueCount() const { return valueCount<Math::igVec3fList>(_v3fList); }

const Math::igVec4f& igDataPumpVec4fSource::getValue(int key) const {
  return static_cast<const Math::igVec4f*>(_v4fList->_data)[key];
}
int igDataPumpVec4fSource::getValueCount() const { return valueCount<Math::igVec4fList>(_v4fList); }

const Math::igVec4f* igDataPumpVec4fSource::getControlPoints(int key) const {
  // The product is formed in 64 bits, so a large `_sourceCount` cannot overflow it. With 3 vectors
  // per key, key 2 starts at 6 and needs 10 vectors in the list; neighbouring groups then share an
  // end point. getValueCount also confirms the list before its data is used below.
  const int64_t first = static_cast<int64_t>(key) * _sourceCount;
  if (first < 0 || first + 4 > getValueCount()) return nullptr;
  return &static_cast<const Math::igVec4f*>(_v4fList->_data)[first];
}

igBitMask* igDataPumpBitMaskSource::getValue(int key) const {
  // The list's class says nothing certain about its elements, so each one read is tested too.
  return detail::igIfOfType<igBitMask>(_dataList->get(key));
}
int igDataPumpBitMaskSource::getValueCount() const { return valueCount<igBitMaskList>(_dataList); }

}  // namespace Gap::Utils
