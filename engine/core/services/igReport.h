// The report channel: printf-style messages at eight levels passed to one
// process-wide handler; and the console channels (standard output, error).
#pragma once

#include <cstdarg>

namespace Gap::Core {

enum igReportLevel {
  kInternalError = 0,
  kError = 1,
  kWarning = 2,
  kExperimental = 3,
  kDeprecation = 4,
  kNotice = 5,
  kInfo = 6,
  kDetail = 7,
};

// Answers non-zero to ask the caller to stop.
using igReportHandler = int (*)(int level, const char* text);

constexpr int kReportBufferSize = 4096;

int igReportInternalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igReportNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igReportDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igReportV(int level, const char* format, va_list args);

int igDefaultReportHandler(int level, const char* text);
// Installs a handler (null restores the default); answers the previous one.
igReportHandler igSetReportHandler(igReportHandler handler);

const char* igGetReportLevelName(int level);
int igParseReportLevel(const char* text);
int igGetDefaultReportLevel();
void igSetDefaultReportLevel(int level);
bool igGetAssertOnErrors();
void igSetAssertOnErrors(bool on);
void igSetEnableDialogBoxForStdOut(bool on);
void igSetEnableDialogBoxForStdErr(bool on);
bool igGetEnableDialogBoxForStdOut();
bool igGetEnableDialogBoxForStdErr();

// Console channels: print only while their echo is on; flush always.
int igStdOutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igStdErrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int igStdOutFlush();
int igStdErrFlush();
void igSetStdOutEcho(bool on);
void igSetStdErrEcho(bool on);
void igConsoleInit();

}  // namespace Gap::Core
