#include "platform/kit/cri_fs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/callback.h"
#include "platform/power/power.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"

namespace {

using kit_test::patched;
const std::string& kTiny = kit_test::kTinyArchive;

class CriFs : public ::testing::Test {
 protected:
  void SetUp() override {
    const CriFsConfig config{0, 4, 3, 0, 1, 0, 4, 7, 256};
    int32_t size = 0;
    ASSERT_EQ(criFs_CalculateWorkSizeForLibrary(&config, &size), CRIERR_OK);
    _work.resize(size);
    ASSERT_EQ(criFs_Initialize(&config, _work.data(), size), CRIERR_OK);
    ASSERT_EQ(criFsBinder_Create(&_binder), CRIERR_OK);
    ASSERT_EQ(criFsLoader_Create(&_loader), CRIERR_OK);
  }
  void TearDown() override { platform::kit::finishFileSystemKit(); }

  // The game's protocol: analysis through a temporary area, then the bind;
  // answers the needed size (0 when the analysis failed).
  int32_t analyse(const char* path) {
    int32_t areaSize = 0;
    if (criFsBinder_GetWorkSizeForBindCpk(nullptr, path, &areaSize) != CRIERR_OK) return 0;
    std::vector<uint8_t> area(areaSize);
    int32_t needed = 0;
    criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, path, area.data(), areaSize, &needed);
    return needed;
  }
  // Binds with a work area of `workSize` and serves until the bind ends.
  CriFsBinderStatus bind(const char* path, int32_t workSize = 4096) {
    criFsBinder_Unbind(_bindId);
    _bindWork.assign(workSize, 0);
    if (criFsBinder_BindCpk(_binder, nullptr, path, _bindWork.data(), workSize, &_bindId) != CRIERR_OK)
      return CRIFSBINDER_STATUS_NONE;
    CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
    for (int step = 0; step < 4; ++step) {
      criFsBinder_GetStatus(_bindId, &status);
      if (status == CRIFSBINDER_STATUS_COMPLETE || status == CRIFSBINDER_STATUS_ERROR) break;
      criFs_ExecuteMain();
    }
    return status;
  }
  CriFsLoaderStatus poll() {
    CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
    criFsLoader_GetStatus(_loader, &status);
    return status;
  }

  io_test::DeviceSandbox _devices;
  std::vector<uint8_t> _work;
  std::vector<uint8_t> _bindWork;
  CriFsBinderHn _binder = nullptr;
  CriFsLoaderHn _loader = nullptr;
  CriFsBindId _bindId = 0;
};

TEST_F(CriFs, BindsAsynchronouslyAndLoadsEachContentById) {
  _devices.put("disc0/a.cpk", kTiny);
  EXPECT_EQ(analyse("disc0:/a.cpk"), 56);
  std::vector<uint8_t> work(56);
  ASSERT_EQ(criFsBinder_BindCpk(_binder, nullptr, "disc0:/a.cpk", work.data(), 56, &_bindId), CRIERR_OK);
  CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
  criFsBinder_GetStatus(_bindId, &status);
  EXPECT_EQ(status, CRIFSBINDER_STATUS_ANALYZE);
  EXPECT_EQ(criFsBinder_GetFileSizeById(_binder, 3, nullptr), CRIERR_INVALID_PARAMETER);
  criFs_ExecuteMain();
  criFsBinder_GetStatus(_bindId, &status);
  ASSERT_EQ(status, CRIFSBINDER_STATUS_COMPLETE);

  struct Case {
    int32_t id;
    const char* name;
    std::string bytes;
  };
  // The id passes as 16 bits.
  for (const Case& c : {Case{3, "one", "hello"}, Case{7, "two", "xy"}, Case{0x10007, "two", "xy"}}) {
    SCOPED_TRACE(c.id);
    CriFsBinderFileInfo info{};
    ASSERT_EQ(criFsBinder_GetFileInfoById(_binder, c.id, &info), CRIERR_OK);
    EXPECT_STREQ(info.path, c.name);
    int64_t size = 0;
    ASSERT_EQ(criFsBinder_GetFileSizeById(_binder, c.id, &size), CRIERR_OK);
    EXPECT_EQ(size, static_cast<int64_t>(c.bytes.size()));
    std::string buffer(32, '*');
    ASSERT_EQ(criFsLoader_LoadById(_loader, _binder, c.id, 0, size, buffer.data(), 32), CRIERR_OK);
    EXPECT_EQ(poll(), CRIFSLOADER_STATUS_COMPLETE);
    EXPECT_EQ(buffer, c.bytes + std::string(32 - c.bytes.size(), '*'));
  }
  CriFsBinderFileInfo info{};
  EXPECT_EQ(criFsBinder_GetFileInfoById(_binder, 4, &info), CRIERR_NG);
}

