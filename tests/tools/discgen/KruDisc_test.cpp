// The generated disc, read back the way the game reads it: the archives
// bound through the kit and every content of contents.tsv loaded by its id.
#include "tools/discgen/KruDisc.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/devices.h"
#include "platform/kit/cri_fs.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruGallery.h"
#include "tools/discgen/KruHub.h"
#include "tools/discgen/KruSaveImages.h"
#include "tools/discgen/KruSingerModules.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/KruStaffRoll.h"
#include "tools/discgen/KruTitle.h"
#include "tools/discgen/igDiscAttachment.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscMoveMarker.h"
#include "tools/discgen/igDiscNotes.h"
#include "tools/discgen/igDiscSingerFiles.h"

namespace {

using koru2::discgen::ContentRow;

// The whole file as raw bytes. A file that cannot be opened gives an empty string, so callers
// notice it by their own checks on the content.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the file's content. The stream is a temporary that closes at the end of the statement,
// so the bytes are on disk before the next call reads them.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The kit started with one binder per archive and one loader.
class KitArchives {
 public:
  KitArchives() {
    const CriFsConfig config{0, 4, 1, 0, 1, 0, 4, 64, 256};
    int32_t size = 0;
    criFs_CalculateWorkSizeForLibrary(&config, &size);
    // Sized by the kit itself for this configuration, and kept as a member because the kit works
    // in it until it is finished.
    _work.resize(size);
    EXPECT_EQ(criFs_Initialize(&config, _work.data(), size), CRIERR_OK);
    EXPECT_EQ(criFsLoader_Create(&_loader), CRIERR_OK);
  }
  // The body runs before the members are destroyed, so the kit has stopped by the time _work and
  // _bindWork are freed.
  ~KitArchives() { platform::kit::finishFileSystemKit(); }

  // Binds the archive at `path` as the game does; the binder, or null when
  // the bind did not complete.
  CriFsBinderHn bind(const std::string& path) {
    // Binding needs two sizes. The first is for an area that the analysis works in, which can go
    // when this function returns; the second, `needed`, comes from the analysis and is for the
    // memory the bind itself keeps.
    int32_t areaSize = 0;
    if (criFsBinder_GetWorkSizeForBindCpk(nullptr, path.c_str(), &areaSize) != CRIERR_OK) return nullptr;
    std::vector<uint8_t> area(areaSize);
    int32_t needed = 0;
    if (criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, path.c_str(), area.data(), areaSize, &needed) != CRIERR_OK)
      return nullptr;
    CriFsBinderHn binder = nullptr;
    if (criFsBinder_Create(&binder) != CRIERR_OK) return nullptr;
    // Growing the outer vector moves the inner ones but leaves their heap buffers in place, so the
    // pointers that earlier binds were given stay good. The reference itself is used only until
    // the next bind adds an element.
    std::vector<uint8_t>& work = _bindWork.emplace_back(needed);
    CriFsBindId id = 0;
    if (criFsBinder_BindCpk(binder, nullptr, path.c_str(), work.data(), needed, &id) != CRIERR_OK) return nullptr;
    CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
    // The bind advances by one kit step per turn. After four steps without an end the loop gives
    // up, so a bind that hangs is reported as null instead of blocking the test run.
    for (int step = 0; step < 4 && status != CRIFSBINDER_STATUS_COMPLETE && status != CRIFSBINDER_STATUS_ERROR;
         ++step) {
      criFs_ExecuteMain();
      criFsBinder_GetStatus(id, &status);
    }
    return status == CRIFSBINDER_STATUS_COMPLETE ? binder : nullptr;
  }

  // The whole content `id`; false when the kit does not find or load it.
  bool load(CriFsBinderHn binder, int32_t id, std::string& name, std::string& bytes) {
    // Looks up the path and the size first, since the buffer must have its full size before the
    // load starts. `name` and `bytes` may already be changed when a later step fails.
    CriFsBinderFileInfo info{};
    int64_t size = 0;
    if (criFsBinder_GetFileInfoById(binder, id, &info) != CRIERR_OK ||
        criFsBinder_GetFileSizeById(binder, id, &size) != CRIERR_OK)
      return false;
    name = info.path;
    bytes.assign(static_cast<size_t>(size), '\0');
    if (criFsLoader_LoadById(_loader, binder, id, 0, size, bytes.data(), size) != CRIERR_OK) return false;
    // Starts as loading so that the loop runs at least once. It waits for the end of the load,
    // which lets the next call use the same loader again, and leaves on an error as well as on
    // success; the return tells the two apart.
    CriFsLoaderStatus status = CRIFSLOADER_STATUS_LOADING;
    while (status == CRIFSLOADER_STATUS_LOADING) {
      criFs_ExecuteMain();
      criFsLoader_GetStatus(_loader, &status);
    }
    return status == CRIFSLOADER_STATUS_COMPLETE;
  }

