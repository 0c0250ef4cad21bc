// The engine core's start-up: the application hands over its default
// settings text, then calls igInitializeCore once (later calls only check the
// caller's header version).
#pragma once

namespace Gap::Core {

class igTimer;

// The header version this Core was built with.
constexpr int kCoreHeaderVersion = 5000;

// The text read as "corvane.ini"; it must stay valid for the whole run.
void igSetDefaultRegistryText(const char* text);
// That text; null until it is set.
const char* igGetDefaultRegistryText();
// The first call builds the Core; every call checks the header version.
void igInitializeCore(int headerVersion);
// The report options of section CORE (assertOnErrors, defaultReportLevel,
// enableDialogBoxForStdOut, enableDialogBoxForStdErr).
void igReadReportOptions();
// The Core's timer, started by the start-up; null before.
igTimer* igGetCoreTimer();

}  // namespace Gap::Core
