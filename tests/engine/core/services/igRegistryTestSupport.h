// What the string-object and registry tests share: the object model with a
// test pool (every object a test makes must be gone at its end), named
// texts that registries open as memory files, and helpers for string lists.
#pragma once

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igPSPFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// A memory file that notes every name it is asked to open, so that tests
// see the loader's tries in order.
class igRecordingMemoryFile : public igMemoryFile {
  IG_DECLARE_META(igRecordingMemoryFile)

 public:
  igRecordingMemoryFile() = default;

  igFile* openNamed(const char* name, const char* mode) override;

  static std::vector<std::string>& tries();
};

// Texts registered as memory files for one test; unregistered at its end.
class igRegistryTestFiles {
 public:
  igRegistryTestFiles() = default;
  igRegistryTestFiles(const igRegistryTestFiles&) = delete;
  igRegistryTestFiles& operator=(const igRegistryTestFiles&) = delete;
  ~igRegistryTestFiles() { clear(); }

  // Registers the text (without a terminating zero) under the name.
  void add(const std::string& name, const std::string& text);
  void clear();

 private:
  // Node-based: the registered buffers never move.
  std::map<std::string, std::string> _texts;
};

// The object-list model plus the string-object and registry classes and the
// meta enums.
inline void igStartRegistryModel() {
  igStartObjectListModel();
  static bool registered = false;
  if (registered) return;
  registered = true;
  igMetaEnum::registerClass();
  // Before the count starts: the classes a registry's file and folder
  // objects come from (registering them makes objects that live on; the
  // memory-file class makes its list).
  igMemoryFile::registerClass();
  igRecordingMemoryFile::registerClass();
  igPSPFile::registerClass();
  igPSPFolder::registerClass();
  igStringObj::registerClass();
  igStringObjList::registerClass();
  igRegistry::registerClass();
}

class RegistryTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override {
    // Registration makes objects that live on: before the count starts.
    igStartRegistryModel();
    ObjectListTestBase::SetUp();
    igRecordingMemoryFile::tries().clear();
    // Every file a registry makes in the test is a memory file, as while the
    // game loads from memory.
    previousProxy_ = igFile::_Meta->_abstractProxy;
    igFile::_Meta->_abstractProxy = &igProxyTo<igRecordingMemoryFile>;
  }
  void TearDown() override {
    igFile::_Meta->_abstractProxy = previousProxy_;
    files_.clear();
    for (igStringRefList* list : lists_) emptyList(list);
    ObjectListTestBase::TearDown();
  }

  igRegistry* registry() {
    if (!registry_) registry_ = make<igRegistry>();
    return registry_;
  }
  igStringObj* string(const char* text) {
    auto* made = make<igStringObj>();
    made->set(text);
    return made;
  }
  // A list whose strings are released at the end of the test.
  igStringRefList* stringList(const std::vector<std::string>& items = {}) {
    auto* list = make<igStringRefList>();
    lists_.push_back(list);
    for (const std::string& item : items) {
      const int index = list->getCount();
      list->setCountAndGrow(index + 1, igStringRefList::kElementSize);
      auto* slot = new (static_cast<igStringRef*>(list->getData()) + index) igStringRef();
      slot->adopt(igGetSharedStringTable()->intern(item.c_str()));
    }
    return list;
  }
  static std::vector<std::string> items(igStringRefList* list) {
    std::vector<std::string> result;
    const auto* strings = static_cast<const igStringRef*>(list->getData());
    for (int i = 0; i < list->getCount(); ++i)
      result.push_back(strings[i].getString() ? strings[i].getString() : "<null>");
    return result;
  }
  static void emptyList(igStringRefList* list) {
    auto* strings = static_cast<igStringRef*>(list->getData());
    for (int i = 0; i < list->getCount(); ++i) strings[i].release();
    list->setCount(0, igStringRefList::kElementSize);
  }

  // Parses the text into the registry, as a memory file of that name.
  void parse(const std::string& text, bool overwrite = true, const char* name = "test.ini") {
    igMemoryFile* file = openText(name, text);
    ASSERT_NE(file, nullptr);
    registry()->parse(*file, overwrite);
    file->close();
  }
  // An open memory file of the text, registered under the name for the test.
  igMemoryFile* openText(const char* name, const std::string& text) {
    files_.add(name, text);
    auto* file = make<igMemoryFile>();
    return file->openNamed(name, "r") ? file : nullptr;
  }
  // The value text of a key (in the test's registry unless another is
  // given), "<missing>" or "<no section>".
  std::string valueOf(int section, const char* key, igRegistry* in = nullptr) {
    igSmartPointer<igStringObj> value;
    if (!(in ? in : registry())->getStringValue(section, key, value, nullptr, false)) return "<missing>";
    return value->getText();
  }
  std::string valueOf(const char* section, const char* key, igRegistry* in = nullptr) {
    const int handle = (in ? in : registry())->getSectionHandle(section, false);
    return handle < 0 ? "<no section>" : valueOf(handle, key, in);
  }

  igRegistry* registry_ = nullptr;
  std::vector<igStringRefList*> lists_;
  igRegistryTestFiles files_;
  igAbstractProxy previousProxy_ = nullptr;
};

}  // namespace Gap::Core::testing