 private:
  // The kit's working memory, in use from the constructor until finishFileSystemKit().
  std::vector<uint8_t> _work;
  // One buffer per attempted bind, held for as long as the kit may read the archive through it.
  std::vector<std::vector<uint8_t>> _bindWork;
  // The one loader that serves each load in turn, whichever archive it comes from.
  CriFsLoaderHn _loader = nullptr;
};

// The sprite textures need the graphics library; each test writes into a
// scratch folder of its own.
class KruDiscTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/koru2-disc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _scratch = pattern;
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so the graphics fixture
    // below is torn down even when the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(_scratch, ignored);
    PSPContextFixture::TearDown();
  }
  // The folder made in SetUp and removed with its content in TearDown.
  std::filesystem::path _scratch;
};

// Generates a disc from the checked-in data, then parses the same table again as the list of what
// to expect. Each row's archive, id and name must lead back to a content through the kit.
TEST_F(KruDiscTest, EveryContentOfTheTableLoadsByIdUnderItsName) {
  const std::string disc = (_scratch / "disc").string();
  std::string message;
  ASSERT_TRUE(koru2::discgen::writeDisc(disc, koru2SourcePath("data").string(), message)) << message;
  io_test::DeviceSandbox devices;
  // Points disc0: at the generated folder, so that "disc0:/" plus an archive's name opens the file
  // just written. It follows the sandbox, which sets up a disc0: of its own.
  platform::io::setDeviceRoot("disc0:", disc.c_str());

  std::vector<ContentRow> rows;
  ASSERT_TRUE(koru2::discgen::parseContentsTable(readFile(koru2SourcePath("data/contents.tsv")), rows, message))
      << message;
  KitArchives kit;
  const std::string device = "disc0:/";
  // The keys are the words of the table's archive column, so a row finds its binder by
  // row.archive.
  std::map<std::string, CriFsBinderHn> binders = {
      {"data", kit.bind(device + koru2::discgen::kDiscDataArchive)},
      {"script", kit.bind(device + koru2::discgen::kDiscScriptArchive)},
      {"sound", kit.bind(device + koru2::discgen::kDiscSoundArchive)},
  };
  // A null binder means that the bind failed. The checks stop the test here, before a row tries to
  // load through one.
  ASSERT_NE(binders["data"], nullptr);
  ASSERT_NE(binders["script"], nullptr);
  ASSERT_NE(binders["sound"], nullptr);

  for (const ContentRow& row : rows) {
    SCOPED_TRACE(row.archive + " " + std::to_string(row.id) + " " + row.name);
    std::string name, bytes;
    ASSERT_TRUE(kit.load(binders[row.archive], row.id, name, bytes));
    EXPECT_EQ(name, row.name);
    // Each kind of file starts as its reader expects.
    const std::string extension = row.name.substr(row.name.rfind('.'));
    // The first bytes by extension. An empty start matches any content, so for .txt, .bin and .igb
    // the check says only that the extension is a known one.
    const std::map<std::string, std::string> starts = {
        {".ogg", "OggS"}, {".png", "\x89PNG"}, {".txt", ""}, {".bin", ""}, {".igb", ""}};
    // An extension missing from the map ends the test here; at() below would throw for it. A new
    // kind of file in the table needs an entry above.
    ASSERT_EQ(starts.count(extension), 1u);
    EXPECT_EQ(bytes.compare(0, starts.at(extension).size(), starts.at(extension)), 0);
    // For the extensions with an empty start this is the one check on the content itself.
    EXPECT_FALSE(bytes.empty());
  }
  // The opening movie is a file of its own beside the archives, so it is read from the folder and
  // not through the kit.
  EXPECT_EQ(readFile(std::filesystem::path(disc) / koru2::discgen::kDiscOpeningMovie).substr(0, 4), "OggS");
  // Module 38 (song 42's partner of module 0) has a body and a head of its
  // own, so that a change of module shows.
  for (const auto& [module38, module0] : {std::pair{195, 157}, std::pair{602, 564}}) {
    // Bodies are numbered from 157 and heads from 564 by module, so module 38 has body 157 + 38 =
    // 195 and head 564 + 38 = 602.
    std::string name, bytes, sourceName, sourceBytes;
    ASSERT_TRUE(kit.load(binders["data"], module38, name, bytes));
    ASSERT_TRUE(kit.load(binders["data"], module0, sourceName, sourceBytes));
    EXPECT_NE(bytes, sourceBytes) << name;
  }
}

