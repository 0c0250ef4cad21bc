// A growable array of functions: the initializer lists of class registration,
// the registration listeners and the core callbacks. Three words, taken with
// its array from the MetaData pool.
#pragma once

namespace Gap::Core {

struct igCallbackList {
  using Function = void (*)();

  // A new empty list (count and capacity 0); null when out of memory.
  static igCallbackList* create();
  // Frees the array and, when asked, the record itself.
  void destroy(bool freeRecord);
  // Stores the function at the count; the array grows when it is full.
  // Answers false when it could not grow (nothing is stored).
  bool append(Function function);
  // Calls every function in order.
  void runAll() const;

  Function* _functions;
  int _count;
  int _capacity;
};

static_assert(sizeof(igCallbackList) == 12, "three words");

}  // namespace Gap::Core
