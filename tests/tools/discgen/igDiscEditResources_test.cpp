// The edit catalogues' content read back as the edit loads it, on a disc of
// every edit file contents.tsv names: stages and their props by the stage
// and prop managers, hand items and stage effects as models, motion rows
// appended to the generated singer. What a new edit can choose is what a
// new game's save data leaves open.
#include "tools/discgen/igDiscEditResources.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "game/app/BuiltInCatalogues.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "game/stage/CharaTables.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscStage.h"

namespace stage {
namespace {

namespace disc = Gap::Sg::discgen;

// The stage ids from which the save data's collection flag (id - 79) must
// be set, and the motion rows the disc holds.
constexpr int32_t kFirstLockedStage = 81;
constexpr int32_t kStageFlagBase = 79;
constexpr int32_t kMotionRowsOnDisc = 32;
// Module 0's face value: the face file a motion row appends with it.
constexpr int32_t kModuleZero = 0;

// The data archive's ids and names in contents.tsv.
std::map<int, std::string> DataContents() {
  std::string text, message;
  std::vector<koru2::discgen::ContentRow> rows;
  EXPECT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/contents.tsv").string(), text, message)) << message;
  EXPECT_TRUE(koru2::discgen::parseContentsTable(text, rows, message)) << message;
  std::map<int, std::string> data;
  for (const koru2::discgen::ContentRow& row : rows)
    if (row.archive == "data") data[row.id] = row.name;
  return data;
}

// A new game's save record.
std::unique_ptr<CKruSaveData> NewGameSave() {
  auto save = std::make_unique<CKruSaveData>();
  save->SetDefaults();
  return save;
}

bool StageOpen(const CKruSaveData& save, int32_t id) {
  return id < kFirstLockedStage || save.IsCollectionOwned(id - kStageFlagBase);
}

class EditResourcesTest : public testing::DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    GetSceneCamera().Init();
    std::vector<disc::DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(disc::writeStageFiles(files, message)) << message;
    ASSERT_TRUE(disc::writeSingerFiles(files, message)) << message;
    ASSERT_TRUE(disc::writeHandItemFiles(files, message)) << message;
    discgen::KruArchiveWriter writer;
    std::set<int> written;
    for (const disc::DiscSceneFile& file : files) {
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes)) << file.name;
      written.insert(file.id);
    }
    // As the generator: the edit's files that the songs' do not hold.
    for (const auto& [id, name] : contents) {
      if (name != disc::editResourceFileName(id) || written.count(id) != 0) continue;
      std::string bytes;
      ASSERT_TRUE(disc::writeEditResourceBytes(id, bytes, message)) << message;
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(id), name, bytes)) << name;
    }
    BindArchive(writer.bytes());
  }
  void TearDown() override {
    stages.ReleaseAll();
    props.Shutdown();
    DiscLoadFixture::TearDown();
  }

  // A model of the file, loaded as the game loads one; false when the load
  // never finished or gave no scene.
  bool LoadModel(CModelObject& model, int32_t file, int32_t playMode) {
    CModelObject::NodeRef node;
    for (int32_t call = 0; call < 64 && node == nullptr; ++call) {
      CModelObject::Load(node, &model, file, playMode, false, false);
      if (node == nullptr) loader->Pump();
    }
    return node != nullptr && model.GetSceneInfo() != nullptr;
  }
  // Polls until `poll` answers true; false when it never did.
  template <typename Poll>
  bool DriveDone(Poll poll) {
    for (int32_t call = 0; call < 96; ++call) {
      if (poll()) return true;
      loader->Pump();
    }
    return false;
  }

  const std::map<int, std::string> contents = DataContents();
  CStageManager stages;
  CPropManager props;
};

// Every stage a new edit may choose on a new game loads into its slot with
// the transform its props hang under, and its prop list's files load; the
// stages past the collection's flags stay locked.
TEST_F(EditResourcesTest, EveryStageANewGameOpensLoadsWithItsProps) {
  const std::unique_ptr<CKruSaveData> save = NewGameSave();
  stages.Init();
  props.Init(&GetRenderLayers());
  int32_t loaded = 0;
  int32_t withProps = 0;
  for (int32_t id = 0; id < kBuiltInStageCount; ++id) {
    if (!StageOpen(*save, id)) continue;
    const StageCatalogueRow& row = kBuiltInStageRows[id];
    SCOPED_TRACE("stage " + std::to_string(id));
    ASSERT_EQ(Drive([&] { return stages.Load(row.fileId, 0); }), 0);
    ASSERT_TRUE(stages.IsUsed(0));
    EXPECT_NE(stages.FindTransform(disc::kStagePropNode, 0), nullptr);
    for (const StagePropRecord* record = row.props; record != nullptr && record->fileId != -1; ++record) {
      if (record->cloneSource >= 0) continue;
      const int32_t handle = Drive([&] { return props.Load(record->fileId, -1, kPlayLoop, true, false); });
      ASSERT_GE(handle, 0) << "prop " << record->fileId;
      EXPECT_NE(props.GetNode(handle), nullptr) << "prop " << record->fileId;
      props.ReleaseProp(handle);
      if (record == row.props) ++withProps;
    }
    stages.ReleaseSlot(0);
    ++loaded;
  }
  EXPECT_GE(loaded, kFirstLockedStage);
  EXPECT_GE(withProps, 2) << "stages with prop lists among them";
  EXPECT_FALSE(StageOpen(*save, kBuiltInStageCount - 1)) << "a locked stage for the page's placeholder";
}

