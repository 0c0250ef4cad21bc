// What the IGB reader's fuzz harness and its read benchmark share: the start
// of the memory pools and of the object model with the classes the IGB
// generator's files use, the sink file's meta object, the generator's files
// (igbGenerated.h), and one read of bytes through a memory file.
//
// Include from one source file per program only: it defines the sink's
// meta object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/igbGenerated.h"
#include "tools/igbgen/igIGBSinkFile.h"
#include "tools/igbgen/igbFileBytes.h"
#include "tools/igbgen/igbgen.h"
#include "tools/igbgen/igbgenClasses.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Core::igbharness {

using igbgen::igIGBSinkFile;

// Reports and the engine's console output are dropped (printed, when
// IGB_FUZZ_VERBOSE is set, to see why an input fails): malformed input
// reports an error on every read, and the default handler would ask the
// reader to stop the program.
inline int dropReport(int level, const char* text) {
  static const bool verbose = std::getenv("IGB_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "report %d: %s\n", level, text);
  return 0;
}

// The classes of the generator's files, the sink and the reader's own.
inline void registerReadClasses() {
  igbgen::registerFieldAndListClasses();
  igBitMask::registerClass();
  igObjectList::registerClass();
  igNamedObject::registerClass();
  igDirectory::registerClass();
  igObjectDirEntry::registerClass();
  igMemoryDirEntry::registerClass();
  igNamedObjectInfo::registerClass();
  igMemoryFile::registerClass();
  igIGBFile::registerClass();
  igIGBSinkFile::registerClass();
}

inline void quietReports() {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
}

// The main pool context with separate built-in pools (as the game sets it),
// the object model, and the classes of the generator's files. Once.
inline void start() {
  static bool started = false;
  if (started) return;
  started = true;
  quietReports();
  igCoreState* state = igCoreState::createInstance();
  state->_initializing = true;
  igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
  auto* main = new igMemoryPoolContext();
  main->setContextName("Main");
  main->createBuiltInPools();
  igMetaObject::registerObjectModel();
  registerReadClasses();
}

// The engine core started as the game starts it (its settings text, its
// configured pools), then the classes of the generator's files. Once; false
// when the core does not start. The program links game/app/EngineStart.cpp.
inline bool startAsTheGame() {
  static int started = -1;
  if (started < 0) {
    quietReports();
    started = startEngineCore() ? 1 : 0;
    if (started) registerReadClasses();
  }
  return started == 1;
}

// Reads `size` bytes at `bytes` as an IGB file through a memory file, as the
// game reads loaded files. Answers the directory (the caller releases it) and
// readFile's result in `result` (-2 when the memory file does not open).
inline igIGBFile* read(const void* bytes, std::size_t size, int* result) {
  return igbgen::readDirectoryBytes(bytes, size, "fuzz.igb", result);
}

// Reads the bytes as `read` does, then gives the directory back as its
// reader does, with the blocks no field holds; answers readFile's result.
inline int readAndRelease(const void* bytes, std::size_t size) {
  int result = 0;
  igbgen::releaseReadDirectory(read(bytes, size, &result));
  return result;
}

}  // namespace Gap::Core::igbharness
