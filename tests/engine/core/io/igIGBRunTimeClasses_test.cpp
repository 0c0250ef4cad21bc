// Run-time machinery (rendering contexts, files, pools, threads and the
// like: classes marked runTimeOnly and the classes below them) is made by
// the program only. The writer does not store such an object, and the
// reader fails a file that holds one, as a file written before the mark
// existed does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

namespace {

// The classes that carry the mark themselves.
std::vector<igMetaObject*> markedClasses() {
  std::vector<igMetaObject*> marked;
  for (igMetaObject* meta : igRegisteredClasses())
    if (meta->_runTimeOnly) marked.push_back(meta);
  return marked;
}

// The bytes of a file of the object, written as if no class were marked.
std::string writtenUnmarked(igObject* object, const std::vector<igMetaObject*>& marked) {
  for (igMetaObject* meta : marked) meta->_runTimeOnly = false;
  int written = 0;
  std::string bytes = igbgen::writeObjectBytes(object, "machinery", false, &written);
  for (igMetaObject* meta : marked) meta->_runTimeOnly = true;
  return written > 0 ? bytes : std::string();
}

TEST(IGBRunTimeClasses, NoFileHoldsAnObjectOfARunTimeClass) {
  igRunWithEveryClass([] {
    igCapturedReports captured;
    const std::vector<igMetaObject*> marked = markedClasses();
    std::string findings;
    int checked = 0;
    for (igMetaObject* meta : igRegisteredClasses()) {
      if (!meta->isRunTimeOnly()) continue;
      igObject* object = igMetaObject::createInstance(meta);
      if (!object) continue;
      const std::string name = object->getMeta()->getName();
      igCapturedReports::texts().clear();
      int written = 0;
      igbgen::writeObjectBytes(object, "machinery", false, &written);
      if (written > 0) findings += name + ": written\n";
      if (igCapturedReports::joinedTexts().find("which is made at run time only and never stored") == std::string::npos)
        findings += name + ": the writer did not say why it refused:\n" + igCapturedReports::joinedTexts();
      const std::string bytes = writtenUnmarked(object, marked);
      object->release();
      if (bytes.empty()) continue;
      igCapturedReports::texts().clear();
      int result = 0;
      igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result, "machinery.igb"));
      if (result >= 0) findings += name + ": read from a file\n";
      if (igCapturedReports::joinedTexts().find("which is made at run time only and never read from a file") ==
          std::string::npos)
        findings += name + ": the reader did not say why it failed:\n" + igCapturedReports::joinedTexts();
      ++checked;
    }
    if (checked < 20) findings += "only " + std::to_string(checked) + " classes were written and read\n";
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
