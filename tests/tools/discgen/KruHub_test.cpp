// The hub's, the title's and the new game's own files read back by the
// game's readers: the text table through the game-text conversion, the
// sprite sets through the sprite manager, the hub singer files through the
// resource manager.
#include "tools/discgen/KruHub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "game/app/files/ProgramTexts.h"
#include "game/app/files/TextTable.h"
#include "game/edit/EditTexts.h"
#include "game/hub/core/HubTexts.h"
#include "game/room/core/RoomTexts.h"
#include "game/stage/CharaTables.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/discgen/KruTitle.h"

namespace koru2::discgen {
namespace {

// The tests here compile the checked-in text rows, sprite folders and hub and title contents into
// bytes in memory, then hand those bytes to the game's readers and compare the result with the
// source. The fixture registers the text conversion tables around each test, because compiled
// texts are turned back into UTF-8 before they are compared. ReadTexts supplies the compiled side
// of a comparison and SourceTexts the expected side, both as lists indexed from the first id. A
// test that installs a program table must remove it again before its local byte string is
// destroyed.
class KruHubTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    std::string message;
    // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown has
    // to cope with tables that were never registered.
    ASSERT_TRUE(WriteGameTextTables(tableG, tableU, message)) << message;
    // Only bare pointers into the two strings are handed over, so neither string may be changed or
    // destroyed while it is registered.
    ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                          reinterpret_cast<const uint8_t*>(tableU.data()));
  }
  void TearDown() override {
    // Unregistered before the fixture object, and the buffers it owns, are destroyed.
    ui::SetGameTextTables(nullptr, nullptr);
    PSPContextFixture::TearDown();
  }
  // Members rather than locals of SetUp, so that the buffers last for the whole test.
  std::string tableG, tableU;
};

// The texts of a table through the game's reader; stops at the first text
// the reader refuses.
std::vector<std::string> ReadTexts(const std::string& bytes) {
  const auto size = static_cast<int32_t>(bytes.size());
  std::vector<std::string> texts;
  for (int32_t i = 0; i < File::GetTableTextCount(bytes.data(), size); ++i) {
    const char* text = File::FindTableText(bytes.data(), size, i);
    // The list then comes out shorter than the table's own count, which the callers' size checks
    // turn into a failure.
    if (text == nullptr) break;
    texts.emplace_back(text);
  }
  return texts;
}

// The rows' texts of texts.tsv by id from the first row's id on; an id
// the rows leave out holds an empty text.
std::vector<std::string> SourceTexts(const std::string& tsv) {
  std::vector<std::string> texts;
  std::istringstream lines(tsv);
  std::string line;
  // The first line that is neither empty nor a comment is the column header; it must not reach
  // stoul, which throws on text that is not a number.
  bool header = true;
  size_t first = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      const size_t id = std::stoul(line.substr(0, line.find('\t')));
      if (texts.empty()) first = id;
      // Pads skipped ids with empty texts: after id 0 the list has one entry, id 3 resizes it to
      // three and the push puts the text at index 3. This needs ascending ids, since a lower id
      // would cut off texts already read.
      texts.resize(id - first);
      // Everything after the first tab is the text, taken as it stands, so a further tab would
      // belong to it.
      texts.push_back(line.substr(line.find('\t') + 1));
    }
    header = false;
  }
  return texts;
}

TEST_F(KruHubTest, TheTextTableComesBackThroughGameTextWithDoubleByteCharacters) {
  std::string tsv, bytes, message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/hub/texts.tsv").string(), tsv, message)) << message;
  ASSERT_TRUE(CompileHubTexts(tsv, bytes, message)) << message;
  const std::vector<std::string> source = SourceTexts(tsv);
  const std::vector<std::string> texts = ReadTexts(bytes);
  // Has to be fatal, because the loop below indexes source by positions in texts.
  ASSERT_EQ(texts.size(), source.size());
  ASSERT_EQ(texts.size(), static_cast<size_t>(hub::kHubTextCount)) << "a row for every id the game names";
  int doubleByteTexts = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    char utf8[1024] = {};
    ui::GameTextToUtf8(utf8, sizeof(utf8), texts[i].c_str());
    EXPECT_EQ(utf8, source[i]);
    // Walked by the one-byte rule, every character ends inside the text.
    bool twoBytes = false;
    size_t at = 0;
    while (at < texts[i].size()) {
      const uint8_t b = static_cast<uint8_t>(texts[i][at]);
      // Bytes 0x80 to 0xA0 and 0xE0 to 0xFF start a two-byte character; the rest stand alone.
      const bool single = b < 0x80 || (b >= 0xA1 && b <= 0xDF);
      twoBytes = twoBytes || !single;
      // The second byte is skipped without a look. For 0x41 0x82 0xA0 the walk goes 0, 1, 3 and
      // ends on the size; a text cut after 0x82 would end one past it and fail the check below.
      at += single ? 1 : 2;
    }
    EXPECT_EQ(at, texts[i].size());
    doubleByteTexts += twoBytes ? 1 : 0;
  }
  // Keeps the test from passing on a table of plain ASCII, where the two-byte step would never
  // run.
  EXPECT_GE(doubleByteTexts, 10);
}

