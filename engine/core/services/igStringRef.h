// A name held in one 32-bit word: 0 for no text; static text, marked by bit 0
// and never counted; or pooled text shared by every equal string, counted in
// the igStringRefHeader in front of it.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/services/igStringRefHeader.h"

namespace Gap::Core {

class igStringPool;

class igStringRef {
 public:
  constexpr igStringRef() = default;
  // Copies share the pooled text (one more count); moves take it over.
  igStringRef(const igStringRef& other) : _value(other._value) { retain(); }
  igStringRef(igStringRef&& other) noexcept : _value(other._value) { other._value = 0; }
  ~igStringRef() { release(); }

  // Retains the new value before releasing the old one, so assigning a
  // reference to itself never frees the text.
  igStringRef& operator=(const igStringRef& other) {
    const uint32_t value = other._value;
    other.retain();
    release();
    _value = value;
    return *this;
  }
  igStringRef& operator=(igStringRef&& other) noexcept {
    if (this != &other) {
      release();
      _value = other._value;
      other._value = 0;
    }
    return *this;
  }

  bool isStatic() const { return (_value & 1u) != 0; }
  bool isPooled() const { return _value != 0 && !isStatic(); }
  // Only meaningful for pooled text.
  igStringRefHeader* getHeader() const {
    return reinterpret_cast<igStringRefHeader*>(_value - sizeof(igStringRefHeader));
  }
  // The text, or null for no text (the values 0 and 1).
  const char* getString() const { return reinterpret_cast<const char*>(_value & ~1u); }
  uint32_t getValue() const { return _value; }

  // Names compare by their word with bit 0 cleared: equal pooled texts share
  // one address, and a static text differs from a pooled copy of it.
  bool operator==(const igStringRef& other) const { return (_value & ~1u) == (other._value & ~1u); }

  void retain() const {
    if (isPooled()) retainHeader(getHeader());
  }
  // Drops this reference's count (freeing pooled text at 0) and leaves no text.
  void release() {
    if (isPooled()) releaseHeader(getHeader());
    _value = 0;
  }
  // Stores pooled text whose count already includes this reference (the
  // result of an intern), releasing the old value.
  void adopt(const char* pooledText);
  // Without a string pool the text is stored as a static reference; with one
  // it is interned there.
  igStringRef& set(const char* text, igStringPool* pool = nullptr);

  static void retainHeader(igStringRefHeader* header) {
    std::atomic_ref<int32_t>(header->refCount).fetch_add(1, std::memory_order_relaxed);
  }
  // Lowers the count and answers the new one; at 0 the text is freed.
  static int32_t releaseHeader(igStringRefHeader* header);
  static int32_t decrementCount(int32_t* count) {
    return std::atomic_ref<int32_t>(*count).fetch_sub(1, std::memory_order_acq_rel) - 1;
  }

 private:
  uint32_t _value = 0;
};

static_assert(sizeof(igStringRef) == 4, "one word");

}  // namespace Gap::Core
