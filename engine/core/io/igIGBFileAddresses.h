// The reader's index of a file's objects and blocks by address, each with an
// int (a holder's number, a block's size): one flat open-addressed table, so
// that the checks and hand-overs after a read look each address up without
// a node allocation or a division.
#pragma once

#include <cstdint>
#include <vector>

namespace Gap::Core {

class igIGBFileAddresses {
 public:
  // Room for `expected` addresses before the table first grows.
  explicit igIGBFileAddresses(int expected) { resize(expected > 8 ? expected : 8); }

  // Enters the address with its value; false (the first value kept) when it
  // is there already or is null.
  bool insert(const void* address, int value) {
    if (!address) return false;
    if (2 * (_count + 1) > _keys.size()) resize(static_cast<int>(_keys.size()));
    uint32_t slot = home(address);
    for (; _keys[slot]; slot = (slot + 1) & _mask)
      if (_keys[slot] == address) return false;
    _keys[slot] = address;
    _values[slot] = value;
    ++_count;
    return true;
  }
  // The address's value, or -1 when it is absent (or null).
  int find(const void* address) const {
    if (!address) return -1;
    for (uint32_t slot = home(address); _keys[slot]; slot = (slot + 1) & _mask)
      if (_keys[slot] == address) return _values[slot];
    return -1;
  }
  bool contains(const void* address) const {
    if (!address) return false;
    for (uint32_t slot = home(address); _keys[slot]; slot = (slot + 1) & _mask)
      if (_keys[slot] == address) return true;
    return false;
  }
  bool empty() const { return _count == 0; }

 private:
  // Fibonacci hashing: the high bits of the product spread aligned addresses.
  uint32_t home(const void* address) const {
    return (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)) * 2654435761u) >> _shift;
  }
  // At least twice `entries` slots, a power of two; the entries move over.
  void resize(int entries) {
    uint32_t slots = 16;
    int bits = 4;
    while (slots < 2u * static_cast<uint32_t>(entries) + 2) {
      slots *= 2;
      ++bits;
    }
    std::vector<const void*> keys(slots, nullptr);
    std::vector<int> values(slots, 0);
    keys.swap(_keys);
    values.swap(_values);
    _mask = slots - 1;
    _shift = 32 - bits;
    _count = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i]) insert(keys[i], values[i]);
  }

  std::vector<const void*> _keys;
  std::vector<int> _values;
  uint32_t _mask = 0;
  int _shift = 32;
  uint32_t _count = 0;
};

}  // namespace Gap::Core