// The program's table: the hub's rows from 0, empty rows up to the edit's
// base, then the edit's rows, read back by the game's reader by the edit's
// ids; every edit text fits a 40-byte line of game text with its end.
TEST_F(KruHubTest, TheProgramTableHoldsTheHubTextsThenTheEditTextsFromTheirBase) {
  std::string hubTsv, editTsv, bytes, message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/hub/texts.tsv").string(), hubTsv, message)) << message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/edit/texts.tsv").string(), editTsv, message)) << message;
  ASSERT_TRUE(CompileProgramTexts(hubTsv, editTsv, bytes, message)) << message;
  const std::vector<std::string> texts = ReadTexts(bytes);
  // The end is one past the last edit id, so the list's size equals it only if the table stops at
  // that last id.
  ASSERT_EQ(texts.size(), static_cast<size_t>(edit::kEditTextEnd)) << "a row for every id edit mode names";
  const std::vector<std::string> hubSource = SourceTexts(hubTsv), editSource = SourceTexts(editTsv);
  // Guards the index i - kEditTextBase used below.
  ASSERT_EQ(editSource.size(), static_cast<size_t>(edit::kEditTextEnd - edit::kEditTextBase));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    char utf8[1024] = {};
    ui::GameTextToUtf8(utf8, sizeof(utf8), texts[i].c_str());
    // The position in hubSource is the id itself, as the hub's rows start at 0; editSource starts
    // at its own first id and so needs the base taken off.
    if (i < hubSource.size()) {
      EXPECT_EQ(utf8, hubSource[i]);
    } else if (i < static_cast<size_t>(edit::kEditTextBase)) {
      EXPECT_TRUE(texts[i].empty());
    } else {
      EXPECT_EQ(utf8, editSource[i - edit::kEditTextBase]);
      EXPECT_LE(texts[i].size(), 39u);
    }
  }
  // GetEditText and GetHubText take no table argument and read the installed one, so it has to be
  // set before they are called.
  File::SetProgramTexts(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The loop above compares by position alone and would not notice constants that point at the
  // wrong rows; these samples tie some ids to their wording.
  const struct {
    int32_t id;
    const char* utf8;
  } kNamed[] = {{edit::kEditTextLostMusic0, "The music could not be read."},
                {edit::kEditTextHelpRowNotes, "\xE2\x97\x8B Notes"},
                {edit::kEditTextPlayCancel, "Cancel"},
                {edit::kEditTextDeleteTextLines, "Text lines"}};
  for (const auto& named : kNamed) {
    char utf8[256] = {};
    ui::GameTextToUtf8(utf8, sizeof(utf8), edit::GetEditText(named.id));
    EXPECT_STREQ(utf8, named.utf8) << named.id;
  }
  EXPECT_STREQ(hub::GetHubText(hub::kTextMenuEditMode), "EDIT MODE");
  // The checks since the table was installed are all non-fatal, so this line is reached even when
  // one fails.
  File::SetProgramTexts(nullptr, 0);
}

