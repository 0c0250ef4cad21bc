// The program's command line: the headless options and clear refusals of
// anything else.
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
  ASSERT_TRUE(parse({}, line, error));
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.frames, 0u);
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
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
  };
  for (const auto& args : refused) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parse(args, line, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
