// The IGB generator's files as bytes, for the IGB reader's fuzz harness, its
// seed test and its read benchmark. The program defines the sink file's meta
// object (see igIGBSinkFile.h) and registers the class.
#pragma once

#include <string>

#include "tools/igbgen/igIGBSinkFile.h"
#include "tools/igbgen/igbgen.h"

namespace Gap::Core::igbharness {

// An IGB file of the generator's named objects, or empty on failure.
inline std::string generate(const igbgen::Options& options) {
  std::string bytes;
  igbgen::igIGBSinkFile* sink = igbgen::igIGBSinkFile::instantiateFromPool(nullptr);
  if (!sink) return bytes;
  sink->_bytes = &bytes;
  sink->_limit = -1;
  const int written = igbgen::writeNamedObjects(sink, options);
  sink->_bytes = nullptr;
  sink->release();
  if (written <= 0) bytes.clear();
  return bytes;
}

}  // namespace Gap::Core::igbharness
