/*
 * Sends messages through the report calls and checks what reaches the handler, what the default
 * handler writes to each stream, and how levels are named and parsed. Handler, report level,
 * assertion switch and echo switch are process-wide, so the fixture sets them back after every
 * test. A recording handler shows the formatted text and level; the default handler is called
 * directly with both streams captured.
 */
#include "engine/core/services/igReport.h"

#include <gtest/gtest.h>

#include <string>

namespace Gap::Core {
namespace {

// Restores the process-wide report settings after each test.
class ReportTest : public ::testing::Test {
 protected:
  ~ReportTest() override {
    igSetReportHandler(nullptr);
    igSetDefaultReportLevel(kInfo);
    igSetAssertOnErrors(true);
    igSetStdOutEcho(true);
  }

  // Kept in statics because the handler is a plain function pointer and cannot carry a reference
  // to the test.
  static std::string& received() {
    static std::string text;
    return text;
  }
  static int& receivedLevel() {
    static int level;
    return level;
  }
  static int record(int level, const char* text) {
    receivedLevel() = level;
    received() = text;
    // An arbitrary value that the report calls have to pass back unchanged to their own caller.
    return 42;
  }
};

TEST_F(ReportTest, EachCallReportsAtItsLevelThroughTheHandler) {
  igSetReportHandler(record);
  struct Case {
    int (*call)(const char*, ...);
    int level;
  } cases[] = {{igReportInternalError, kInternalError},
               {igReportError, kError},
               {igReportWarning, kWarning},
               {igReportNotice, kNotice},
               {igReportDetail, kDetail}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.call("value %d", c.level), 42);
    EXPECT_EQ(receivedLevel(), c.level);
    EXPECT_EQ(received(), "value " + std::to_string(c.level));
  }
}

TEST_F(ReportTest, LongMessagesAreCutTo4095Characters) {
  igSetReportHandler(record);
  // Passed as an argument to "%s", so the cut is applied to the formatted result: of 5000
  // characters the first 4095 arrive.
  const std::string text(5000, 'x');
  igReportError("%s", text.c_str());
  EXPECT_EQ(received(), text.substr(0, 4095));
}

TEST_F(ReportTest, DefaultHandlerOutput) {
  // Lower numbers are more severe, and a message above the report level is dropped whole, as
  // kDetail (7) is under kNotice (5). Errors go to stderr and the rest to stdout. Warnings and
  // worse add the stack trace line on stderr, which turning the echo off does not silence. The
  // result is 1 only for errors while asserting is on.
  struct Case {
    int level;
    int reportLevel;
    bool assertOnErrors;
    bool stdOutEcho;
    int result;
    const char* out;
    const char* err;
  } cases[] = {
      {kError, kInfo, true, true, 1, "", "ERROR: x\nNo stack trace available in this build.\n"},
      {kInternalError, kInfo, true, true, 1, "", "INTERNAL ERROR: x\nNo stack trace available in this build.\n"},
      {kError, kInfo, false, true, 0, "", "ERROR: x\nNo stack trace available in this build.\n"},
      {kWarning, kInfo, true, true, 0, "WARNING: x\n", "No stack trace available in this build.\n"},
      {kWarning, kInfo, true, false, 0, "", "No stack trace available in this build.\n"},
      {kNotice, kInfo, true, true, 0, "NOTICE: x\n", ""},
      {kDetail, kNotice, true, true, 0, "", ""},
      {kWarning, kError, true, true, 0, "", ""},
      {kInfo, kInfo, true, true, 0, "INFO: x\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " report level " << c.reportLevel);
    igSetDefaultReportLevel(c.reportLevel);
    igSetAssertOnErrors(c.assertOnErrors);
    igSetStdOutEcho(c.stdOutEcho);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int result = igDefaultReportHandler(c.level, "x");
    // Both captures end before the first check, so that a failure message is not swallowed by
    // them.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
  }
}

TEST_F(ReportTest, LevelNames) {
  // The position in the array is the level's value, 0 to 7; a number outside it on either side is
  // "UNKNOWN".
  const char* names[] = {"INTERNAL ERROR", "ERROR", "WARNING", "EXPERIMENTAL",
                         "DEPRECATION",    "NOTICE", "INFO",   "DETAIL"};
  for (int level = 0; level < 8; ++level) EXPECT_STREQ(igGetReportLevelName(level), names[level]);
  EXPECT_STREQ(igGetReportLevelName(8), "UNKNOWN");
  EXPECT_STREQ(igGetReportLevelName(-1), "UNKNOWN");
}

TEST_F(ReportTest, ParseReportLevel) {
  // Text that is not recognised, null included, falls back to 1, the level of kError. The
  // comparison is case-sensitive, and kDeprecation and kExperimental also end up at 1 although
  // both levels have names of their own.
  struct Case {
    const char* text;
    int level;
  } cases[] = {{"kDetail", 7},       {"kInfo", 6},        {"kNotice", 5},        {"kWarning", 2},
               {"kError", 1},        {"kInternalError", 0}, {"kDeprecation", 1}, {"kExperimental", 1},
               {"knotice", 1},       {"", 1},             {nullptr, 1}};
  for (const Case& c : cases) EXPECT_EQ(igParseReportLevel(c.text), c.level) << (c.text ? c.text : "(null)");
}

TEST_F(ReportTest, StdOutEchoSwitch) {
  igSetStdOutEcho(false);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(igStdOutPrintf("hidden %d", 1), 0);
  // Flushed inside the capture, so text that was merely held back in a buffer would still show up.
  igStdOutFlush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  igSetStdOutEcho(true);
  ::testing::internal::CaptureStdout();
  igStdOutPrintf("shown %d", 2);
  igStdOutFlush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown 2");
}

}  // namespace
}  // namespace Gap::Core
