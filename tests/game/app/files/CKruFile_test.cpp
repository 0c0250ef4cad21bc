/*
 * Drives the archive loader over small archives in a sandbox: binding, one request at a time, and
 * the ways a request can end. A request is accepted, polled with Update until it leaves kLoading,
 * and then judged by IsLoadOk, because acceptance alone does not mean that data will come. The
 * finished buffer stays with the loader until FreeBuffer or the next request. Archives 0 to 2 are
 * bound by Init, and archive 3 is the extra one that is bound and unbound on demand. Further tests
 * cover the file system's start, the sound archive and the ids of extra files.
 */
#include "game/app/files/CKruFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/files/InitFileSystem.h"
#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_fs.h"
#include "tests/game/app/ScopedDlcSelection.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

using File::CKruFile;
using File::CTovPspFile;

using files_test::discArchivePath;

// Leaves the loader unbuilt in SetUp, since several tests need other archives on the disc before
// Init binds them.
class KruFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  // The three disc archives, each the tiny archive (or `script` for archive 1).
  void startLoader(const std::string& script = kit_test::kTinyArchive) {
    files_test::putDiscArchives(_devices, kit_test::kTinyArchive, script, kit_test::kTinyArchive);
    _loader = std::make_unique<CKruFile>();
    ASSERT_EQ(_loader->Init(), 1);
    // A second Init does nothing and says so with 0.
    EXPECT_EQ(_loader->Init(), 0);
  }
  // Polls the running request until it ends (a read here takes one poll).
  void finish() {
    // The bound of four polls keeps a stuck read from hanging the run; the checks after it then
    // fail on the state.
    for (int i = 0; i < 4 && _loader->GetState() == CTovPspFile::kLoading; ++i) _loader->Update();
  }
  // Needs a good finished read: without a buffer GetSize() is -1 and GetData() null, which cannot
  // make a string.
  std::string data() const { return std::string(static_cast<const char*>(_loader->GetData()), _loader->GetSize()); }

  io_test::DeviceSandbox _devices;
  std::unique_ptr<CKruFile> _loader;
};

TEST_F(KruFile, BindsTheDiscArchivesAndReadsOneContentAtATimeById) {
  startLoader();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(_loader->GetArchive(i)->bound, 1) << i;
  EXPECT_EQ(_loader->GetArchive(3)->bound, 0);
  EXPECT_TRUE(_loader->IsIdle());

  ASSERT_EQ(_loader->RequestData(3), 0);
  EXPECT_EQ(_loader->GetState(), CTovPspFile::kLoading);
  EXPECT_FALSE(_loader->IsIdle());
  // A request while a read runs changes nothing.
  void* const running = _loader->GetData();
  // -2 means busy, unlike the -1 given for a negative id or a loader before Init.
  EXPECT_EQ(_loader->RequestScript(7), -2);
  EXPECT_EQ(_loader->GetRequestId(), 3);
  EXPECT_EQ(_loader->GetData(), running);
  finish();
  ASSERT_TRUE(_loader->IsDone());
  EXPECT_TRUE(_loader->IsLoadOk());
  EXPECT_EQ(data(), "hello");
  EXPECT_STREQ(_loader->GetFileInfo().path, "one");
  // The buffer starts on a 32-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(_loader->GetData()) % 32, 0u);

  // The next request frees the finished buffer first; ids pass as 16 bits.
  ASSERT_EQ(_loader->RequestScript(0x10007), 0);
  finish();
  // 0x10007 cut to 16 bits is 7, so content 7 is what was read.
  EXPECT_EQ(data(), "xy");
  _loader->FreeBuffer();
  EXPECT_EQ(_loader->GetState(), CTovPspFile::kIdle);
  EXPECT_EQ(_loader->GetData(), nullptr);
  EXPECT_EQ(_loader->GetSize(), -1);
  EXPECT_EQ(_loader->RequestData(-1), -1);
  EXPECT_EQ(CTovPspFile().Request(0, 3), -1) << "before Init";
}

