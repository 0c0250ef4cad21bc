/*
 * Starts the Core and the Utils classes for the tests, and carries one object through IGB bytes in
 * memory: the constructor writes and reads it, find() looks it up by class, and the destructor
 * lets the directory go.
 */
#include "tests/engine/utils/igUtilsTestSupport.h"

#include <string>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Utils::testing {

using namespace Core;

void startCore() {
  static bool started = false;
  if (started) return;
  started = true;
  // These settings come before igInitializeCore() so that the Core starts with them; the file
  // classes register once it is up.
  igSetStdOutEcho(false);
  igSetDefaultRegistryText("");
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  igInitializeCore(kCoreHeaderVersion);
  igMemoryFile::registerClass();
  igbgen::igIGBSinkFile::registerClass();
}

void startUtils() {
  startCore();
  igRegisterUtilsClasses();
}

igRoundTrip::igRoundTrip(igObject* object, bool swap) {
  const std::string bytes = igbgen::writeObjectBytes(object, "object", swap, &written);
  _directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "utils-roundtrip.igb", &read);
}

// Objects found through this trip go with the directory unless the caller took a reference.
igRoundTrip::~igRoundTrip() { igObject::releaseIfSet(_directory); }

igObject* igRoundTrip::find(igMetaObject* meta) const {
  for (int i = 0; i < _directory->getEntryCount(); ++i) {
    if (!_directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(_directory->getRef(i));
    // The class must match exactly, so a derived class is passed over, as are the elements stored
    // beside a list or stack.
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

}  // namespace Gap::Utils::testing
