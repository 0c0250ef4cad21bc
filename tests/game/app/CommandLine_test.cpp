// The program's command line: the headless options and clear refusals of
// anything else.
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/io/devices.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

// The list goes in as it stands, with no program name in front, so element 0 is already an option.
// An empty list gives a count of 0.
bool parse(std::vector<const char*> args, CommandLine& line, std::string& error) {
  return parseCommandLine(static_cast<int>(args.size()), args.data(), line, error);
}

TEST(CommandLineTest, ReadsTheHeadlessOptions) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--frames", "12", "--capture", "3,10,24"}, line, error)) << error;
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.frames, 12u);
  EXPECT_EQ(line.captureBlanks, (std::vector<unsigned int>{3, 10, 24}));
  EXPECT_TRUE(line.padScript.empty());
  // The same line is parsed into again and again, so a value left from an earlier call would show
  // up in a later check.
  ASSERT_TRUE(parse({"--pad", "circle.txt", "--frames", "3", "--headless"}, line, error)) << error;
  EXPECT_EQ(line.padScript, "circle.txt");
  EXPECT_TRUE(line.wavPath.empty());
  ASSERT_TRUE(parse({"--headless", "--wav", "out.wav", "--frames", "3"}, line, error)) << error;
  EXPECT_EQ(line.wavPath, "out.wav");
  // Parsing no arguments must still succeed and put every field checked below back to its default:
  // the 3 frames, the pad script and the wav path set above may not survive.
  ASSERT_TRUE(parse({}, line, error));
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.frames, 0u);
  EXPECT_TRUE(line.padScript.empty());
  EXPECT_TRUE(line.wavPath.empty());
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
  // Each row should break one rule. The bare --disc and --ms rows fail for their missing or empty
  // folder, not for lacking --headless, since the mapping test below accepts both options without
  // it.
  const std::vector<std::vector<const char*>> refused = {
      {"--headless"},  // no frame count
      {"--frames"},    // no value
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "12x"},
      {"--frames", "1000000000"},  // too many
      {"--headless", "--frames", "2", "--capture", ""},
      {"--headless", "--frames", "2", "--capture", "1,,2"},
      {"--headless", "--frames", "2", "--capture", "1,"},
      {"--window"},
      {"--headless", "--frames", "2", "--pad"},      // no file
      {"--headless", "--frames", "2", "--pad", ""},  // an empty name
      {"--frames", "2", "--pad", "circle.txt"},      // only headless runs play scripts
      {"--headless", "--frames", "2", "--wav"},      // no file
      {"--headless", "--frames", "2", "--wav", ""},  // an empty name
      {"--frames", "2", "--wav", "out.wav"},         // only headless runs write sound
      {"--disc"},                                    // no folder
      {"--disc", ""},
      {"--ms"},
      {"--ms", ""},
  };
  for (const auto& args : refused) {
    // A fresh line and error for each row, so a message left by an earlier row cannot pass the
    // check for a non-empty error.
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parse(args, line, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLineTest, MapsTheDiscAndTheMemoryStickToTheFoldersItNames) {
  io_test::DeviceSandbox devices;
  // Read before anything is mapped: these are both the expected roots for options not given and
  // the values put back before each case.
  const std::string defaultDisc = platform::io::getDeviceRoot("disc0:");
  const std::string defaultStick = platform::io::getDeviceRoot("ms0:");
  struct Case {
    std::vector<const char*> args;
    std::string disc, stick;  // the roots afterwards
  };
  const Case cases[] = {
      {{}, defaultDisc, defaultStick},
      {{"--disc", "/tmp/koru2-disc"}, "/tmp/koru2-disc", defaultStick},
      {{"--ms", "/tmp/koru2-ms", "--headless", "--frames", "1"}, defaultDisc, "/tmp/koru2-ms"},
      {{"--ms", "/tmp/koru2-ms", "--disc", "/tmp/koru2-disc"}, "/tmp/koru2-disc", "/tmp/koru2-ms"},
  };
  for (const Case& c : cases) {
    // The argument count is enough to tell the rows apart: 0, 2, 5 and 4.
    SCOPED_TRACE(c.args.size());
    // Device roots outlive a single pass of the loop. Without this reset the third case, which
    // names only --ms, would still find the disc at the second case's /tmp/koru2-disc instead of
    // the default.
    platform::io::setDeviceRoot("disc0:", defaultDisc.c_str());
    platform::io::setDeviceRoot("ms0:", defaultStick.c_str());
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parse(c.args, line, error)) << error;
    mapDeviceRoots(line);
    EXPECT_EQ(platform::io::getDeviceRoot("disc0:"), c.disc);
    EXPECT_EQ(platform::io::getDeviceRoot("ms0:"), c.stick);
  }
}

}  // namespace