TEST_F(KruFile, ARequestThatCannotReadEndsDoneWithoutData) {
  startLoader();
  struct Case {
    const char* what;
    int32_t archive, id;
  };
  for (const Case& c : {Case{"missing id", 0, 4}, Case{"unbound archive", 3, 3}, Case{"no such archive", 4, 3},
                        Case{"negative archive", -1, 3}}) {
    SCOPED_TRACE(c.what);
    // 0 means that the request was taken, even when it ends at once. A caller that looks only at
    // this result would miss the failure.
    ASSERT_EQ(_loader->Request(c.archive, c.id), 0);
    EXPECT_TRUE(_loader->IsDone());
    EXPECT_FALSE(_loader->IsLoadOk());
    EXPECT_EQ(_loader->GetData(), nullptr);
  }
  // A read error: the archive was cut after its bind.
  _devices.put(discArchivePath(0), kit_test::kTinyArchive.substr(0, 66));
  // The directory was read when the archive was bound, so the request is still accepted and the
  // short file shows only in the poll.
  ASSERT_EQ(_loader->RequestData(7), 0);
  EXPECT_EQ(_loader->Update(), -1);
  EXPECT_TRUE(_loader->IsDone());
  EXPECT_FALSE(_loader->IsLoadOk());
  // The error is reported by one Update only; later polls return 0, and IsLoadOk keeps the
  // outcome.
  EXPECT_EQ(_loader->Update(), 0);
}

TEST_F(KruFile, AContentLargerThanTheGamePoolEndsDoneWithoutData) {
  // Content 3 of 64 MiB, the file made that long without writing it.
  startLoader();
  // The host path is needed because the file is resized through std::filesystem, outside the
  // sandbox's own calls.
  const std::string path = _devices.host(discArchivePath(0));
  // Bytes 28 to 31 hold the size of content 3, lowest byte first: 00 00 00 04 is 0x04000000, or 64
  // MiB.
  _devices.put(discArchivePath(0), kit_test::patched(kit_test::kTinyArchive, 28, std::string("\0\0\0\x04", 4)));
  // 64 bytes stand before content 3, so the file really reaches to the end of the size it claims.
  std::filesystem::resize_file(path, 64 + (64u << 20));
  // The patched directory takes effect only with a new bind.
  ASSERT_EQ(_loader->BindArchives(), 1);
  ASSERT_EQ(_loader->RequestData(3), 0);
  // Done without a single Update: the request ended when no buffer could be had, before a read
  // began.
  EXPECT_TRUE(_loader->IsDone());
  EXPECT_FALSE(_loader->IsLoadOk());
  EXPECT_EQ(_loader->GetData(), nullptr);
}

TEST_F(KruFile, RebindingALargerArchiveGivesItALargerWorkArea) {
  startLoader();
  const int32_t before = _loader->GetArchive(0)->workSize;
  discgen::KruArchiveWriter writer;
  // 600 entries need more room than the tiny archive's directory, so keeping the old work area
  // would not do.
  for (int id = 0; id < 600; ++id) ASSERT_TRUE(writer.add(id, "file" + std::to_string(id), std::to_string(id)));
  _devices.put(discArchivePath(0), writer.bytes());
  ASSERT_EQ(_loader->BindArchives(), 1);
  EXPECT_GT(_loader->GetArchive(0)->workSize, before);
  // The last id is read to show that the directory is complete up to its end.
  ASSERT_EQ(_loader->RequestData(599), 0);
  finish();
  ASSERT_TRUE(_loader->IsLoadOk());
  EXPECT_EQ(data(), "599");
}

TEST_F(KruFile, ABadArchiveStaysUnboundAndLeavesTheOthersReadable) {
  // The script archive, bound first, is bad.
  startLoader(kit_test::patched(kit_test::kTinyArchive, 32, "\3"));
  EXPECT_EQ(_loader->GetArchive(1)->bound, 0);
  EXPECT_EQ(_loader->GetArchive(0)->bound, 1);
  EXPECT_EQ(_loader->GetArchive(2)->bound, 1);
  // The result covers the three disc archives together; which of them failed shows in the bound
  // field of each.
  EXPECT_EQ(_loader->BindArchives(), 0) << "not all three bound";
  ASSERT_EQ(_loader->RequestScript(3), 0);
  EXPECT_TRUE(_loader->IsDone());
  EXPECT_FALSE(_loader->IsLoadOk());
  ASSERT_EQ(_loader->RequestData(3), 0);
  finish();
  ASSERT_TRUE(_loader->IsLoadOk());
  EXPECT_EQ(data(), "hello");
}

