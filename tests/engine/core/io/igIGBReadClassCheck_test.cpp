// A file may put any object in a reference or in a typed list, and every
// user of the field or of the list calls the declared class's operations on
// it: the reader fails a file whose reference or list element is of another
// class than the declared one (or one below it), whatever the class.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

namespace {

template <class T = igObject>
T* create(igMetaObject* meta) {
  return static_cast<T*>(igMetaObject::createInstance(meta));
}

igIGBTestNode* node() { return create<igIGBTestNode>(igIGBTestNode::getClassMeta()); }

// A list of the element, which it holds by the element's creation count.
igObject* listOf(igMetaObject* listClass, igObject* element) {
  auto* list = create<igObjectList>(listClass);
  list->append(element);
  element->release();
  return list;
}

// A context list, which counts nothing: the element's creation count is
// given back once the list is written.
igObject* contextListOf(igObject* element) {
  auto* list = create<igContextList>(igContextList::getClassMeta());
  list->setCount(1, 4);
  static_cast<igObject**>(list->getData())[0] = element;
  return list;
}

std::string reports;

TEST(IGBReadClassCheck, ReferencesAndListElementsOfOtherClassesFailTheRead) {
  igStartIGBReadModel();
  for (igClassFunction registerClass :
       {&igBitMask::registerClass, &igNamedObjectList::registerClass, &igContextList::registerClass})
    registerClass();
  const struct {
    const char* what;
    igObject* (*make)();
    // Empty: the read succeeds; else a text of the report that fails it.
    const char* failure;
  } kCases[] = {
      {"a node's next that is a node",
       [] {
         igIGBTestNode* root = node();
         root->_next = node();
         return static_cast<igObject*>(root);
       },
       ""},
      {"a node's next that is a bit mask",
       [] {
         igIGBTestNode* root = node();
         root->_next = reinterpret_cast<igIGBTestNode*>(create(igBitMask::getClassMeta()));
         return static_cast<igObject*>(root);
       },
       "igIGBTestNode::_next: the file gives a igBitMask where a igIGBTestNode belongs"},
      {"a named-object list holding a node (a named object)",
       [] { return listOf(igNamedObjectList::getClassMeta(), node()); }, ""},
      {"a named-object list holding a bit mask",
       [] { return listOf(igNamedObjectList::getClassMeta(), create(igBitMask::getClassMeta())); },
       "igNamedObjectList: element 0 is a igBitMask where a igNamedObject belongs"},
      {"a context list (not counting) holding a bit mask",
       [] { return contextListOf(create(igBitMask::getClassMeta())); },
       "igContextList: element 0 is a igBitMask where a igContext belongs"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    igObject* root = c.make();
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(root, "root", false, &written);
    ASSERT_GT(written, 0);
    if (root->isOfType(igContextList::getClassMeta()))
      igObject::releaseIfSet(static_cast<igContextList*>(root)->get(0));
    root->release();
    reports.clear();
    const igReportHandler previous = igSetReportHandler([](int, const char* text) {
      reports += text;
      return 0;
    });
    int result = 0;
    igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result, "class-check.igb"));
    igSetReportHandler(previous);
    const bool fails = *c.failure != 0;
    EXPECT_EQ(result < 0, fails) << reports;
    if (fails) { EXPECT_NE(reports.find(c.failure), std::string::npos) << reports; }
  }
}

}  // namespace

}  // namespace Gap::Core::testing
