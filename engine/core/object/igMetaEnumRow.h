// One enumerator of a meta enum, as enumerated types list theirs: a table of
// these rows, one per enumerator in declaration order, makes the meta enum.
#pragma once

namespace Gap::Core {

// An enumerator's name (null for a value without one) and value.
// IG_ENUMERATOR(kRead) names the row after the constant.
struct igMetaEnumRow {
  const char* name;
  int value;
};

}  // namespace Gap::Core

// The row of the enumerator `constant`, named after it.
#define IG_ENUMERATOR(constant) \
  ::Gap::Core::igMetaEnumRow { #constant, static_cast < int>(constant) }
