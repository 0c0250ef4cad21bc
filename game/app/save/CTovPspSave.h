// One polled run of the platform's save-data utility: the caller sets a
// buffer and a slot, starts an operation, calls Update once a frame until it
// reports done, then reads the result class. The derived save classes say
// what is saved, under which names, with which key, images and texts.
// Objects come from the game pool and live for one operation.
#pragma once

#include <cstdint>

#include "platform/utility/savedata.h"

// What a save class is: its game name, its save names and its key.
struct SaveClassInfo {
  const char* gameName;
  const SceUtilitySavedataSaveName* names;  // ended by an empty name
  int32_t nameCount;
  const uint8_t* key;  // 16 bytes
};

class CTovPspSave {
 public:
  enum Operation : int32_t {
    kAutoSave = 1,
    kAutoLoad = 2,
    kListSave = 3,
    kListLoad = 4,
    kListDelete = 5,
    kListAllDelete = 6,
    kSizes = 7,
    kGetSize = 8,
  };
  enum ResultClass : int32_t {
    kClassNone = 0,
    kClassOk = 1,
    kClassCancelled = 2,
    kClassNoStick = 3,
    kClassStickRemoved = 4,
    kClassAccess = 5,
    kClassNoData = 6,
    kClassFileMissing = 7,
    kClassBroken = 8,
    kClassProtected = 9,
    kClassBadParameter = 10,
    kClassOther = 11,
  };
  // One image of the save: the buffer (from the game pool) and its size.
  struct Image {
    void* buffer = nullptr;
    uint32_t size = 0;
  };

  CTovPspSave();
  virtual ~CTovPspSave();
  CTovPspSave(const CTovPspSave&) = delete;
  CTovPspSave& operator=(const CTovPspSave&) = delete;

  // From the game pool "User0": null when that pool does not exist or is full.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void SetSlot(int32_t slot) { _slot = slot; }
  int32_t GetSlot() const { return _slot; }
  void SetData(void* buffer, int32_t size);
  // False (and nothing else changes) for an operation outside 1..8, and for
  // 1, 3 and 4 without a buffer or with a size of 0.
  bool Start(int32_t operation);
  // 1 once the operation has finished (also when it could not start).
  int32_t Update();
  bool IsSucceeded() const;
  int32_t GetResultClass() const { return _resultClass; }
  int32_t GetResultCode() const { return _resultCode; }
  int32_t GetMissingKilobytes() const { return _sizeQuery.missingKB; }
  const SceUtilitySavedataParam& GetParams() const { return _params; }

  // The class of a raw result of the utility (0, 1 and 2 aside).
  static int32_t ClassOfError(int32_t code);
  // Whether a save-data run is going on, program-wide.
  static bool IsRunning() { return _running; }
  // The dialogs' frame step: updates the utility while it is visible.
  static void PlatformStep(int32_t count);

 protected:
  virtual void OnSucceeded();
  virtual void OnFinished();
  virtual int32_t FindSaveName(const char* name) const;
  virtual void SetTitles();
  virtual int32_t Begin();
  virtual void SetIcon();
  virtual void SetSecondIcon();
  virtual void SetPicture();
  virtual void SetSound();
  virtual void SetNewData();
  virtual void SetKey();
  virtual void SetGameName();
  virtual void SetSaveName();
  virtual void SetNameList();
  virtual void SetParentalLevel();
  virtual void BeforeRun() {}
  virtual void AfterRun() {}

  // Begin's work for the classes with images: each of the three files
  // (new-data icon, icon, picture) read from the data archive in turn while
  // the loader is idle, into a buffer of its size made once and kept for
  // later runs, or, with `fixed` sizes, read every run into buffers of those
  // sizes taking at most that many bytes. 1 when done.
  int32_t LoadImages(const int32_t (&ids)[3], const uint32_t* fixed);
  static void FreeImage(Image& image);
  // `text` (game text) into a UTF-8 field of `size` bytes.
  static void SetUtf8Text(char* field, int32_t size, const char* text);

  const SaveClassInfo* _info;
  int32_t _beginStep = 0;
  void* _data = nullptr;
  int32_t _dataSize = -1;
  Image _newDataIcon;
  Image _icon;
  Image _secondIcon;
  Image _picture;
  Image _sound;
  int32_t _slot = -1;
  char _title[128] = {};
  char _saveTitle[128] = {};
  char _detail[1024] = {};
  int32_t _operation = 0;
  int32_t _updateStep = 0;
  int32_t _runAgain = 0;
  int32_t _mode = -1;
  int32_t _resultClass = kClassNone;
  int32_t _resultCode = 0;
  uint8_t _parentalLevel = 1;
  SceUtilitySavedataParam _params = {};
  SceUtilitySavedataMsFreeInfo _freeSpace = {};
  SceUtilitySavedataMsDataInfo _saveInfo = {};
  SceUtilitySavedataUsedDataInfo _utilityInfo = {};
  SceUtilitySavedataListSaveNewData _newData = {};
  SceUtilitySavedataSizeInfo _sizeQuery = {};
  SceUtilitySavedataFileListEntry _secureFile = {};

 private:
  void BuildParams();
  // 1 once the utility has shut down and the result is taken.
  int32_t Poll();

  static bool _running;
};