TEST_F(KruFile, TheExtraArchiveBindsFromItsPathOfAtMost35Characters) {
  startLoader();
  _devices.put("ms0/PSP/GAME/EXTRA/a.cpk", kit_test::kTinyArchive);
  _loader->SetArchivePath(3, "ms0:/PSP/GAME/EXTRA/a.cpk-and-more-than-35");
  // The path is cut after 35 characters: 25 up to "a.cpk" and 10 of the rest. No file has the cut
  // name, so the bind below fails.
  EXPECT_STREQ(_loader->GetArchive(3)->path, "ms0:/PSP/GAME/EXTRA/a.cpk-and-more-");
  EXPECT_EQ(_loader->BindExtraArchive(), 0);
  _loader->SetArchivePath(3, "ms0:/PSP/GAME/EXTRA/a.cpk");
  ASSERT_EQ(_loader->BindExtraArchive(), 1);
  struct NameCase {
    int32_t id, length, found;
    const char* name;
  };
  // "one" needs a length of 3. With 2 nothing is written, not even the part that would fit.
  for (const NameCase& c : {NameCase{3, 3, 1, "one"}, NameCase{3, 2, 0, ""}, NameCase{3, 0, 0, ""},
                            NameCase{4, 8, 0, ""}, NameCase{-1, 8, 0, ""}}) {
    SCOPED_TRACE(c.id * 100 + c.length);
    // The marks show how far the call wrote. After a failed lookup the first one is still there.
    char name[8] = "#######";
    EXPECT_EQ(_loader->GetExtraFileName(c.id, name, c.length), c.found);
    EXPECT_EQ(std::string(name, std::strlen(c.name)), c.name);
    EXPECT_EQ(name[std::strlen(c.name)], '#') << "no terminating zero";
  }
  ASSERT_EQ(_loader->RequestAlt(7), 0);
  finish();
  EXPECT_EQ(data(), "xy");
  _loader->UnbindExtraArchive();
  // Unbinding also gives up the work area, so a later request of archive 3 is taken but ends
  // without data.
  EXPECT_EQ(_loader->GetArchive(3)->work, nullptr);
  ASSERT_EQ(_loader->RequestAlt(7), 0);
  EXPECT_FALSE(_loader->IsLoadOk());
}

// While a save run has the memory stick locked, a bind of an archive on it
// cannot go on: the bind gives up and fails, as one the stick refuses, and
// binds once the stick is unlocked.
TEST_F(KruFile, ABindWhileTheStickIsLockedFailsInsteadOfWaitingForEver) {
  startLoader();
  _devices.put("ms0/PSP/GAME/EXTRA/a.cpk", kit_test::kTinyArchive);
  _loader->SetArchivePath(3, "ms0:/PSP/GAME/EXTRA/a.cpk");
  // Stands in for a running save, during which the stick cannot be read.
  ASSERT_EQ(criFsIoPsp_LockMemoryStick(), CRIERR_OK);
  EXPECT_EQ(_loader->BindExtraArchive(), 0);
  EXPECT_EQ(_loader->GetArchive(3)->bound, 0);
  // A bind that was given up must not leave its id behind, or the archive would look half bound.
  EXPECT_EQ(_loader->GetArchive(3)->bindId, 0u);
  ASSERT_EQ(criFsIoPsp_UnlockMemoryStick(), CRIERR_OK);
  // The same call with the same path works now, so the failed try left nothing that blocks
  // another.
  EXPECT_EQ(_loader->BindExtraArchive(), 1);
  _loader->UnbindExtraArchive();
}

