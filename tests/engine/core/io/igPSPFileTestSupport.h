// What the tests of the console's files and folders share: the object model
// with the file and folder classes registered, fresh device folders for each
// test (tests/platform/io/device_sandbox.h), the search path ".", and
// "host0:" as the current device; the device state is put back afterwards.
#pragma once

#include <string>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igFolder.h"
#include "engine/core/io/igPSPFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringObj.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"
#include "tests/platform/io/device_sandbox.h"

namespace Gap::Core::testing {

class DeviceFileTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override {
    // Registered before the base counts the live objects: the classes'
    // descriptors stay.
    igStartObjectListModel();
    igStringObj::registerClass();
    igStringRefList::registerClass();
    igFolder::registerClass();
    igPSPFolder::registerClass();
    igFile::registerClass();
    igPSPFile::registerClass();
    ObjectListTestBase::SetUp();
    _savedKind = igPSPFolder::getDeviceKind();
    _savedDevice = igPSPFolder::getDevice();
    igFile::setSearchPath(".");
    igPSPFolder::setDevice(3);
  }
  void TearDown() override {
    ObjectListTestBase::TearDown();
    igFile::setSearchPath(".");
    igPSPFolder::setDeviceKind(_savedKind);
    igPSPFolder::setDevice(_savedDevice);
  }

  // A new closed device file in the test pool (released at the end of the
  // test unless `keep` is false).
  igPSPFile* newFile(bool keep = true) { return static_cast<igPSPFile*>(make<igFile>(keep)); }

  // The rest of an open file, read byte by byte.
  static std::string readText(igFile* file) {
    std::string text;
    for (int c; (c = file->getc()) != -1;) text += static_cast<char>(c);
    return text;
  }

  io_test::DeviceSandbox sandbox;

 private:
  int _savedKind = 0;
  int _savedDevice = 0;
};

}  // namespace Gap::Core::testing