// The room's rows follow from their own base, after the edit's; the edit's
// rows may not reach it, and a room row below it is refused.
TEST_F(KruHubTest, TheRoomTextsFollowFromTheirBase) {
  std::string hubTsv, editTsv, roomTsv, bytes, message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/hub/texts.tsv").string(), hubTsv, message)) << message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/edit/texts.tsv").string(), editTsv, message)) << message;
  ASSERT_TRUE(readHostFile(koru2SourcePath("data/room/texts.tsv").string(), roomTsv, message)) << message;
  ASSERT_TRUE(CompileProgramTexts(hubTsv, editTsv, roomTsv, bytes, message)) << message;
  const std::vector<std::string> texts = ReadTexts(bytes);
  // A lower bound only: the table may go on past the room entry texts.
  ASSERT_GE(texts.size(), static_cast<size_t>(LumisongRoom::kTextRoomEntryEnd));
  // The id just below the base belongs to the padding between the edit's last row and the room's
  // first.
  EXPECT_TRUE(texts[LumisongRoom::kRoomTextBase - 1].empty());
  File::SetProgramTexts(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The names count from one while the ids count from zero, so offset 8 is the ninth singer.
  EXPECT_STREQ(LumisongRoom::GetRoomText(LumisongRoom::kTextCharacterName0 + 8), "Singer 9");
  // Here the offset and the number agree: offset 1 is the line for singer 1.
  EXPECT_STREQ(LumisongRoom::GetRoomText(LumisongRoom::kTextRoomEntryLine0 + 1), "Singer 1 in the room.");
  EXPECT_STREQ(hub::GetHubText(hub::kTextMenuEditMode), "EDIT MODE");
  File::SetProgramTexts(nullptr, 0);
  const std::string header = "id\ttext\n";
  // The hub and edit rows are acceptable, so the room row 4999 is what gets refused, and the
  // message must name the room's file.
  EXPECT_FALSE(CompileProgramTexts(header + "0\tA\n", header + "1000\tB\n", header + "4999\tC\n", bytes, message));
  EXPECT_NE(message.find("room/texts.tsv: line "), std::string::npos) << message;
  // Now the room row is acceptable and the edit row 5000 is the one that runs into the room's
  // range.
  EXPECT_FALSE(CompileProgramTexts(header + "0\tA\n", header + "5000\tB\n", header + "5001\tC\n", bytes, message));
  EXPECT_NE(message.find("edit/texts.tsv: more than 5000"), std::string::npos) << message;
}

TEST_F(KruHubTest, BadTextRowsAreRefusedWithTheirLine) {
  const std::string header = "# comment\nid\ttext\n";
  // Each entry breaks one rule; ordering and duplicates need two rows to show it.
  const char* rows[] = {
      "1\tA\n0\tout of order\n", "0 no tab\n",          "0\t\n",          "0\tan emoji \xF0\x9F\x98\x80\n",
      "x\tnot a number\n",       "0\tfine\n0\tagain\n", "01\tzero-led\n", "32768\tpast 16 bits\n",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    std::string bytes, message;
    EXPECT_FALSE(CompileHubTexts(header + row, bytes, message));
    EXPECT_NE(message.find("line "), std::string::npos) << message;
  }
  std::string bytes, message;
  EXPECT_FALSE(CompileHubTexts(header + "0\t" + std::string(300, 'A') + "\n", bytes, message)) << "too long";
  // The literal is split before B because B is a hex digit and would otherwise be read as part of
  // the \x90 escape.
  ASSERT_TRUE(CompileHubTexts(header + "0\tA\n1\t\xE3\x80\x90"
                                       "B\xE3\x80\x91\n",
                              bytes, message))
      << message;
  EXPECT_EQ(ReadTexts(bytes).size(), 2u);
  // A block of ids kept free holds empty texts.
  ASSERT_TRUE(CompileHubTexts(header + "0\tA\n3\tB\n", bytes, message)) << message;
  const std::vector<std::string> gapped = ReadTexts(bytes);
  ASSERT_EQ(gapped.size(), 4u);
  EXPECT_EQ(gapped[1], "");
  EXPECT_EQ(gapped[3], "B");
  // The same id 0 that is fine for the hub lies below the edit's base, and the message has to name
  // the edit file as well as the line.
  EXPECT_FALSE(CompileProgramTexts(header + "0\tA\n", header + "0\tB\n", bytes, message))
      << "edit ids start at the base";
  EXPECT_NE(message.find("edit/texts.tsv: line "), std::string::npos) << message;
}

