// The kit's fixture files (tests/platform/kit/fixtures): sounds and the tiny
// movie, read whole.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "tests/test_paths.h"

namespace kit_test {

// The bytes of the fixture `name` as `Bytes` (a string or a byte vector);
// empty where the file is missing.
template <typename Bytes = std::string>
Bytes readFixture(const char* name) {
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures") / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kit_test
