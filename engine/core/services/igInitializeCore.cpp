/*
 * Brings the Core up on the first call and applies the report settings from the registry. The
 * start-up creates the core state, registers the Core and its classes and then reads the options;
 * later calls reach only the header check. The default settings text is kept as a bare pointer and
 * handed out on request.
 */
#include "engine/core/services/igInitializeCore.h"

#include <cstdint>

#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"

namespace Gap::Core {

namespace {

int64_t gInitializeCoreCalls = 0;
const char* gDefaultRegistryText = nullptr;

}  // namespace

void igSetDefaultRegistryText(const char* text) { gDefaultRegistryText = text; }

const char* igGetDefaultRegistryText() { return gDefaultRegistryText; }

void igInitializeCore(int headerVersion) {
  // The count rises before the work, so a nested call does not start it again, and a failed first
  // call is not retried.
  if (gInitializeCoreCalls++ == 0) {
    igPSPFolder::checkMedium();
    igCoreState* state = igCoreState::createInstance();
    // Without the state's memory nothing of the Core can start.
    if (!state) return;
    state->registerCore();
    igStringObj::registerClass();
    igStringObjList::registerClass();
    igFile::registerClass();
    igRegistry::registerClass();
    igResource::registerClass();
    igFileContext::registerClass();
    // Options are read last, once igRegistry and the string classes are registered.
    state->readOptions();
  }
  if (igCoreState* state = igCoreState::getInstance()) state->checkHeaderVersion(headerVersion);
}

void igReadReportOptions() {
  igCoreState* state = igCoreState::getInstance();
  igRegistry* registry = state ? state->_registry : nullptr;
  if (!registry) return;
  bool assertOnErrors = true;
  // A failed read sets the default again, whatever the call left in the variable.
  if (!registry->getBoolValue(igRegistry::kCoreSection, "assertOnErrors", assertOnErrors, true, false))
    assertOnErrors = true;
  igSetAssertOnErrors(assertOnErrors);
  igSmartPointer<igStringObj> level;
  if (registry->getStringValue(igRegistry::kCoreSection, "defaultReportLevel", level, "", false) && level)
    igSetDefaultReportLevel(igParseReportLevel(level->getText()));
  // The present setting serves as the default, so a missing key changes nothing.
  bool stdOut = igGetEnableDialogBoxForStdOut();
  if (!registry->getBoolValue(igRegistry::kCoreSection, "enableDialogBoxForStdOut", stdOut, stdOut, false))
    stdOut = igGetEnableDialogBoxForStdOut();
  igSetEnableDialogBoxForStdOut(stdOut);
  bool stdErr = igGetEnableDialogBoxForStdErr();
  if (!registry->getBoolValue(igRegistry::kCoreSection, "enableDialogBoxForStdErr", stdErr, stdErr, false))
    stdErr = igGetEnableDialogBoxForStdErr();
  igSetEnableDialogBoxForStdErr(stdErr);
}

}  // namespace Gap::Core