TEST_F(KruHubTest, TheSpriteSetsLoadWithTheFramesTheScenesUse) {
  std::vector<HubContent> contents;
  std::string message;
  ASSERT_TRUE(WriteFolderSpriteSets(koru2SourcePath("data/hub").string(), contents, message)) << message;
  ASSERT_TRUE(WriteFolderSpriteSets(koru2SourcePath("data/title").string(), contents, message)) << message;
  // Holds pointers into contents, so the vector must not grow once this map is filled.
  std::map<int, const HubContent*> byId;
  for (const HubContent& content : contents) byId[content.id] = &content;
  struct Set {
    int number;
    int frames;       // the highest frame the scenes show, plus one
    bool fullScreen;  // frame 0 is 480 x 272
  };
  const Set kSets[] = {{43, 9, false},   {45, 1, true},    {101, 26, false}, {103, 22, false}, {110, 1, true},
                       {112, 1, true},   {114, 1, true},   {116, 1, true},   {118, 1, true},   {699, 32, false},
                       {701, 32, false}, {704, 54, false}, {706, 16, false}, {708, 61, false}};
  // Every set is two files, so the 14 sets make 28; a set added to either folder needs a row in
  // kSets.
  ASSERT_EQ(contents.size(), 2 * std::size(kSets));
  ui::CSpriteManager manager;
  manager.Init(context);
  for (const Set& expected : kSets) {
    SCOPED_TRACE(expected.number);
    // Looked up with count first, because operator[] would insert a null pointer for a missing id.
    // The description has the id just below the texture's: set 43 is files 42 and 43.
    ASSERT_TRUE(byId.count(expected.number - 1) && byId.count(expected.number));
    const std::string& description = byId[expected.number - 1]->bytes;
    const std::string& texture = byId[expected.number]->bytes;
    const int32_t index =
        manager.LoadSpriteSetFromData(1, 0, reinterpret_cast<const uint8_t*>(description.data()), description.size(),
                                      reinterpret_cast<const uint8_t*>(texture.data()), texture.size());
    ASSERT_GE(index, 0);
    const ui::SpriteSetRecord& set = manager.GetSetRecord(index);
    EXPECT_EQ(set.frameCount, expected.frames);
    if (expected.fullScreen) {
      EXPECT_EQ(set.frames[0].w, 480);
      EXPECT_EQ(set.frames[0].h, 272);
    }
    // Freed with the same pair of numbers it was loaded under, so that the next set can take them.
    manager.FreeSpriteSet(1, 0);
  }
  manager.Shutdown();
}

TEST_F(KruHubTest, TheHubSingerFilesFollowTheModuleTablesAndLoadAsMotions) {
  std::vector<HubContent> contents;
  std::string message;
  const std::string data = koru2SourcePath("data").string();
  ASSERT_TRUE(WriteHubContents(data, contents, message)) << message;
  ASSERT_TRUE(WriteTitleContents(data, contents, message)) << message;
  std::map<int, const HubContent*> byId;
  std::set<std::string> names;
  for (const HubContent& content : contents) {
    // emplace leaves an existing entry alone and returns false, which shows ids that clash within
    // the hub's files or between the hub's and the title's.
    EXPECT_TRUE(byId.emplace(content.id, &content).second) << "id " << content.id << " written twice";
    EXPECT_TRUE(names.insert(content.name).second) << content.name;
  }
  for (int module : {0, 75}) {
    SCOPED_TRACE(module);
    const int c = stage::GetSongTableValue(module);
    const int v = stage::GetSongTableValueB(module);
    // The second id below gives each c a block of three, so v = 3 would land on the next block: c
    // = 0, v = 3 gives 673, the same as c = 1, v = 0.
    ASSERT_LT(v, 3) << "both modules have head motions";
    // With c = 2 and v = 1 these are files 265 and 677.
    for (const int id : {263 + c, 670 + 3 * c + v}) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(byId.count(id));
      const HubContent& file = *byId[id];
      Gap::Core::igInfo* motions =
          Gap::Sg::discgen::testing::loadInfo(file.name.c_str(), file.bytes, "igAnimationDatabase");
      EXPECT_NE(motions, nullptr);
    }
  }
  // The scenes, every set and the text table are there too.
  for (int id : {47, 58, 80, 83, 119, kHubTextFile}) EXPECT_TRUE(byId.count(id)) << id;
}

}  // namespace
}  // namespace koru2::discgen
