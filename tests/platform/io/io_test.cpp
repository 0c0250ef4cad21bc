/*
 * Checks the console's file calls against real files on the host: opening, seeking, paths, links,
 * the current directory, folders, renaming, the disc, asynchronous calls and descriptors. Tests
 * usually lay out files through the sandbox, act on them with device paths such as ms0:/a, and
 * look at the host again where a return code alone would not prove what changed. Two helpers turn
 * the read and listing loops into values that can be compared. Each test gets its own sandbox, so
 * neither files nor open descriptors carry over to the next.
 */
#include "platform/io/io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/devices.h"
#include "platform/io/faults.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

using io_test::DeviceSandbox;

// Reads from the current position until a call returns 0 or an error, so a failed read shows up
// only as missing text. Appending by count keeps zero bytes in the data.
std::string readAll(SceUID fd) {
  std::string text;
  char buffer[7];  // odd size: several reads
  int n;
  while ((n = sceIoRead(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  return text;
}

// Keeps the names in the order the calls deliver them, so comparing the result also checks the
// order. A folder that cannot be opened gives one marker name, which tells it apart from an empty
// folder.
std::vector<std::string> listNames(const char* folder) {
  std::vector<std::string> names;
  const SceUID fd = sceIoDopen(folder);
  if (fd < 0) return {"<error>"};
  SceIoDirent entry{};
  while (sceIoDread(fd, &entry) > 0) names.push_back(entry.d_name);
  EXPECT_EQ(sceIoDclose(fd), 0);
  return names;
}

class FileDevices : public ::testing::Test {
 protected:
  DeviceSandbox sandbox;
};

TEST_F(FileDevices, WritableDevicesWriteReadAndSeek) {
  for (const char* device : {"ms0:", "host0:"}) {
    SCOPED_TRACE(device);
    const std::string path = std::string(device) + "/notes.bin";
    SceUID fd = sceIoOpen(path.c_str(), PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    ASSERT_GT(fd, 0);
    // The length is passed by hand, 5 + 1 + 5 = 11, because the text has a zero byte in the middle
    // that must be written like any other.
    EXPECT_EQ(sceIoWrite(fd, "hello\0world", 11), 11);
    EXPECT_EQ(sceIoClose(fd), 0);
    EXPECT_EQ(sceIoClose(fd), SCE_KERNEL_ERROR_BADF);

    fd = sceIoOpen(path.c_str(), PSP_O_RDONLY, 0);
    ASSERT_GT(fd, 0);
    EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_END), 11);
    EXPECT_EQ(sceIoLseek(fd, 6, PSP_SEEK_SET), 6);
    EXPECT_EQ(readAll(fd), "world");
    // readAll left the position at the end, 11, so going back 5 lands on 6.
    EXPECT_EQ(sceIoLseek(fd, -5, PSP_SEEK_CUR), 6);
    // 3 is none of the three seek origins, and the next call would land before the start of the
    // file. Both are refused with the same error.
    EXPECT_EQ(sceIoLseek(fd, 0, 3), SCE_ERROR_ERRNO_EINVAL);
    EXPECT_EQ(sceIoLseek(fd, -100, PSP_SEEK_SET), SCE_ERROR_ERRNO_EINVAL);
    EXPECT_EQ(sceIoWrite(fd, "x", 1), SCE_ERROR_ERRNO_EBADF);  // read only
    EXPECT_EQ(sceIoClose(fd), 0);
  }
  // Building the expected string with its length makes the comparison cover what follows the zero
  // byte.
  EXPECT_EQ(sandbox.read("ms0/notes.bin"), std::string("hello\0world", 11));
  EXPECT_EQ(sandbox.read("host0/notes.bin"), std::string("hello\0world", 11));
}

TEST_F(FileDevices, OpenFlagsAppendTruncateAndExclusive) {
  sandbox.put("ms0/log.txt", "one\n");
  SceUID fd = sceIoOpen("ms0:/log.txt", PSP_O_WRONLY | PSP_O_APPEND | PSP_O_CREAT, 0777);
  ASSERT_GT(fd, 0);
  // Nothing seeks to the end first; the append flag alone puts the text after "one\n".
  EXPECT_EQ(sceIoWrite(fd, "two\n", 4), 4);
  sceIoClose(fd);
  EXPECT_EQ(sandbox.read("ms0/log.txt"), "one\ntwo\n");

  EXPECT_EQ(sceIoOpen("ms0:/log.txt", PSP_O_WRONLY | PSP_O_CREAT | PSP_O_EXCL, 0777), SCE_ERROR_ERRNO_EEXIST);
  EXPECT_EQ(sceIoOpen("ms0:/missing.txt", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENOENT);

  // Read and write, truncated.
  fd = sceIoOpen("ms0:/log.txt", PSP_O_RDWR | PSP_O_CREAT | PSP_O_TRUNC, 0777);
  ASSERT_GT(fd, 0);
  // An end position of 0 shows that the old eight bytes are gone.
  EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_END), 0);
  EXPECT_EQ(sceIoWrite(fd, "abc", 3), 3);
  // The write left the position at 3, where readAll would find nothing.
  EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), 0);
  EXPECT_EQ(readAll(fd), "abc");
  sceIoClose(fd);

  // No access bit: opened for reading.
  fd = sceIoOpen("ms0:/log.txt", 0, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(readAll(fd), "abc");
  sceIoClose(fd);

  // A folder is not a file.
  EXPECT_EQ(sceIoOpen("ms0:/", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_EISDIR);
}

// Paths are judged by where their steps lead. In "ms0:/a/../top.txt" the ".." only returns to the
// root, so the file opens; in "ms0:/a/../../outside/secret.txt" the second ".." would leave the
// root, which gives EACCES. Leaving the root is thus told apart from a name that simply is not
// there, ENOENT.
TEST_F(FileDevices, PathsStayInsideTheirDeviceRoot) {
  sandbox.put("outside/secret.txt", "secret");
  sandbox.put("ms0/a/b.txt", "b");
  sandbox.put("ms0/top.txt", "top");
  // Puts the full host path behind the device name. It is looked up below the ms0 folder, where no
  // such file exists, so the expected answer is ENOENT although the host file is real.
  const std::string hostPathOnDevice = "ms0:" + sandbox.host("outside/secret.txt");
  struct Case {
    const char* path;
    int expected;  // 0: opens
  };
  const Case cases[] = {
      {"ms0:/a/b.txt", 0},
      {"ms0:a/b.txt", 0},
      {"MS0:/a/b.txt", 0},
      {"ms0:\\a\\b.txt", 0},
      {"ms0:/a/../top.txt", 0},
      {"ms0:/./a/./../a/b.txt", 0},
      {"ms0://a//b.txt", 0},
      {"ms0:/..", SCE_ERROR_ERRNO_EACCES},
      {"ms0:/../outside/secret.txt", SCE_ERROR_ERRNO_EACCES},
      {"ms0:..\\outside\\secret.txt", SCE_ERROR_ERRNO_EACCES},
      {"ms0:/a/../../outside/secret.txt", SCE_ERROR_ERRNO_EACCES},
      {"ms0:/a/b.txt/../../../outside/secret.txt", SCE_ERROR_ERRNO_EACCES},
      // A host path is a path inside the device, never the host's own.
      {hostPathOnDevice.c_str(), SCE_ERROR_ERRNO_ENOENT},
      {"ms0:/etc/passwd", SCE_ERROR_ERRNO_ENOENT},
      {"/etc/passwd", SCE_ERROR_ERRNO_ENOENT},
      {"../outside/secret.txt", SCE_ERROR_ERRNO_EACCES},
      {"umd9:/a", SCE_KERNEL_ERROR_NODEV},
      {"", SCE_ERROR_ERRNO_ENOENT},
      {nullptr, SCE_ERROR_ERRNO_EINVAL},
  };
  for (const Case& c : cases) {
    // A null path needs its own label, since the trace cannot print a null string.
    SCOPED_TRACE(c.path ? c.path : "(null)");
    const SceUID fd = sceIoOpen(c.path, PSP_O_RDONLY, 0);
    if (c.expected == 0) {
      EXPECT_GT(fd, 0);
      sceIoClose(fd);
    } else {
      EXPECT_EQ(fd, c.expected);
    }
  }
  const std::string tooLong = "ms0:/" + std::string(2000, 'a');
  EXPECT_EQ(sceIoOpen(tooLong.c_str(), PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENAMETOOLONG);
  // Nothing is made outside either.
  EXPECT_EQ(sceIoOpen("ms0:/../outside/new.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoMkdir("ms0:/../outside/newdir", 0777), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoRemove("ms0:/../outside/secret.txt"), SCE_ERROR_ERRNO_EACCES);
  // The return codes alone would not show a file made before the refusal, so the host folder is
  // checked as well.
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("outside/new.txt")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("outside/newdir")));
  EXPECT_TRUE(std::filesystem::exists(sandbox.host("outside/secret.txt")));
}

TEST_F(FileDevices, SymbolicLinksAreFollowedOnlyInsideTheRoot) {
  namespace fs = std::filesystem;
  sandbox.put("outside/secret.txt", "secret");
  sandbox.put("ms0/data/real.txt", "real");
  // Three links lead out of the root: to a folder, to a file, and to a file that does not exist
  // yet. The alias link is relative and stays inside.
  fs::create_directory_symlink(sandbox.host("outside"), sandbox.host("ms0/escape"));
  fs::create_symlink(sandbox.host("outside/secret.txt"), sandbox.host("ms0/secret.txt"));
  fs::create_symlink(sandbox.host("outside/not-yet.txt"), sandbox.host("ms0/dangling.txt"));
  fs::create_directory_symlink("data", sandbox.host("ms0/alias"));
  fs::create_symlink("../real.txt", sandbox.host("ms0/data/up.txt"));  // stays inside

  EXPECT_EQ(sceIoOpen("ms0:/escape/secret.txt", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoOpen("ms0:/secret.txt", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoOpen("ms0:/escape/new.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777), SCE_ERROR_ERRNO_EACCES);
  // Creating through a dangling link would make its target on the host, outside the root, so it is
  // refused. Opened only for reading, the same link just has no file behind it and gives ENOENT.
  EXPECT_EQ(sceIoOpen("ms0:/dangling.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777), SCE_ERROR_ERRNO_EACCES);
  EXPECT_FALSE(fs::exists(sandbox.host("outside/not-yet.txt")));
  EXPECT_EQ(sceIoOpen("ms0:/dangling.txt", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(sceIoDopen("ms0:/escape"), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoChdir("ms0:/escape"), SCE_ERROR_ERRNO_EACCES);
  SceIoStat stat{};
  EXPECT_EQ(sceIoGetstat("ms0:/secret.txt", &stat), SCE_ERROR_ERRNO_EACCES);

  SceUID fd = sceIoOpen("ms0:/alias/real.txt", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(readAll(fd), "real");
  sceIoClose(fd);

  // Listing: links out of the root are left out; the others show their target.
  EXPECT_EQ(listNames("ms0:/"), (std::vector<std::string>{"alias", "data"}));

  // Removing a link removes the link, not what it names.
  EXPECT_EQ(sceIoRemove("ms0:/secret.txt"), 0);
  // The link could be removed although opening through it was refused, because removal acts on the
  // link itself.
  EXPECT_TRUE(fs::exists(sandbox.host("outside/secret.txt")));
  // is_symlink looks at the link, while exists would follow it to the target.
  EXPECT_FALSE(fs::is_symlink(sandbox.host("ms0/secret.txt")));
}

// The current directory is kept by the file layer, apart from the process's own. The working
// directory is read before and after all the changes and must be the same, otherwise relative host
// paths elsewhere in the process would shift.
TEST_F(FileDevices, CurrentDirectoryIsVirtual) {
  sandbox.put("host0/top.txt", "host top");
  sandbox.put("ms0/PSP/GAME/x.txt", "x");
  char processDirectory[PATH_MAX];
  ASSERT_NE(getcwd(processDirectory, sizeof processDirectory), nullptr);

  // Until a change: the root of host0:.
  SceUID fd = sceIoOpen("top.txt", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(readAll(fd), "host top");
  sceIoClose(fd);

  EXPECT_EQ(sceIoChdir("ms0:/PSP/GAME"), 0);
  fd = sceIoOpen("x.txt", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  sceIoClose(fd);
  // From ms0:/PSP/GAME this goes up to PSP, back into GAME, and ends at the same x.txt.
  fd = sceIoOpen("../GAME/./x.txt", PSP_O_RDONLY, 0);
  EXPECT_GT(fd, 0);
  sceIoClose(fd);
  // A leading separator: the current device's root.
  fd = sceIoOpen("/PSP/GAME/x.txt", PSP_O_RDONLY, 0);
  EXPECT_GT(fd, 0);
  sceIoClose(fd);
  // The current directory is two levels deep, so the third ".." would leave the root.
  EXPECT_EQ(sceIoOpen("../../../x.txt", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_EACCES);
  EXPECT_EQ(sceIoChdir("../../.."), SCE_ERROR_ERRNO_EACCES);
  // x.txt is found here only because the refused change just before left the current directory at
  // ms0:/PSP/GAME. Being a file, it gives ENOTDIR.
  EXPECT_EQ(sceIoChdir("x.txt"), SCE_ERROR_ERRNO_ENOTDIR);
  EXPECT_EQ(sceIoChdir("missing"), SCE_ERROR_ERRNO_ENOENT);
  // A single dot after a device name means that device's root, so this also changes the current
  // device.
  EXPECT_EQ(sceIoChdir("host0:."), 0);
  fd = sceIoOpen("top.txt", PSP_O_RDONLY, 0);
  EXPECT_GT(fd, 0);
  sceIoClose(fd);

  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(after, processDirectory);
}

TEST_F(FileDevices, FoldersAreMadeListedAndRemoved) {
  EXPECT_EQ(sceIoMkdir("ms0:/PSP", 0777), 0);
  EXPECT_EQ(sceIoMkdir("ms0:/PSP", 0777), SCE_ERROR_ERRNO_EEXIST);
  EXPECT_EQ(sceIoMkdir("ms0:/PSP/SAVEDATA", 0777), 0);
  // Only the last folder of a path is made; missing parents are an error.
  EXPECT_EQ(sceIoMkdir("ms0:/no/such/parent", 0777), SCE_ERROR_ERRNO_ENOENT);
  sandbox.put("ms0/PSP/b.txt", "12345");
  sandbox.put("ms0/PSP/a.txt", "");

  const SceUID fd = sceIoDopen("ms0:/PSP");
  ASSERT_GT(fd, 0);
  // A size of -1 means the size is not compared, as folder sizes depend on the host.
  struct Expected {
    const char* name;
    SceMode kind;
    SceOff size;
  };
  // b.txt was written before a.txt but is expected after it, so the listing does not follow the
  // order of creation.
  const Expected expected[] = {{".", FIO_S_IFDIR, -1},
                               {"..", FIO_S_IFDIR, -1},
                               {"SAVEDATA", FIO_S_IFDIR, -1},
                               {"a.txt", FIO_S_IFREG, 0},
                               {"b.txt", FIO_S_IFREG, 5}};
  SceIoDirent entry{};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(sceIoDread(fd, &entry), 1);
    EXPECT_STREQ(entry.d_name, e.name);
    EXPECT_EQ(entry.d_stat.st_mode & (FIO_S_IFDIR | FIO_S_IFREG), e.kind);
    EXPECT_EQ(entry.d_stat.st_attr, e.kind == FIO_S_IFDIR ? FIO_SO_IFDIR : FIO_SO_IFREG);
    if (e.size >= 0) { EXPECT_EQ(entry.d_stat.st_size, e.size); }
  }
  EXPECT_EQ(sceIoDread(fd, &entry), 0);
  // Reading past the end keeps answering 0 and does not start the listing again.
  EXPECT_EQ(sceIoDread(fd, &entry), 0);
  EXPECT_EQ(sceIoRead(fd, &entry, 1), SCE_ERROR_ERRNO_EBADF);  // a folder descriptor
  // File and folder descriptors each need their own close call. The refusal here leaves the folder
  // open, so sceIoDclose still succeeds.
  EXPECT_EQ(sceIoClose(fd), SCE_KERNEL_ERROR_BADF);
  EXPECT_EQ(sceIoDclose(fd), 0);
  EXPECT_EQ(sceIoDread(fd, &entry), SCE_KERNEL_ERROR_BADF);

  // The device's root lists neither "." nor "..".
  EXPECT_EQ(listNames("ms0:"), (std::vector<std::string>{"PSP"}));
  EXPECT_EQ(sceIoDopen("ms0:/missing"), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(sceIoDopen("ms0:/PSP/b.txt"), SCE_ERROR_ERRNO_ENOTDIR);

  SceIoStat stat{};
  ASSERT_EQ(sceIoGetstat("ms0:/PSP/b.txt", &stat), 0);
  EXPECT_EQ(stat.st_size, 5);
  EXPECT_EQ(stat.st_mode & FIO_S_IFREG, FIO_S_IFREG);
  EXPECT_GE(stat.st_modified.year, 2000);
  EXPECT_EQ(sceIoGetstat("ms0:/PSP/none", &stat), SCE_ERROR_ERRNO_ENOENT);

  EXPECT_EQ(sceIoRmdir("ms0:/PSP"), SCE_ERROR_ERRNO_ENOTEMPTY);
  EXPECT_EQ(sceIoRemove("ms0:/PSP/a.txt"), 0);
  EXPECT_EQ(sceIoRemove("ms0:/PSP/a.txt"), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(sceIoRmdir("ms0:/PSP/SAVEDATA"), 0);
  // The device's root is refused with EACCES, not ENOTEMPTY, even though PSP is still in it.
  EXPECT_EQ(sceIoRmdir("ms0:/"), SCE_ERROR_ERRNO_EACCES);
  EXPECT_TRUE(std::filesystem::exists(sandbox.host("ms0")));
}

TEST_F(FileDevices, RenamingReplacesInOneStepAndStaysOnItsDevice) {
  sandbox.put("ms0/PSP/new.bin", "new");
  sandbox.put("ms0/PSP/old.bin", "old");
  sandbox.put("host0/h.bin", "h");
  sandbox.put("outside/secret.txt", "secret");
  sandbox.put("disc0/PSP_GAME/USRDIR/d.bin", "d");
  // The target already exists and is replaced: old.bin then holds "new" and the source name is
  // gone.
  EXPECT_EQ(sceIoRename("ms0:/PSP/new.bin", "ms0:/PSP/old.bin"), 0);
  EXPECT_EQ(sandbox.read("ms0/PSP/old.bin"), "new");
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("ms0/PSP/new.bin")));
  EXPECT_EQ(sceIoRename("ms0:/PSP/old.bin", "ms0:\\PSP\\fresh.bin"), 0);
  EXPECT_EQ(sandbox.read("ms0/PSP/fresh.bin"), "new");
  struct Case {
    const char* from;
    const char* to;
    int expected;
  };
  // Each pair breaks one rule: a missing source, two different devices, a target or source outside
  // the root, the root itself as target, a read-only device, a null name.
  const Case refused[] = {
      {"ms0:/PSP/none.bin", "ms0:/PSP/x.bin", SCE_ERROR_ERRNO_ENOENT},
      {"ms0:/PSP/fresh.bin", "host0:/fresh.bin", SCE_ERROR_ERRNO_EXDEV},
      {"ms0:/PSP/fresh.bin", "ms0:/../outside/fresh.bin", SCE_ERROR_ERRNO_EACCES},
      {"ms0:/../outside/secret.txt", "ms0:/secret.txt", SCE_ERROR_ERRNO_EACCES},
      {"ms0:/PSP/fresh.bin", "ms0:/", SCE_ERROR_ERRNO_EACCES},
      {"disc0:/PSP_GAME/USRDIR/d.bin", "disc0:/PSP_GAME/USRDIR/e.bin", SCE_ERROR_ERRNO_EROFS},
      {nullptr, "ms0:/x.bin", SCE_ERROR_ERRNO_EINVAL},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.from ? c.from : "(null)") + " -> " + c.to);
    EXPECT_EQ(sceIoRename(c.from, c.to), c.expected);
  }
  // After all the refusals the files must still be where they were, with the same contents.
  EXPECT_EQ(sandbox.read("ms0/PSP/fresh.bin"), "new");
  EXPECT_EQ(sandbox.read("outside/secret.txt"), "secret");
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("outside/fresh.bin")));
  EXPECT_EQ(sandbox.read("disc0/PSP_GAME/USRDIR/d.bin"), "d");
  // A test can make the call fail.
  platform::io::injectError(platform::io::IoCall::kRename, SCE_ERROR_ERRNO_EIO, 1);
  EXPECT_EQ(sceIoRename("ms0:/PSP/fresh.bin", "ms0:/PSP/other.bin"), SCE_ERROR_ERRNO_EIO);
  // Succeeding on the second try shows that the injected failure did not move the file.
  EXPECT_EQ(sceIoRename("ms0:/PSP/fresh.bin", "ms0:/PSP/other.bin"), 0);
}

TEST_F(FileDevices, DiscIsReadOnlyAndGoneWhenTakenOut) {
  sandbox.put("disc0/PSP_GAME/USRDIR/data/a.ini", "[CORE]\n");
  EXPECT_TRUE(platform::io::isDiscInserted());
  const SceUID fd = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/a.ini", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  // Any flag that could change the disc is refused, even creating or truncating together with
  // read-only access on a file that exists.
  for (int flags : {PSP_O_WRONLY, PSP_O_RDWR, PSP_O_RDONLY | PSP_O_CREAT, PSP_O_RDONLY | PSP_O_TRUNC}) {
    EXPECT_EQ(sceIoOpen("disc0:/PSP_GAME/USRDIR/data/a.ini", flags, 0777), SCE_ERROR_ERRNO_EROFS);
  }
  EXPECT_EQ(sceIoMkdir("disc0:/x", 0777), SCE_ERROR_ERRNO_EROFS);
  EXPECT_EQ(sceIoRemove("disc0:/PSP_GAME/USRDIR/data/a.ini"), SCE_ERROR_ERRNO_EROFS);

  platform::io::setDiscInserted(false);
  char byte;
  EXPECT_EQ(sceIoRead(fd, &byte, 1), SCE_ERROR_ERRNO_ENODEV);
  EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), SCE_ERROR_ERRNO_ENODEV);
  EXPECT_EQ(sceIoOpen("disc0:/PSP_GAME/USRDIR/data/a.ini", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENODEV);
  platform::io::setDiscInserted(true);
  // The descriptor opened before the disc was taken out works again once it is back. Its position
  // is still 0, so the first byte is the bracket.
  EXPECT_EQ(sceIoRead(fd, &byte, 1), 1);
  EXPECT_EQ(byte, '[');
  sceIoClose(fd);

  // Without a disc folder there is no disc.
  platform::io::resetFileSystem();
  std::filesystem::remove_all(sandbox.host("disc0"));
  // The folder is what counts here: the answer is false although setDiscInserted was last called
  // with true.
  EXPECT_FALSE(platform::io::isDiscInserted());
}

TEST_F(FileDevices, AsynchronousCallsKeepTheirResultUntilCollected) {
  sandbox.put("ms0/data.bin", "0123456789");
  const SceUID fd = sceIoOpen("ms0:/data.bin", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  SceInt64 result = -1;
  EXPECT_EQ(sceIoPollAsync(fd, &result), SCE_KERNEL_ERROR_NOASYNC);
  EXPECT_EQ(sceIoLseekAsync(fd, 4, PSP_SEEK_SET), 0);
  // The seek's result has not been collected, so the descriptor is busy. That answer comes before
  // the null buffer matters.
  EXPECT_EQ(sceIoReadAsync(fd, nullptr, 1), SCE_KERNEL_ERROR_ASYNC_BUSY);
  EXPECT_EQ(sceIoPollAsync(fd, &result), 0);
  EXPECT_EQ(result, 4);
  char buffer[8] = {};
  EXPECT_EQ(sceIoReadAsync(fd, buffer, 3), 0);
  EXPECT_EQ(sceIoWaitAsync(fd, &result), 0);
  EXPECT_EQ(result, 3);
  // The read starts at 4, where the asynchronous seek left the position. The zeroed buffer ends
  // the three bytes as a string.
  EXPECT_STREQ(buffer, "456");
  EXPECT_EQ(sceIoWaitAsync(fd, &result), SCE_KERNEL_ERROR_NOASYNC);
  // A failing operation still starts; its error is the result.
  EXPECT_EQ(sceIoLseekAsync(fd, 0, 9), 0);
  EXPECT_EQ(sceIoPollAsync(fd, &result), 0);
  EXPECT_EQ(result, SCE_ERROR_ERRNO_EINVAL);
  sceIoClose(fd);
  EXPECT_EQ(sceIoReadAsync(fd, buffer, 1), SCE_KERNEL_ERROR_BADF);
  EXPECT_EQ(sceIoPollAsync(fd, &result), SCE_KERNEL_ERROR_BADF);
}

TEST_F(FileDevices, DescriptorsAreLimitedAndReused) {
  sandbox.put("ms0/f.txt", "f");
  std::vector<SceUID> open;
  SceUID fd;
  while ((fd = sceIoOpen("ms0:/f.txt", PSP_O_RDONLY, 0)) > 0) {
    open.push_back(fd);
    // Ends the loop if the limit of 64 is not kept; otherwise it would go on opening files.
    ASSERT_LE(open.size(), 64u);
  }
  EXPECT_EQ(fd, SCE_KERNEL_ERROR_MFILE);
  EXPECT_EQ(open.size(), 64u);
  // Folders draw on the same 64 descriptors as files.
  EXPECT_EQ(sceIoDopen("ms0:/"), SCE_KERNEL_ERROR_MFILE);
  const SceUID freed = open[10];
  EXPECT_EQ(sceIoClose(freed), 0);
  // With one place free, the new descriptor must get the number just given up. That also makes the
  // list valid again, so the loop below can close every entry.
  EXPECT_EQ(sceIoOpen("ms0:/f.txt", PSP_O_RDONLY, 0), freed);
  for (SceUID id : open) EXPECT_EQ(sceIoClose(id), 0);
  // None of these is open: 0 to 2 are not handed out for files, and the others lie outside the
  // numbers in use.
  for (SceUID bad : {0, 1, 2, -1, 1000}) {
    EXPECT_EQ(sceIoClose(bad), SCE_KERNEL_ERROR_BADF);
    EXPECT_EQ(sceIoRead(bad, &fd, 1), SCE_KERNEL_ERROR_BADF);
  }
}

TEST_F(FileDevices, ReadingAWriteOnlyFileFails) {
  const SceUID fd = sceIoOpen("ms0:/w.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777);
  ASSERT_GT(fd, 0);
  char byte;
  EXPECT_EQ(sceIoRead(fd, &byte, 1), SCE_ERROR_ERRNO_EBADF);
  // A null buffer with length 0 would transfer nothing, yet the missing read access is still
  // reported.
  EXPECT_EQ(sceIoRead(fd, nullptr, 0), SCE_ERROR_ERRNO_EBADF);
  sceIoClose(fd);
}

}  // namespace
