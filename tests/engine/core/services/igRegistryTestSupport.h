// What the string-object and registry tests share: the object model with a
// test pool (every object a test makes must be gone at its end), named
// texts that registries open as files, and helpers for string lists.
#pragma once

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igRegistryFile.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// A text served as a file, byte by byte.
class igTextRegistryFile final : public igRegistryFile {
 public:
  igTextRegistryFile(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}

  int getc() override { return _position < _text.size() ? static_cast<unsigned char>(_text[_position++]) : -1; }
  const char* getFileName() const override { return _name.c_str(); }

 private:
  std::string _name;
  std::string _text;
  std::size_t _position = 0;
};

// The files registries can open while a test runs, by exact name, and the
// names they tried, in order.
struct igRegistryTestFiles {
  static std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> named;
    return named;
  }
  static std::vector<std::string>& tries() {
    static std::vector<std::string> names;
    return names;
  }
  static std::unique_ptr<igRegistryFile> open(igRegistry*, const char* name) {
    tries().push_back(name);
    auto found = files().find(name);
    if (found == files().end()) return nullptr;
    return std::make_unique<igTextRegistryFile>(found->first, found->second);
  }
};

// The object-list model plus the string-object and registry classes and the
// meta enums.
inline void igStartRegistryModel() {
  igStartObjectListModel();
  static bool registered = false;
  if (registered) return;
  registered = true;
  igMetaEnum::registerClass();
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
    igRegistryTestFiles::files().clear();
    igRegistryTestFiles::tries().clear();
    previousOpener_ = igRegistry::setFileOpener(&igRegistryTestFiles::open);
  }
  void TearDown() override {
    igRegistry::setFileOpener(previousOpener_);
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

  // Parses the text into the registry, as a file of that name.
  void parse(const std::string& text, bool overwrite = true, const char* name = "test.ini") {
    igTextRegistryFile file(name, text);
    registry()->parse(file, overwrite);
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
  igRegistryFileOpener previousOpener_ = nullptr;
};

}  // namespace Gap::Core::testing