// Every hand item's models and every stage effect load as models; an effect
// is one copy of its look, fading over its look's length.
TEST_F(EditResourcesTest, EveryHandItemAndEffectLoadsAsAModel) {
  for (const HandItemCatalogueRow& row : kBuiltInHandItemRows) {
    for (int32_t file : {row.leftFileId, row.rightFileId}) {
      if (file == -1) continue;
      CModelObject model;
      EXPECT_TRUE(LoadModel(model, file, kPlayNone)) << "hand item file " << file;
      model.Release();
    }
  }
  for (int32_t e = 0; e < kBuiltInEffectCount; ++e) {
    const EffectCatalogueRow& row = kBuiltInEffectRows[e];
    SCOPED_TRACE("effect " + std::to_string(e));
    CModelObject model;
    ASSERT_TRUE(LoadModel(model, row.fileId, row.values[1]));
    auto* root = static_cast<Gap::Sg::igGroup*>(model.GetSceneInfo()->_sceneGraph);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildCount(), 1);
    EXPECT_EQ(model.GetEndTime(), disc::kEffectLengths[e % disc::kEffectKinds]);
    model.Release();
  }
}

// A motion row appends one motion to the singer's body and one to its head
// (an appended file's first motion is skipped), with module 0's face value.
TEST_F(EditResourcesTest, TheFirstMotionRowsAppendOneMotionToBodyAndHead) {
  auto count = [](const CKruCharacter& character) { return character.GetMotionSet(0)->_animationList->getCount(); };
  CKruPvChara singer;
  singer.SetFiles(disc::kSingerBodyFile, disc::kSingerMotionFile, disc::kSingerHeadFile,
                  disc::kSingerFaceMotionFiles[0]);
  ASSERT_TRUE(DriveDone([&] { return singer.Load(false) != nullptr; }));
  const int32_t face = GetSongTableValueB(kModuleZero);
  ASSERT_NE(face, kNoModuleFace);
  const int body = count(singer);
  const int head = count(singer.GetHead());
  for (int32_t r = 2; r < kMotionRowsOnDisc; ++r) {
    const int32_t file = kBuiltInMotionRows[r].fileId;
    singer.SetAppendMotionFiles(file, file + face + 1);
    ASSERT_TRUE(DriveDone([&] { return singer.AppendMotions(); })) << "row " << r;
    EXPECT_EQ(count(singer), body + r - 1) << "row " << r;
    EXPECT_EQ(count(singer.GetHead()), head + r - 1) << "row " << r;
  }
  singer.TrimAnimationList();
  EXPECT_EQ(count(singer), body);
}

// The table names the files of what a new edit can choose: the body, head
// and face file of every module a new game owns (some stay locked), every
// hand item and effect, the first motion rows with their three face files.
TEST(EditResourcesTable, NamesTheFilesANewEditCanChoose) {
  const std::map<int, std::string> contents = DataContents();
  const auto named = [&](int id) { return contents.count(id) != 0; };
  const std::unique_ptr<CKruSaveData> save = NewGameSave();
  int32_t locked = 0;
  for (int32_t module = 0; module < kBuiltInModules; ++module) {
    if (!save->IsModuleOwned(module)) {
      ++locked;
      continue;
    }
    EXPECT_TRUE(named(kModuleBodyFileBase + module)) << "module " << module;
    EXPECT_TRUE(named(kModuleHeadFileBase + module)) << "module " << module;
    const int32_t face = GetSongTableValueB(module);
    if (face != kNoModuleFace) { EXPECT_TRUE(named(disc::kSingerMotionFile + face + 1)) << "module " << module; }
  }
  EXPECT_GT(locked, 0) << "locked modules for the page's placeholder";
  for (const HandItemCatalogueRow& row : kBuiltInHandItemRows) {
    EXPECT_TRUE(row.leftFileId == -1 || named(row.leftFileId)) << row.leftFileId;
    EXPECT_TRUE(row.rightFileId == -1 || named(row.rightFileId)) << row.rightFileId;
  }
  for (const EffectCatalogueRow& row : kBuiltInEffectRows) EXPECT_TRUE(named(row.fileId)) << row.fileId;
  for (int32_t r = 0; r < kMotionRowsOnDisc; ++r) {
    const int32_t file = kBuiltInMotionRows[r].fileId;
    for (int32_t id = file; id <= file + 3; ++id) EXPECT_TRUE(named(id)) << "motion row " << r << ": " << id;
  }
  // Nothing else claims a motion row's ids.
  for (int32_t r = 0; r < kBuiltInMotionCount; ++r) {
    const int32_t file = kBuiltInMotionRows[r].fileId;
    for (int32_t id = file; id <= file + 3; ++id) {
      if (!named(id)) continue;
      const std::string& name = contents.at(id);
      EXPECT_TRUE(name.rfind("motion", 0) == 0 || name.rfind("face", 0) == 0) << id << " " << name;
    }
  }
}

}  // namespace
}  // namespace stage
