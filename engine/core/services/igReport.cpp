/*
 * Formats printf-style messages and hands them, with their level, to one process-wide handler
 * whose result tells the caller whether to stop. The default handler drops messages above a
 * threshold level and splits the rest between the error and output channels, each of which prints
 * only while its echo flag is on. Lower level numbers are more severe. Handler, threshold and
 * flags are plain globals changed without a lock.
 */
#include "engine/core/services/igReport.h"

#include <cstdio>
#include <cstring>

namespace Gap::Core {

namespace {

igReportHandler gReportHandler = igDefaultReportHandler;
int gDefaultReportLevel = kInfo;
bool gAssertOnErrors = true;
// Kept for the registry options; nothing on this console shows dialog boxes.
bool gEnableDialogBoxForStdOut = false;
bool gEnableDialogBoxForStdErr = true;
bool gStdOutEcho = true;
bool gStdErrEcho = true;

// Indexed directly by igReportLevel, so the order must follow the enum's values 0 to 7.
const char* const kLevelNames[] = {"INTERNAL ERROR", "ERROR",  "WARNING", "EXPERIMENTAL",
                                   "DEPRECATION",    "NOTICE", "INFO",    "DETAIL"};

}  // namespace

// A message longer than 4095 characters is cut to fit the buffer. The text lives on this stack
// frame, so a handler that wants to keep it must copy it.
int igReportV(int level, const char* format, va_list args) {
  char text[kReportBufferSize];
  const int length = std::vsnprintf(text, sizeof text, format, args);
  if (length < 0 || length > kReportBufferSize - 1) text[kReportBufferSize - 1] = '\0';
  return gReportHandler(level, text);
}

// Forms a whole function body and expects the last named parameter to be called `format`. The
// result is held in a local so that va_end runs before the return.
#define IG_REPORT_AT(level)                     \
  va_list args;                                 \
  va_start(args, format);                       \
  const int result = igReportV(level, format, args); \
  va_end(args);                                 \
  return result

int igReportInternalError(const char* format, ...) { IG_REPORT_AT(kInternalError); }
int igReportError(const char* format, ...) { IG_REPORT_AT(kError); }
int igReportWarning(const char* format, ...) { IG_REPORT_AT(kWarning); }
int igReportNotice(const char* format, ...) { IG_REPORT_AT(kNotice); }
int igReportDetail(const char* format, ...) { IG_REPORT_AT(kDetail); }

#undef IG_REPORT_AT

// With the threshold at kInfo (6), a kDetail (7) message is dropped with 0. Both print channels
// answer 0, so the result is 1 only for levels below kWarning while gAssertOnErrors is on.
int igDefaultReportHandler(int level, const char* text) {
  if (level > gDefaultReportLevel) return 0;
  int printed;
  if (level < kWarning) {
    printed = igStdErrPrintf("%s: %s\n", igGetReportLevelName(level), text);
    igStdErrFlush();
  } else {
    printed = igStdOutPrintf("%s: %s\n", igGetReportLevelName(level), text);
    igStdOutFlush();
  }
  // This range is wider than the one above: a warning prints its text on standard output but still
  // gets this line on standard error.
  if (level < kExperimental) {
    igStdErrPrintf("No stack trace available in this build.\n");
    igStdErrFlush();
  }
  if (level < kWarning && gAssertOnErrors) return 1;
  return printed;
}

// The previous handler is never null, because null is replaced by the default here; a caller can
// pass the answer back to restore it.
igReportHandler igSetReportHandler(igReportHandler handler) {
  const igReportHandler previous = gReportHandler;
  gReportHandler = handler ? handler : igDefaultReportHandler;
  return previous;
}

const char* igGetReportLevelName(int level) {
  // The cast lets one comparison check both ends: level -1 becomes a huge index and gives
  // "UNKNOWN".
  const unsigned int index = static_cast<unsigned int>(level);
  return index < sizeof kLevelNames / sizeof kLevelNames[0] ? kLevelNames[index] : "UNKNOWN";
}

// The match is exact and case-sensitive; null or a text outside the table gives kError.
int igParseReportLevel(const char* text) {
  static const struct {
    const char* name;
    int level;
  } kLevels[] = {{"kDetail", kDetail},   {"kInfo", kInfo},   {"kNotice", kNotice},
                 {"kWarning", kWarning}, {"kError", kError}, {"kInternalError", kInternalError}};
  if (text) {
    for (const auto& entry : kLevels)
      if (std::strcmp(text, entry.name) == 0) return entry.level;
  }
  return kError;
}

int igGetDefaultReportLevel() { return gDefaultReportLevel; }
void igSetDefaultReportLevel(int level) { gDefaultReportLevel = level; }
bool igGetAssertOnErrors() { return gAssertOnErrors; }
void igSetAssertOnErrors(bool on) { gAssertOnErrors = on; }
void igSetEnableDialogBoxForStdOut(bool on) { gEnableDialogBoxForStdOut = on; }
void igSetEnableDialogBoxForStdErr(bool on) { gEnableDialogBoxForStdErr = on; }
bool igGetEnableDialogBoxForStdOut() { return gEnableDialogBoxForStdOut; }
bool igGetEnableDialogBoxForStdErr() { return gEnableDialogBoxForStdErr; }

// The answer is 0 whether or not anything was printed; it is not a character count.
int igStdOutPrintf(const char* format, ...) {
  if (gStdOutEcho) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
  }
  return 0;
}

int igStdErrPrintf(const char* format, ...) {
  if (gStdErrEcho) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
  }
  return 0;
}

int igStdOutFlush() { return std::fflush(stdout); }
int igStdErrFlush() { return std::fflush(stderr); }
void igSetStdOutEcho(bool on) { gStdOutEcho = on; }
void igSetStdErrEcho(bool on) { gStdErrEcho = on; }

// Nothing to set up on this console.
void igConsoleInit() {}

}  // namespace Gap::Core
