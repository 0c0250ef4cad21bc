// The program's command line: the headless options and clear refusals of
// anything else.
#include "game/app/main/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveRecordFile.h"
#include "platform/io/devices.h"
#include "platform/net/adhoc_link.h"
#include "platform/utility/module.h"
#include "platform/utility/system_param.h"
#include "platform/wlan/wlan.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/net/wire_peer.h"

namespace {

// The vector stands in for argc and argv without a program name in front, so the first element is
// already an option and an empty vector is a command line with no options. It holds raw pointers,
// so a string whose c_str() goes in has to outlive the call.
bool parse(std::vector<const char*> args, CommandLine& line, std::string& error) {
  return parseCommandLine(static_cast<int>(args.size()), args.data(), line, error);
}

// One CommandLine goes through every parse here on purpose. Each option is checked at its default
// while it has not been given, then parsed, and the closing empty command line shows that nothing
// from earlier parses stays behind.
TEST(CommandLineTest, ReadsTheHeadlessOptions) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--frames", "12", "--capture", "3,10,24"}, line, error)) << error;
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.frames, 12u);
  // The comma-separated list becomes numbers in the order given, so "3,10,24" yields three
  // entries.
  EXPECT_EQ(line.captureBlanks, (std::vector<unsigned int>{3, 10, 24}));
  EXPECT_TRUE(line.padScript.empty());
  // Here --pad comes first and --headless last. A script is refused without a headless run, so
  // that rule can be judged only after the whole line has been read, not when --pad is met.
  ASSERT_TRUE(parse({"--pad", "circle.txt", "--frames", "3", "--headless"}, line, error)) << error;
  EXPECT_EQ(line.padScript, "circle.txt");
  EXPECT_TRUE(line.dialogScript.empty());
  ASSERT_TRUE(parse({"--headless", "--frames", "3", "--dialogs", "answers.txt"}, line, error)) << error;
  EXPECT_EQ(line.dialogScript, "answers.txt");
  EXPECT_TRUE(line.wavPath.empty());
  ASSERT_TRUE(parse({"--headless", "--wav", "out.wav", "--frames", "3"}, line, error)) << error;
  EXPECT_EQ(line.wavPath, "out.wav");
  EXPECT_FALSE(line.drawCapturedOnly);
  ASSERT_TRUE(parse({"--headless", "--frames", "3", "--draw-captured-only"}, line, error)) << error;
  EXPECT_TRUE(line.drawCapturedOnly);
  // Zero means that no frame was named. The value "0" is refused for this option, so a given frame
  // cannot be mistaken for a missing one.
  EXPECT_EQ(line.pullStickFrame, 0u);
  ASSERT_TRUE(parse({"--headless", "--frames", "30", "--pull-stick", "12"}, line, error)) << error;
  EXPECT_EQ(line.pullStickFrame, 12u);
  ASSERT_TRUE(parse({"--headless", "--frames", "30", "--adhoc-error", "17"}, line, error)) << error;
  EXPECT_EQ(line.adhocErrorFrame, 17u);
  EXPECT_TRUE(line.saveFile.empty());
  EXPECT_FALSE(line.saveRecord);
  {
    // The sandbox lives only in this block and supplies the host path of the save file. The file
    // has to exist before the parse, because parsing reads the record itself and refuses a path it
    // cannot open.
    io_test::DeviceSandbox files;
    const std::string save = files.host("save.bin");
    auto record = std::make_unique<CKruSaveData>();
    record->SetPoints(77);
    ASSERT_TRUE(WriteSaveRecordFile(save, *record));
    // Parsing keeps both the path and the loaded record. The 77 points written above must come
    // back through line.saveRecord, and an intact record must not be flagged as repaired.
    ASSERT_TRUE(parse({"--headless", "--frames", "3", "--save", save.c_str()}, line, error)) << error;
    EXPECT_EQ(line.saveFile, save);
    ASSERT_TRUE(line.saveRecord);
    EXPECT_EQ(line.saveRecord->GetPoints(), 77u);
    EXPECT_FALSE(line.saveRepaired);
    // A record full of 0xFF runs repaired, as a load from the memory stick repairs it.
    std::ofstream(save, std::ios::binary | std::ios::trunc) << std::string(sizeof(CKruSaveData), '\xFF');
    // The path is the same, but the file now holds sizeof(CKruSaveData) bytes of 0xFF: the right
    // length with values out of range. Such a record is accepted and flagged, whereas a file that
    // does not exist makes the parse fail.
    ASSERT_TRUE(parse({"--headless", "--frames", "3", "--save", save.c_str()}, line, error)) << error;
    EXPECT_TRUE(line.saveRepaired);
    EXPECT_EQ(line.saveRecord->GetBgmVolume(), 0) << "a volume of -1 comes back to the range's floor";
  }
  // The last parse had no --window-input, so this is the default route. The two parses that follow
  // put the option after and before --headless, and its position makes no difference.
  EXPECT_EQ(line.padRoute, PadRoute::kController);
  ASSERT_TRUE(parse({"--headless", "--frames", "3", "--window-input", "keys"}, line, error)) << error;
  EXPECT_EQ(line.padRoute, PadRoute::kWindowKeys);
  ASSERT_TRUE(parse({"--window-input", "controller", "--headless", "--frames", "3"}, line, error)) << error;
  EXPECT_EQ(line.padRoute, PadRoute::kWindowController);
  // An empty command line is valid and asks for an ordinary windowed run. The line still held a
  // pad script and a sound path from parses further up, so the empty fields below show that
  // parsing starts from the defaults.
  ASSERT_TRUE(parse({}, line, error));
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.frames, 0u);
  EXPECT_TRUE(line.padScript.empty());
  EXPECT_TRUE(line.wavPath.empty());
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
  // Where an option needs a headless run, the rows with a bad value for it also carry --headless
  // and --frames 2. That leaves the value as the thing to refuse. A new row should likewise break
  // a single rule.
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
      {"--headless", "--frames", "2", "--pad"},          // no file
      {"--headless", "--frames", "2", "--pad", ""},      // an empty name
      {"--frames", "2", "--pad", "circle.txt"},          // only headless runs play scripts
      {"--headless", "--frames", "2", "--dialogs"},      // no file
      {"--headless", "--frames", "2", "--dialogs", ""},  // an empty name
      {"--frames", "2", "--dialogs", "answers.txt"},     // a window's player answers
      {"--headless", "--frames", "2", "--wav"},          // no file
      {"--headless", "--frames", "2", "--wav", ""},      // an empty name
      {"--frames", "2", "--wav", "out.wav"},             // only headless runs write sound
      {"--frames", "2", "--draw-captured-only"},         // a window shows every frame
      {"--headless", "--frames", "2", "--pull-stick"},   // no frame
      {"--headless", "--frames", "2", "--pull-stick", "0"},
      {"--frames", "2", "--pull-stick", "1"},  // a window's player pulls the stick
      {"--disc"},                              // no folder
      {"--disc", ""},
      {"--ms"},
      {"--ms", ""},
      {"--play"},  // no value
      {"--play", ""},
      {"--play", "3"},  // no difficulty
      {"--play", "3,"},
      {"--play", ",1"},
      {"--play", "3,4"},  // difficulty past 3
      {"--play", "1000,1"},
      {"--play", "-1,1"},
      {"--play", "3,1,0"},  // types 1 to 5 only
      {"--play", "3,1,6"},
      {"--play", "3,1,2,"},
      {"--play", "3,1,2,1"},
      {"--play", "3x,1"},
      {"--headless", "--frames", "2", "--window-input"},                            // no device
      {"--headless", "--frames", "2", "--window-input", "mouse"},                   // no such device
      {"--frames", "2", "--window-input", "keys"},                                  // a window's player plays
      {"--headless", "--frames", "2", "--window-input", "keys", "--capture", "3"},  // the window shows them
      {"--headless", "--frames", "2", "--save"},                                    // no file
      {"--headless", "--frames", "2", "--save", ""},                                // an empty name
      {"--headless", "--frames", "2", "--save", "/nonexistent/save.bin"},           // no such file
      {"--frames", "2", "--save", "save.bin"},  // only headless runs start from a stored save
      {"--mac"},                                // no address
      {"--mac", "02:00:00:00:00"},              // five bytes
      {"--mac", "02:00:00:00:00:01:02"},        // seven
      {"--mac", "02-00-00-00-00-01"},           // not colons
      {"--mac", "02:00:00:00:00:0g"},           // not hexadecimal
      {"--mac", "01:00:00:00:00:01"},           // a group address
      {"--mac", "00:00:00:00:00:00"},
      {"--adhoc-port", "1023"},   // a system port
      {"--adhoc-port", "65001"},  // the range would pass the last port
      {"--adhoc-port", "x"},
      {"--adhoc-time-divisor", "0"},
      {"--adhoc-time-divisor", "1001"},
      {"--adhoc-channel", "2"},  // the console offers 1, 6 and 11
      {"--adhoc-channel", "011"},
      {"--adhoc-channel"},
      {"--headless", "--frames", "2", "--adhoc-lockstep", "1"},  // one program steps alone
      {"--headless", "--frames", "2", "--adhoc-lockstep", "9"},
      {"--frames", "2", "--adhoc-lockstep", "2"},  // a window's frames follow the clock
      {"--frames", "2", "--adhoc-error", "5"},     // only headless runs fail on cue
      {"--headless", "--frames", "2", "--adhoc-error", "0"},
      {"--fail-module", "101"},  // hexadecimal with its 0x
      {"--fail-module", "0x"},
      {"--fail-module", "0x0"},
      {"--fail-module", "0x10000"},
      {"--fail-module", "0x1g1"},
  };
  for (const auto& args : refused) {
    // Both objects are new for each row. With a shared error string, a message left by an earlier
    // row would let a refusal without any message pass the check below.
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parse(args, line, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}

// The value of --play is song,difficulty with an optional type as third number. The accepted rows
// reach the top of each range: song 999, difficulty 3 and type 5. The refusal test covers the
// values just past them.
TEST(CommandLineTest, ReadsThePlayEntry) {
  struct Case {
    std::vector<const char*> args;
    bool play;
    int song, difficulty, type;
  };
  // The first row shows that the type is 1 even when --play is absent, so play is the field that
  // tells whether an entry was asked for. The last row shows that leading zeros are read by value:
  // "007,00,01" is song 7, difficulty 0, type 1.
  const Case cases[] = {
      {{}, false, 0, 0, 1},
      {{"--play", "0,1"}, true, 0, 1, 1},  // type 1 unless given
      {{"--headless", "--frames", "9", "--play", "0,1,2"}, true, 0, 1, 2},
      {{"--play", "46,3,5"}, true, 46, 3, 5},
      {{"--play", "999,0"}, true, 999, 0, 1},  // an extra song
      {{"--play", "007,00,01"}, true, 7, 0, 1},
  };
  for (const Case& c : cases) {
    // Calling back() on an empty vector is undefined, and the first row has no arguments, hence
    // the check. In the other rows the last argument is the --play value, which names the case in
    // a failure.
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parse(c.args, line, error)) << error;
    EXPECT_EQ(line.play, c.play);
    EXPECT_EQ(line.playSong, c.song);
    EXPECT_EQ(line.playDifficulty, c.difficulty);
    EXPECT_EQ(line.playType, c.type);
  }
}

