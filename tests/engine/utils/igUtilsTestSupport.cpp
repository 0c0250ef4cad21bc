#include "tests/engine/utils/igUtilsTestSupport.h"

#include <string>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/igbgen/igIGBSinkFile.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Utils::testing {

using namespace Core;

void startCore() {
  static bool started = false;
  if (started) return;
  started = true;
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
  igIGBFile* file = igIGBFile::instantiateFromPool(nullptr);
  file->addObject(object, "object");
  file->_endianSwap = swap;
  std::string bytes;
  auto* sink = igbgen::igIGBSinkFile::instantiateFromPool(nullptr);
  sink->_bytes = &bytes;
  sink->_limit = -1;
  sink->_writeCalls = 0;
  file->_file = sink;
  written = file->writeFile(nullptr);
  sink->_bytes = nullptr;
  igObject::releaseIfSet(file->_file);
  file->_file = nullptr;
  file->release();

  static const char* const kName = "utils-roundtrip.igb";
  igMemoryFile::registerMemoryFile(kName, bytes.data(), static_cast<unsigned int>(bytes.size()));
  auto* memory = igMemoryFile::instantiateFromPool(nullptr);
  memory->setFileName(kName);
  _directory = igIGBFile::instantiateFromPool(nullptr);
  if (memory->open(igFile::kReadBinary) == 0) {
    _directory->_file = memory;
    read = _directory->readFile(nullptr);
    _directory->_file = nullptr;
    memory->close();
  }
  memory->release();
  igMemoryFile::unregisterMemoryFile(kName);
}

igRoundTrip::~igRoundTrip() { igObject::releaseIfSet(_directory); }

igObject* igRoundTrip::find(igMetaObject* meta) const {
  for (int i = 0; i < _directory->getEntryCount(); ++i) {
    if (!_directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(_directory->getRef(i));
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

}  // namespace Gap::Utils::testing