TEST_F(KruFile, GetPathFileSizeGivesTheBytesOfAFileByPath) {
  _devices.put("ms0/five.bin", "12345");
  // Static and by path, so it needs no loader and no bound archive. -1 stands for a missing file
  // and for a null path, which keeps 0 free for an empty one.
  EXPECT_EQ(CTovPspFile::GetPathFileSize("ms0:/five.bin"), 5);
  EXPECT_EQ(CTovPspFile::GetPathFileSize("ms0:/missing.bin"), -1);
  EXPECT_EQ(CTovPspFile::GetPathFileSize(nullptr), -1);
}

TEST_F(KruFile, TextCellsAreLinesEndedByCrLf) {
  // Content 3 holds the table; content 7 its first two bytes.
  const std::string table = "12\r\n-5\r\nabc";
  // Keeps the first 64 bytes, the part before the contents, and puts the table where content 3
  // begins.
  std::string image = kit_test::kTinyArchive.substr(0, 64) + table;
  // The table has 11 characters, 2 + 2 + 2 + 2 + 3, so patching the lowest byte of the size is
  // enough.
  image = kit_test::patched(image, 28, std::string(1, static_cast<char>(table.size())));
  // Moves the start of content 7 to 0x40, or 64, the start of the table.
  image = kit_test::patched(image, 40, "\x40");
  files_test::putDiscArchives(_devices, image);
  _loader = std::make_unique<CKruFile>();
  ASSERT_EQ(_loader->Init(), 1);
  ASSERT_EQ(_loader->RequestData(3), 0);
  finish();
  ASSERT_TRUE(_loader->IsLoadOk());

  struct Case {
    int32_t n;
    int32_t found;
    int32_t value;
    std::string text;
  };
  for (const Case& c :
       {Case{0, 1, 12, "12"}, Case{1, 1, -5, "-5"}, Case{2, 1, 0, "abc"}, Case{3, 0, 99, ""}, Case{-1, 0, 99, ""}}) {
    SCOPED_TRACE(c.n);
    // 99 is in no cell, so it shows that a missing cell leaves the value alone. "abc" is found but
    // is no number and gives 0.
    int32_t value = 99;
    EXPECT_EQ(CKruFile::GetCellInt(_loader.get(), c.n, &value), c.found);
    EXPECT_EQ(value, c.value);
    char text[8] = "#######";
    // The length passed is one less than the buffer, and the caller has to end the text itself.
    // "abc" ends with the table, without a line end after it.
    EXPECT_EQ(CKruFile::GetCellText(_loader.get(), c.n, text, 7), c.found);
    EXPECT_EQ(std::string(text, c.text.size()), c.text);
    EXPECT_EQ(text[c.text.size()], '#') << "no terminating zero";
  }
}

}  // namespace

namespace {

TEST_F(KruFile, InitFileSystemBuildsTheOneLoaderOnce) {
  // The archives must be there first, because InitFileSystem builds the loader and binds them.
  files_test::putDiscArchives(_devices, kit_test::kTinyArchive);
  // 1 means that the loader was built by this call, so nothing may have called InitFileSystem
  // earlier in the process.
  EXPECT_EQ(InitFileSystem(), 1);
  EXPECT_EQ(InitFileSystem(), 0);
  CKruFile* loader = CKruFile::GetInstance();
  EXPECT_EQ(loader, CKruFile::GetInstance());
  EXPECT_EQ(loader->GetArchive(0)->bound, 1);
  EXPECT_GE(criFsIoPsp_GetPowerCallbackId(), 1);
  ASSERT_EQ(loader->RequestData(3), 0);
  while (loader->GetState() == CTovPspFile::kLoading) loader->Update();
  EXPECT_TRUE(loader->IsLoadOk());

  // The audio component is set up: players can be made, and "Sound" names
  // the sound archive (archive 3 while the extra archive is chosen).
  std::vector<uint8_t> work(AIXP_WORK_SIZE);
  AIXP player = AIXP_Create(1, 2, work.data(), AIXP_WORK_SIZE);
  // The work area belongs to the caller and has to outlast the player, which is why the player is
  // destroyed before the vector goes.
  EXPECT_NE(player, nullptr);
  if (player) AIXP_Destroy(player);
  // No sound archive is chosen until BindSoundArchive runs; -1 stands for none.
  EXPECT_EQ(loader->GetSoundArchive(), -1);
  loader->BindSoundArchive();
  EXPECT_EQ(loader->GetSoundArchive(), 2);
  // Adding the name again is refused, which shows that BindSoundArchive has already added it.
  EXPECT_EQ(criFsAdx_AddVolume("Sound", nullptr), -1) << "already there";
  loader->SetLoaderExtraArchive(true);
  // Called again after the choice changed, and "Sound" moves from archive 2 to archive 3.
  loader->BindSoundArchive();
  EXPECT_EQ(loader->GetSoundArchive(), 3);
  EXPECT_EQ(criFsAdx_AddVolume("Sound", nullptr), -1);
}

}  // namespace