TEST_F(CriFs, StreamVolumesReadAWholeContentOfTheBoundArchive) {
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(platform::kit::readBoundContent(_binder, 3, bytes)) << "nothing bound";
  _devices.put("disc0/a.cpk", kTiny);
  ASSERT_EQ(bind("disc0:/a.cpk"), CRIFSBINDER_STATUS_COMPLETE);
  ASSERT_TRUE(platform::kit::readBoundContent(_binder, 3, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
  ASSERT_TRUE(platform::kit::readBoundContent(_binder, 7, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "xy");
  EXPECT_FALSE(platform::kit::readBoundContent(_binder, 4, bytes)) << "no such content";
  EXPECT_FALSE(platform::kit::readBoundContent(nullptr, 3, bytes)) << "no binder";
  criFsBinder_Unbind(_bindId);
  EXPECT_FALSE(platform::kit::readBoundContent(_binder, 3, bytes)) << "unbound";
}

TEST_F(CriFs, ABadArchiveFailsItsBindWithStatusFourAndItsFaultIsTold) {
  const char* const notArchive = "is not an archive (its header is wrong)";
  const char* const indexCut = "is cut short: its directory runs past its end";
  const char* const damaged = "has a damaged directory";
  const char* const contentCut = "is cut short: its contents run past its end";
  struct Case {
    const char* what;
    std::string bytes;
    bool analysisFails;
    const char* fault;
  };
  const Case cases[] = {
      {"no bytes", "", true, "is empty"},
      {"wrong magic", patched(kTiny, 0, "KRUB"), true, notArchive},
      {"wrong version", patched(kTiny, 4, "\2"), true, notArchive},
      {"reserved header word", patched(kTiny, 6, "\1"), true, notArchive},
      {"short header", kTiny.substr(0, 12), true, notArchive},
      {"count past the file", patched(kTiny, 8, std::string("\0\0\1\0", 4)), true, indexCut},
      {"names past the file", patched(kTiny, 12, std::string("\0\1\0\0", 4)), true, indexCut},
      {"index cut", kTiny.substr(0, 40), true, indexCut},
      {"names without their zero", patched(kTiny, 55, "x"), false, damaged},
      {"name offset outside the block", patched(kTiny, 36, "\x8"), false, damaged},
      {"empty name", patched(kTiny, 36, "\x7"), false, damaged},
      {"ids not ascending", patched(kTiny, 32, "\3"), false, damaged},
      {"reserved entry word", patched(kTiny, 18, "\1"), false, damaged},
      {"data inside the index", patched(kTiny, 24, "\x30"), false, damaged},
      {"data past the end", patched(kTiny, 44, "\3"), false, contentCut},
      {"truncated data", kTiny.substr(0, kTiny.size() - 1), false, contentCut},
      {"offset near 4 GiB", patched(kTiny, 40, std::string("\xff\xff\xff\xff", 4)), false, contentCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _devices.put("disc0/bad.cpk", c.bytes);
    EXPECT_EQ(analyse("disc0:/bad.cpk") == 0, c.analysisFails);
    EXPECT_EQ(bind("disc0:/bad.cpk"), CRIFSBINDER_STATUS_ERROR);
    CriFsBinderFileInfo info{};
    EXPECT_EQ(criFsBinder_GetFileInfoById(_binder, 3, &info), CRIERR_NG);
    EXPECT_EQ(platform::kit::archiveFault("disc0:/bad.cpk"), c.fault);
  }
  EXPECT_EQ(bind("disc0:/missing.cpk"), CRIFSBINDER_STATUS_ERROR);
  EXPECT_EQ(platform::kit::archiveFault("disc0:/missing.cpk"), "is missing");
  _devices.put("disc0/good.cpk", kTiny);
  EXPECT_EQ(platform::kit::archiveFault("disc0:/good.cpk"), "");
  _devices.put("disc0/a.cpk", kTiny);
  EXPECT_EQ(bind("disc0:/a.cpk", 55), CRIFSBINDER_STATUS_ERROR) << "work smaller than the index";
  CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
  EXPECT_EQ(criFsBinder_GetStatus(12345, &status), CRIERR_INVALID_PARAMETER);
  EXPECT_EQ(status, CRIFSBINDER_STATUS_ERROR);
}

TEST_F(CriFs, AFailedLoadEndsInErrorAndABusyLoaderRefusesAnother) {
  _devices.put("disc0/a.cpk", kTiny);
  ASSERT_EQ(bind("disc0:/a.cpk"), CRIFSBINDER_STATUS_COMPLETE);
  std::string buffer(8, '\0');
  struct Case {
    const char* what;
    int32_t id;
    int64_t offset, size, bufferSize;
  };
  for (const Case& c : {Case{"missing id", 4, 0, 1, 8}, Case{"past the content", 3, 1, 5, 8},
                        Case{"negative offset", 3, -1, 1, 8}, Case{"buffer too small", 3, 0, 5, 4}}) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(criFsLoader_LoadById(_loader, _binder, c.id, c.offset, c.size, buffer.data(), c.bufferSize), CRIERR_OK);
    EXPECT_EQ(poll(), CRIFSLOADER_STATUS_ERROR);
  }
  // A read past the first chunk stays busy for a poll.
  const std::string big(kCriFsReadChunk + 1, 'b');
  std::string size(4, '\0');
  for (int b = 0; b < 4; ++b) size[b] = static_cast<char>(big.size() >> (8 * b));
  const std::string index = patched(kTiny, 28, size).substr(0, 64);
  _devices.put("disc0/big.cpk", index + big);
  ASSERT_EQ(bind("disc0:/big.cpk"), CRIFSBINDER_STATUS_COMPLETE);
  std::string into(big.size(), '\0');
  ASSERT_EQ(criFsLoader_LoadById(_loader, _binder, 3, 0, big.size(), into.data(), into.size()), CRIERR_OK);
  EXPECT_EQ(poll(), CRIFSLOADER_STATUS_LOADING);
  EXPECT_EQ(criFsLoader_LoadById(_loader, _binder, 3, 0, 1, buffer.data(), 8), CRIERR_NG);
  // A suspension closes the kit's files (its callback runs at the next
  // callback check); the read goes on where it stopped.
  ASSERT_EQ(scePowerRegisterCallback(-1, criFsIoPsp_GetPowerCallbackId()), 0);
  platform::power::raisePowerEvent(PSP_POWER_CB_SUSPENDING);
  EXPECT_EQ(sceKernelCheckCallback(), 1);
  EXPECT_EQ(poll(), CRIFSLOADER_STATUS_COMPLETE);
  EXPECT_EQ(into, big);
  scePowerUnregisterCallback(0);
  // A file cut after its bind fails the read instead of reading short.
  _devices.put("disc0/big.cpk", index + "bb");
  ASSERT_EQ(criFsLoader_LoadById(_loader, _binder, 3, 0, big.size(), into.data(), into.size()), CRIERR_OK);
  EXPECT_EQ(poll(), CRIFSLOADER_STATUS_ERROR);
}

TEST_F(CriFs, TheStickLockHoldsStickAccessUntilTheUnlock) {
  _devices.put("ms0/a.cpk", kTiny);
  ASSERT_EQ(criFsIoPsp_LockMemoryStick(), CRIERR_OK);
  EXPECT_EQ(bind("ms0:/a.cpk"), CRIFSBINDER_STATUS_ANALYZE);
  ASSERT_EQ(criFsIoPsp_UnlockMemoryStick(), CRIERR_OK);
  criFs_ExecuteMain();
  CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
  criFsBinder_GetStatus(_bindId, &status);
  ASSERT_EQ(status, CRIFSBINDER_STATUS_COMPLETE);
  std::string buffer(8, '\0');
  ASSERT_EQ(criFsLoader_LoadById(_loader, _binder, 3, 0, 5, buffer.data(), 8), CRIERR_OK);
  criFsIoPsp_LockMemoryStick();
  EXPECT_EQ(poll(), CRIFSLOADER_STATUS_LOADING);
  criFsIoPsp_UnlockMemoryStick();
  EXPECT_EQ(poll(), CRIFSLOADER_STATUS_COMPLETE);
  EXPECT_EQ(buffer.substr(0, 5), "hello");
}

TEST_F(CriFs, AnInstalledBindingIsReadableWhileItsFileIsThere) {
  _devices.put("disc0/a.cpk", kTiny);
  _devices.put("ms0/DATA1.DNS", kTiny);
  int32_t areaSize = 0;
  ASSERT_EQ(criFsBinder_GetWorkSizeForBindCpkInFile(nullptr, "ms0:/DATA1.DNS", nullptr, "disc0:/a.cpk", &areaSize),
            CRIERR_OK);
  std::vector<uint8_t> area(areaSize);
  int32_t needed = 0;
  ASSERT_EQ(criFsBinder_AnalyzeWorkSizeForBindCpkInFile(nullptr, "ms0:/DATA1.DNS", nullptr, "disc0:/a.cpk", area.data(),
                                                        areaSize, &needed),
            CRIERR_OK);
  EXPECT_EQ(needed, 56);
  std::vector<uint8_t> work(needed);
  ASSERT_EQ(criFsBinder_BindCpkInFile(_binder, nullptr, "ms0:/DATA1.DNS", nullptr, "disc0:/a.cpk", work.data(), needed,
                                      &_bindId),
            CRIERR_OK);
  criFs_ExecuteMain();
  int32_t state = -1;
  ASSERT_EQ(criFsBinder_GetBindState(_bindId, &state), CRIERR_OK);
  EXPECT_EQ(state, 1);
  std::filesystem::remove(_devices.host("ms0/DATA1.DNS"));
  criFsBinder_GetBindState(_bindId, &state);
  EXPECT_EQ(state, 0);
  // A disc binding never reads an installed copy.
  EXPECT_EQ(bind("disc0:/a.cpk"), CRIFSBINDER_STATUS_COMPLETE);
  criFsBinder_GetBindState(_bindId, &state);
  EXPECT_EQ(state, 0);
  ASSERT_EQ(criFsBinder_Unbind(_bindId), CRIERR_OK);
  CriFsBinderFileInfo info{};
  EXPECT_EQ(criFsBinder_GetFileInfoById(_binder, 3, &info), CRIERR_NG);
}

TEST_F(CriFs, StartsOnceWithItsPowerCallbackAndSoundConfiguration) {
  EXPECT_GE(criFsIoPsp_GetPowerCallbackId(), 1);
  const CriFsConfig config{0, 4, 3, 0, 1, 0, 4, 7, 256};
  EXPECT_EQ(criFs_Initialize(&config, _work.data(), static_cast<int32_t>(_work.size())), CRIERR_NG);
  int32_t size = 0;
  for (const CriFsConfig bad : {CriFsConfig{0, 0, 3, 0, 1, 0, 4, 7, 256}, CriFsConfig{0, 4, 3, 0, 1, 0, 4, 7, 0},
                                CriFsConfig{0, 4, 3, -1, 1, 0, 4, 7, 256}})
    EXPECT_EQ(criFs_CalculateWorkSizeForLibrary(&bad, &size), CRIERR_INVALID_PARAMETER);
  // Four binders in all: the fixture holds one.
  CriFsBinderHn binders[4] = {};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(criFsBinder_Create(&binders[i]), CRIERR_OK);
  EXPECT_EQ(criFsBinder_Create(&binders[3]), CRIERR_FAILED_TO_ALLOCATE_MEMORY);
  EXPECT_EQ(criFsBinder_Destroy(binders[0]), CRIERR_OK);
  EXPECT_EQ(criFsBinder_Create(&binders[3]), CRIERR_OK);
  // A path longer than the configured 256 is refused.
  const std::string longPath = "disc0:/" + std::string(250, 'a');
  EXPECT_EQ(criFsBinder_GetWorkSizeForBindCpk(nullptr, longPath.c_str(), &size), CRIERR_INVALID_PARAMETER);
  platform::kit::finishFileSystemKit();
  EXPECT_EQ(criFsIoPsp_GetPowerCallbackId(), -1);
  EXPECT_EQ(criFsBinder_Create(&binders[0]), CRIERR_NG);
}

}  // namespace
