// The Utils library's register-all against its catalogue list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igMetaObject.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core::testing {
namespace {

// After the register-all every one of the 67 catalogue classes is complete:
// asking for any of them registers nothing new.
TEST(UtilsRegisterAll, CompletesEveryCatalogueClass) {
  igRunInFreshCore([] {
    Utils::igRegisterUtilsClasses();
    const size_t registered = igRegisteredClasses().size();
    const igLibraryClasses utils = igUtilsLibraryClasses();
    std::string findings;
    if (utils.count != 67) findings += "the catalogue lists " + std::to_string(utils.count) + " classes\n";
    for (int i = 0; i < utils.count; ++i) {
      igMetaObject* meta = utils.classes[i]();
      if (igRegisteredClasses().size() != registered) {
        findings += std::string(meta->getName()) + " was registered only when asked for\n";
        break;
      }
      if (!meta->isComplete()) findings += std::string(meta->getName()) + " is not complete\n";
    }
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