namespace {

TEST(KruFileExtraIds, MakeAndRemapFollowTheCatalogueSelection) {
  struct IdCase {
    int32_t category, number, index, made;
  };
  // The ids fit 1000000 + (category * 255 + number) * 1000 + index. For 1, 7 and 12 that is
  // 1000000 + 262 * 1000 + 12 = 1262012. Category -1 gives 745005, below a million, and a negative
  // index gives -1.
  for (const IdCase& c : {IdCase{1, 7, 0, 1262000}, IdCase{1, 7, 12, 1262012}, IdCase{11, 254, 999, 4059999},
                          IdCase{0, 0, 3, 1000003}, IdCase{-1, 0, 5, 745005}, IdCase{1, 7, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << c.category << "/" << c.number << "/" << c.index);
    // Named so that the selection lasts until the end of the loop body; the id is made from
    // whatever is selected at that moment.
    ScopedDlcSelection selection(c.category, c.number);
    EXPECT_EQ(CKruFile::MakeExtraFileId(c.index), c.made);
  }

  ScopedDlcSelection selection(2, 3);
  // Remapping is arithmetic on the id and the selection, so the loader needs no Init and no
  // archives.
  CKruFile loader;
  struct RemapCase {
    bool extra;
    int32_t id, entry;
  };
  // Category 2 and number 3 give the base 1513000, so 1513004 becomes entry 4. Ids below 1000000
  // pass unchanged, and 1000000 itself is remapped to -513000, as no lower bound is applied to the
  // result.
  for (const RemapCase& c :
       {RemapCase{false, 1513004, 1513004}, RemapCase{true, 1513004, 4}, RemapCase{true, 999999, 999999},
        RemapCase{true, 1000000, -513000}, RemapCase{true, 7, 7}}) {
    SCOPED_TRACE(testing::Message() << c.extra << "/" << c.id);
    loader.SetLoaderExtraArchive(c.extra);
    EXPECT_EQ(loader.RemapExtraFileId(c.id), c.entry);
  }
}

TEST_F(KruFile, RequestsOfTheExtraArchiveReadTheEntryAnExtraIdNames) {
  startLoader();
  _devices.put("ms0/PSP/GAME/EXTRA/a.cpk", kit_test::kTinyArchive);
  _loader->SetArchivePath(3, "ms0:/PSP/GAME/EXTRA/a.cpk");
  ASSERT_EQ(_loader->BindExtraArchive(), 1);
  // Without this the id would pass to the archive as it is, and 1262007 is no entry there.
  _loader->SetLoaderExtraArchive(true);
  ScopedDlcSelection selection(1, 7);
  ASSERT_EQ(_loader->RequestAlt(CKruFile::MakeExtraFileId(7)), 0);
  finish();
  // The request id is the entry after remapping, not the id that was passed in.
  EXPECT_EQ(_loader->GetRequestId(), 7);
  EXPECT_EQ(data(), "xy");
  // Other archives take ids as they are: 1,262,003 is content 3 only of archive 3.
  ASSERT_EQ(_loader->RequestData(CKruFile::MakeExtraFileId(3)), 0);
  finish();
  // RequestData keeps the id whole, where RequestScript cuts it to 16 bits, so 1262003 is still
  // 1262003 here.
  EXPECT_EQ(_loader->GetRequestId(), CKruFile::MakeExtraFileId(3));
  _loader->UnbindExtraArchive();
}

}  // namespace