TEST(CommandLineTest, MapsTheDiscAndTheMemoryStickToTheFoldersItNames) {
  io_test::DeviceSandbox devices;
  // The roots are read after the sandbox is set up, so they are the ones in force during this test
  // and the ones an option left out has to preserve.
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
    // The argument counts are 0, 2, 5 and 4, so the number alone tells which row failed.
    SCOPED_TRACE(c.args.size());
    // Device roots outlive a single row, and mapDeviceRoots leaves a device alone when its option
    // is missing. Without this reset the third row, which names only --ms, would still find the
    // disc at the second row's /tmp/koru2-disc.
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

TEST(CommandLineTest, HandsTheAdhocOptionsToThePlatform) {
  CommandLine line;
  std::string error;
  // The base is derived from the process id, which helps test processes running side by side to
  // use different ports.
  const int portBase = koru2::testing::testLinkPortBase(getpid());
  const std::string port = std::to_string(portBase);
  // The MAC address mixes upper and lower case digits, and the module numbers use both 0x and 0X.
  // Giving --fail-module twice adds a second module instead of replacing the first.
  ASSERT_TRUE(parse({"--headless", "--frames", "3", "--mac", "02:aB:00:10:fe:07", "--adhoc-port", port.c_str(),
                     "--adhoc-time-divisor", "20", "--adhoc-channel", "11", "--adhoc-lockstep", "2", "--fail-module",
                     "0x100", "--fail-module", "0X101"},
                    line, error))
      << error;
  ASSERT_TRUE(line.macSet);
  const uint8_t mac[6] = {0x02, 0xAB, 0x00, 0x10, 0xFE, 0x07};
  EXPECT_EQ(std::memcmp(line.mac, mac, 6), 0);
  EXPECT_EQ(line.adhocPortBase, portBase);
  EXPECT_EQ(line.adhocTimeDivisor, 20);
  EXPECT_EQ(line.adhocChannel, 11);
  EXPECT_EQ(line.adhocLockstep, 2);
  EXPECT_EQ(line.adhocErrorFrame, 0u);
  EXPECT_EQ(line.failingModules, (std::vector<int>{0x100, 0x101}));
  // Parsing only fills the line; this call passes the values on. It has to come before the module
  // loads and before linkOpen, which depend on the failing modules and the port base.
  applyAdhocOptions(line);
  uint8_t address[6] = {};
  ASSERT_EQ(sceWlanGetEtherAddr(address), 0);
  EXPECT_EQ(std::memcmp(address, mac, 6), 0);
  // Starting from -1, which is no valid channel, means the check cannot pass unless the call
  // writes the value.
  int channel = -1;
  ASSERT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &channel), 0);
  EXPECT_EQ(channel, 11);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_COMMON), SCE_KERNEL_ERROR_ERROR);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), SCE_KERNEL_ERROR_ERROR);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_AV_MP3), 0) << "only the named modules fail";
  // The link's port base reaches the link: it binds the first port of the range.
  ASSERT_EQ(platform::net::linkOpen(), true);
  // The link must already be open here. The peer looks for a port from the same base, so it gets
  // portBase + 1 only because the link holds portBase itself.
  koru2::testing::WirePeer peer(portBase, "");
  EXPECT_EQ(peer.port(), portBase + 1);
  platform::net::linkClose();

  // A line without them leaves what the platform has.
  ASSERT_TRUE(parse({"--headless", "--frames", "3"}, line, error)) << error;
  // The same line held an address and channel 11 a moment ago, so parsing has reset both. A false
  // macSet and a channel of -1 mean not given, and applyAdhocOptions then leaves the platform's
  // address and channel as the first call set them.
  EXPECT_FALSE(line.macSet);
  EXPECT_EQ(line.adhocChannel, -1);
  applyAdhocOptions(line);
  ASSERT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &channel), 0);
  EXPECT_EQ(channel, 11);
  ASSERT_EQ(sceWlanGetEtherAddr(address), 0);
  EXPECT_EQ(std::memcmp(address, mac, 6), 0);
}

}  // namespace