// Data folders that break one rule each, made from the checked-in one.
TEST_F(KruDiscTest, RefusesTablesThatDisagreeOrContentsWithoutASource) {
  const std::filesystem::path& base = _scratch;
  // The copies below create their own last folder but not its parents, so data has to exist first.
  // Without a recursive option they take the files directly in each folder and leave out
  // subfolders.
  std::filesystem::create_directories(base / "data");
  std::filesystem::copy(koru2SourcePath("data/sprites"), base / "data/sprites");
  std::filesystem::copy(koru2SourcePath("data/staffroll"), base / "data/staffroll");
  std::filesystem::create_directories(base / "data/scripts");
  // The fault is on the script's second line, which is the line the "bad line" case looks for in
  // the message. The good script serves the valid disc at the end.
  writeFile(base / "data/scripts/bad.pvs", "time 0\nsing 1\n");
  writeFile(base / "data/scripts/good.pvs", "time 0\nmusic_start\nend\n");
  // Collects table rows for far more than sprites: everything a disc has to hold before sounds and
  // further scripts are added. The cases share it, so that a case built on it fails for its one
  // added fault and not for a missing content.
  std::string sprites;
  for (const ContentRow& row : std::vector<ContentRow>{
           {"data", 0, "set0001.txt"},     {"data", 1, "set0001.png"},       {"data", 20, "set0021.txt"},
           {"data", 21, "set0021.png"},    {"data", 22, "set0023.txt"},      {"data", 23, "set0023.png"},
           {"data", 30, "set0031.txt"},    {"data", 31, "set0031.png"},      {"data", 32, "set0033.txt"},
           {"data", 33, "set0033.png"},    {"data", 34, "set0035.txt"},      {"data", 35, "set0035.png"},
           {"data", 9, "gametext_g.bin"},  {"data", 10, "gametext_u.bin"},   {"data", 714, "stage0714.igb"},
           {"data", 1331, "prop1331.igb"}, {"data", 1332, "prop1332.igb"},   {"data", 936, "set0937.txt"},
           {"data", 937, "set0937.png"},   {"data", 2308, "camera2308.igb"}, {"data", 1354, "stage1354.igb"},
           {"data", 2305, "stage2305.igb"}})
    sprites += row.archive + "\t" + std::to_string(row.id) + "\t" + row.name + "\tk\tw\n";
  // Every other sprite set: description n - 1, texture n.
  for (const koru2::discgen::SpriteSetSource& set : koru2::discgen::kSpriteSets) {
    // These sets have their rows in the list above. Adding set 31 again, for example, would repeat
    // ids 30 and 31, and a repeated id is refused.
    if (std::set<int>{1, 21, 23, 31, 33, 35, 937}.count(set.number) != 0) continue;
    sprites += "data\t" + std::to_string(set.number - 1) + "\tset" + std::to_string(set.number) + ".txt\tk\tw\n";
    sprites += "data\t" + std::to_string(set.number) + "\tset" + std::to_string(set.number) + ".png\tk\tw\n";
  }
  // The glyph list and the eight glyph textures.
  for (int id = 11; id <= 19; ++id)
    sprites += "data\t" + std::to_string(id) + "\tglyph" + std::to_string(id) + "\tk\tw\n";
  // The effect files, which have their source in code.
  for (int kind = 0; kind < Gap::Sg::discgen::kEffectKinds; ++kind)
    for (const ContentRow& row : std::vector<ContentRow>{
             {"data", Gap::Sg::discgen::kEffectFileIds[kind] - 1, Gap::Sg::discgen::effectCompanionName(kind)},
             {"data", Gap::Sg::discgen::kEffectFileIds[kind], Gap::Sg::discgen::effectFileName(kind)}})
      sprites += row.archive + "\t" + std::to_string(row.id) + "\t" + row.name + "\tk\tw\n";
  // The note models and trail images, also made in code.
  sprites += "data\t" + std::to_string(Gap::Sg::discgen::kNoteModelFile) + "\t" + Gap::Sg::discgen::noteModelName() +
             "\tk\tw\n";
  for (int set = 0; set < Gap::Sg::discgen::kTrailImageCount; ++set)
    sprites += "data\t" + std::to_string(Gap::Sg::discgen::kTrailImageFirstFile + set) + "\t" +
               Gap::Sg::discgen::trailImageName(set) + "\tk\tw\n";
  for (const Gap::Sg::discgen::SingerFileName& file : Gap::Sg::discgen::kSingerFiles)
    sprites += "data\t" + std::to_string(file.id) + "\t" + file.name + "\tk\tw\n";
  // The other modules' bodies and heads, in the colours of data/singers.
  std::filesystem::copy(koru2SourcePath("data/singers"), base / "data/singers");
  // Starts at module 1, which gives chara0158.igb and head0565.igb. The longest of these names
  // takes 13 characters and the closing zero, within the 16 of each buffer.
  for (int module = 1; module < koru2::discgen::kModuleCount; ++module) {
    char names[2][16];
    std::snprintf(names[0], sizeof names[0], "chara%04d.igb", 157 + module);
    std::snprintf(names[1], sizeof names[1], "head%04d.igb", 564 + module);
    sprites += "data\t" + std::to_string(157 + module) + "\t" + names[0] + "\tk\tw\n";
    sprites += "data\t" + std::to_string(564 + module) + "\t" + names[1] + "\tk\tw\n";
  }
  // The save images, made in code too.
  for (const koru2::discgen::SaveImage& image : koru2::discgen::kSaveImages)
    sprites += "data\t" + std::to_string(image.id) + "\t" + image.name + "\tk\tw\n";
  // The hand items, made in code too.
  for (const Gap::Sg::discgen::HandItemModel& item : Gap::Sg::discgen::kHandItemModels)
    sprites += "data\t" + std::to_string(item.id) + "\t" + item.name + "\tk\tw\n";
  // The edit's attachment model, made in code too.
  sprites += "data\t" + std::to_string(Gap::Sg::discgen::kAttachmentModelFile) + "\t" +
             Gap::Sg::discgen::kAttachmentModelName + "\tk\tw\n";
  sprites += "data\t" + std::to_string(Gap::Sg::discgen::kMoveMarkerFile) + "\t" + Gap::Sg::discgen::kMoveMarkerName +
             "\tk\tw\n";
  // The staff roll's script, models and sprite sets.
  sprites += "script\t" + std::to_string(koru2::discgen::kStaffRollScriptId) + "\t" +
             koru2::discgen::kStaffRollScriptName + "\tk\tw\n";
  for (const ContentRow& row : std::vector<ContentRow>{
           {"data", 2306, "actor2306.igb"}, {"data", 2307, "motion2307.igb"}, {"data", 2313, "effect2313.igb"}})
    sprites += row.archive + "\t" + std::to_string(row.id) + "\t" + row.name + "\tk\tw\n";
  for (int id = 2309; id <= 2312; ++id)
    sprites += "data\t" + std::to_string(id) + "\tstage" + std::to_string(id) + ".igb\tk\tw\n";
  // Steps by two because each set uses two ids: set 2315 takes 2314 for its description and 2315
  // for its texture, and the last one, 2329, takes 2328 and 2329.
  for (int set = 2315; set <= 2329; set += 2) {
    sprites += "data\t" + std::to_string(set - 1) + "\tset" + std::to_string(set) + ".txt\tk\tw\n";
    sprites += "data\t" + std::to_string(set) + "\tset" + std::to_string(set) + ".png\tk\tw\n";
  }
  // The hub's, the title's, the new game's and the gallery's files, from
  // data/hub, data/title and data/gallery, with edit mode's and the room's
  // texts from data/edit and data/room.
  std::filesystem::copy(koru2SourcePath("data/hub"), base / "data/hub");
  std::filesystem::copy(koru2SourcePath("data/edit"), base / "data/edit");
  std::filesystem::copy(koru2SourcePath("data/room"), base / "data/room");
  std::filesystem::copy(koru2SourcePath("data/title"), base / "data/title");
  std::filesystem::copy(koru2SourcePath("data/gallery"), base / "data/gallery");
  {
    // The three writers fill the same list with their contents. The rows take ids and names from
    // it, so they follow the generators without being typed again here.
    std::vector<koru2::discgen::HubContent> contents;
    std::string message;
    // The calls stop at the first failure, so the message printed is the one of the writer that
    // failed.
    ASSERT_TRUE(koru2::discgen::WriteHubContents((base / "data").string(), contents, message) &&
                koru2::discgen::WriteTitleContents((base / "data").string(), contents, message) &&
                koru2::discgen::WriteGalleryContents((base / "data").string(), contents, message))
        << message;
    for (const koru2::discgen::HubContent& content : contents)
      sprites += "data\t" + std::to_string(content.id) + "\t" + content.name + "\tk\tw\n";
  }
  const std::string header = "archive\tid\tname\tkind\twhat\n";
  // The sound table has its own column order, with the id before the archive.
  const std::string soundHeader = "id\tarchive\tname\trecipe\n";
  // One pair of tables with a rule broken, and a part of the message that must come back.
  struct Case {
    const char* what;
    std::string contents, sounds;
    // Compared as a substring, so the rest of the message may change without breaking the test.
    const char* inMessage;
  };
  // The first three cases set the two tables against each other: different names for one sound, a
  // sound with no content row, and a content row with no sound. The script cases depend on
  // good.bin being made from scripts/good.pvs, so none.bin fails for want of none.pvs. The unknown
  // archive and the 17-bit id stand in tables without the shared rows, as the row alone is enough
  // for the refusal.
  const Case cases[] = {
      {"a sound named otherwise", header + sprites + "data\t2\tse0002.ogg\tk\tw\n",
       soundHeader + "2\tdata\tother.ogg\ttone 440 0.01\n", "contents.tsv names it se0002.ogg"},
      {"a sound the table lacks", header + sprites, soundHeader + "0\tsound\tbgm0000.ogg\ttone 440 0.01\n",
       "not in contents.tsv"},
      {"a content without a source", header + sprites + "data\t2\tse0002.ogg\tk\tw\n", soundHeader, "has no source"},
      {"an unknown archive", header + "movie\t0\ta.txt\tk\tw\n", soundHeader, "unknown archive"},
      {"a script without its text", header + sprites + "script\t0\tnone.bin\tk\tw\n", soundHeader, "cannot read"},
      {"a script not named .bin", header + sprites + "script\t0\tsong.pvs\tk\tw\n", soundHeader,
       "is not named <script>.bin"},
      {"a script with a bad line", header + sprites + "script\t0\tbad.bin\tk\tw\n", soundHeader,
       "scripts/bad.pvs:2: unknown opcode \"sing\""},
      {"an id twice", header + sprites + "data\t0\tagain.txt\tk\tw\n", soundHeader, "already in archive data"},
      {"an id of 17 bits", header + "data\t65536\ta.txt\tk\tw\n", soundHeader, "from 0 to 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables are written anew for each case, so nothing of the case before is left in them;
    // the other files of the folder are shared and stay as they are.
    writeFile(base / "data/contents.tsv", c.contents);
    writeFile(base / "data/sounds.tsv", c.sounds);
    std::string message;
    EXPECT_FALSE(koru2::discgen::writeDisc((base / "disc").string(), (base / "data").string(), message));
    // The refusal alone would not show which rule was applied, so the message has to name the
    // intended one.
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
  // The same folder with every rule kept makes a disc.
  writeFile(base / "data/contents.tsv", header + sprites + "script\t4\tgood.bin\tk\tw\nsound\t0\tbgm0000.ogg\tk\tw\n");
  // Here the sound has the same archive, id and name in both tables, and good.bin has its script
  // text, so the shared rows are shown to be complete. If this fails, look there before trusting
  // the refusals above.
  writeFile(base / "data/sounds.tsv", soundHeader + "0\tsound\tbgm0000.ogg\ttone 440 0.01\n");
  std::string message;
  EXPECT_TRUE(koru2::discgen::writeDisc((base / "disc").string(), (base / "data").string(), message)) << message;
  EXPECT_TRUE(std::filesystem::exists(base / "disc" / koru2::discgen::kDiscScriptArchive));
}

}  // namespace
